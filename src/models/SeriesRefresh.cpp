/*
 * Passes an ordinary update straight on, and for a full rebuild merges the fresh series with
 * cached ones in catalog order.
 */
#include "models/SeriesRefresh.h"

#include <string_view>
#include <unordered_map>

namespace vantrel::SeriesRefresh {

namespace {

constexpr int seriesConcurrency = 3;

} // namespace

SectorSeriesUpdater::Outcome update(const AShareDataProvider& data, const std::vector<IndexCatalogItem>& catalog,
                                    const std::vector<SectorSeries>& cached, bool fullRebuild,
                                    SectorSeriesUpdater::Instant now, const ConcurrentFetch::Progress& progress,
                                    std::stop_token stop)
{
    if (!fullRebuild)
        return SectorSeriesUpdater::update(data, catalog, cached, now, seriesConcurrency, progress, std::move(stop));

    // The empty cache argument keeps old bars out of the download; they come back only in the
    // merge below.
    SectorSeriesUpdater::Outcome rebuilt =
        SectorSeriesUpdater::update(data, catalog, {}, now, seriesConcurrency, progress, std::move(stop));
    // The keys are views into `cached`, which outlives the map. For a repeated code the first
    // series wins.
    std::unordered_map<std::string_view, const SectorSeries*> kept;
    for (const SectorSeries& series : cached)
        kept.emplace(series.thscode, &series);

    // The updater's series are those catalog items that came back with bars, in catalog order.
    std::vector<SectorSeries> merged;
    merged.reserve(catalog.size());
    auto next = rebuilt.series.begin();
    // `next` advances only on a match: with catalog A, B, C and fresh A and C, B meets C, falls
    // back to its cached bars, and C still matches afterwards. An item with neither fresh nor
    // cached bars is left out.
    for (const IndexCatalogItem& item : catalog) {
        if (next != rebuilt.series.end() && next->thscode == item.thscode) {
            merged.push_back(std::move(*next++));
        } else if (const auto old = kept.find(item.thscode); old != kept.end()) {
            auto bars = SectorSeriesUpdater::withoutFutureBars(old->second->bars, now);
            if (!bars.empty())
                merged.push_back({.thscode = item.thscode, .name = item.name, .bars = std::move(bars)});
        }
    }
    rebuilt.series = std::move(merged);
    return rebuilt;
}

} // namespace vantrel::SeriesRefresh
