/*
 * Refreshes cached daily bars in three steps for each catalog item: drop cached bars of later
 * days, request from shortly before the newest one left, and merge the answer over the cache by
 * Shanghai day. The items run through ConcurrentFetch::map, and each returns its own result, so
 * the fetches share only data they read. A failure is carried as an exception_ptr and judged once
 * all results are in.
 */
#include "research/SectorSeriesUpdater.h"

#include "data/Cancelled.h"
#include "data/ShanghaiDate.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace vantrel {

namespace {

// The Shanghai day of a bar's time; none for a time no day holds.
std::optional<std::chrono::sys_days> shanghaiDayOfBar(const PriceBar& bar)
{
    const auto instant = ShanghaiDate::instantOfMs(bar.date_ms);
    return instant ? std::optional(ShanghaiDate::dayFormatter().day(*instant)) : std::nullopt;
}

} // namespace

std::vector<PriceBar> SeriesMerge::merge(const std::vector<PriceBar>& cached, const std::vector<PriceBar>& fresh,
                                         std::size_t keep)
{
    // The ordered map gives both rules at once: one entry a day and ascending days. It points into
    // the two lists, so a bar is copied only when it is kept.
    std::map<std::chrono::sys_days, const PriceBar*> byDay;
    for (const auto* list : {&cached, &fresh}) {
        for (const PriceBar& bar : *list)
            if (const auto day = shanghaiDayOfBar(bar))
                byDay.insert_or_assign(*day, &bar);
    }
    // The oldest days are dropped: 310 days with keep 300 skip the first 10.
    const std::size_t skip = byDay.size() > keep ? byDay.size() - keep : 0;
    std::vector<PriceBar> merged;
    merged.reserve(byDay.size() - skip);
    for (auto it = std::next(byDay.begin(), static_cast<std::ptrdiff_t>(skip)); it != byDay.end(); ++it)
        merged.push_back(*it->second);
    return merged;
}

bool SeriesMerge::isMerged(const std::vector<PriceBar>& bars)
{
    std::optional<std::chrono::sys_days> previous;
    for (const PriceBar& bar : bars) {
        const auto day = shanghaiDayOfBar(bar);
        if (!day || (previous && *day <= *previous))
            return false;
        previous = day;
    }
    return true;
}

namespace SectorSeriesUpdater {
namespace {

struct ItemResult {
    SectorSeries series;
    std::exception_ptr failure; // set when the request failed
};

Instant requestStart(const std::vector<PriceBar>* cachedBars, Instant now)
{
    // Takes the last bar as the newest, so the bars must be ascending. No bars, or a last time
    // that no day holds, falls back to the first-load window.
    const auto last =
        cachedBars && !cachedBars->empty() ? ShanghaiDate::instantOfMs(cachedBars->back().date_ms) : std::nullopt;
    return last ? *last - overlap : now - firstLoadWindow;
}

} // namespace

std::vector<PriceBar> withoutFutureBars(const std::vector<PriceBar>& bars, Instant now)
{
    // Shanghai keeps no daylight saving time: its next day starts 24 hours after this one.
    constexpr std::int64_t dayMs = 86'400'000;
    const std::int64_t nextDayMs = ShanghaiDate::startOfDayMs(now) + dayMs;
    std::vector<PriceBar> past;
    past.reserve(bars.size());
    std::copy_if(bars.begin(), bars.end(), std::back_inserter(past),
                 [nextDayMs](const PriceBar& bar) { return bar.date_ms < nextDayMs; });
    return past;
}

Outcome update(const AShareDataProvider& data, const std::vector<IndexCatalogItem>& catalog,
               const std::vector<SectorSeries>& cached, Instant now, int concurrency,
               const ConcurrentFetch::Progress& progress, std::stop_token stop)
{
    // The keys view the codes inside `cached`, which must outlive the map. Of two series with one
    // code, emplace keeps the first.
    std::unordered_map<std::string_view, const std::vector<PriceBar>*> cachedByCode;
    for (const SectorSeries& series : cached)
        cachedByCode.emplace(series.thscode, &series.bars);

    const auto fetch = [&](const IndexCatalogItem& item, std::stop_token childStop) {
        const auto found = cachedByCode.find(item.thscode);
        // Filtered before requestStart sees it, as a bar of a later day would move the start of
        // the request past days still needed.
        const std::vector<PriceBar> cachedBars =
            found == cachedByCode.end() ? std::vector<PriceBar>{} : withoutFutureBars(*found->second, now);
        ItemResult result{.series = {.thscode = item.thscode, .name = item.name}, .failure = nullptr};
        try {
            const auto fresh = data.indexHistorical(item.thscode, requestStart(&cachedBars, now), now, childStop);
            result.series.bars = SeriesMerge::merge(cachedBars, withoutFutureBars(fresh, now), barsKept);
            return result;
        } catch (const Cancelled&) {
            // Caught ahead of the general handler, so a cancellation ends the update and is not
            // counted as an item's failure.
            throw Cancelled{};
        } catch (const std::exception&) {
            // A failure that comes with a stop request is the stop's doing.
            throwIfCancelled(childStop);
            result.failure = std::current_exception();
        }
        result.series.bars = cachedBars;
        return result;
    };
    auto results = ConcurrentFetch::map(catalog, concurrency, progress, fetch, stop);
    throwIfCancelled(stop);

    Outcome outcome;
    for (ItemResult& result : results) {
        outcome.failedCount += result.failure != nullptr;
        if (!result.series.bars.empty())
            outcome.series.push_back(std::move(result.series));
    }
    // The check for empty results comes first: with an empty catalog 0 failures equal 0 results,
    // and front() would have nothing to return.
    if (!results.empty() && outcome.failedCount == static_cast<int>(results.size()))
        std::rethrow_exception(results.front().failure);
    return outcome;
}

} // namespace SectorSeriesUpdater
} // namespace vantrel
