/*
 * Runs SectorSeriesUpdater::update against a scripted provider and SeriesMerge on plain lists. For
 * each catalog item the cached bars decide how far back the request reaches, the answer is merged
 * over them, and the outcome holds the series in catalog order with a count of failed items. The
 * provider must be scripted before update() runs, because its recorded calls and scripted answers
 * are what the tests observe. All dates are relative to one fixed `now`.
 */
#include "research/SectorSeriesUpdater.h"

#include "ResearchFixtures.h"
#include "data/Cancelled.h"
#include "data/TolvaError.h"
#include "support/FakeDataProvider.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using testing::barsOf;
using testing::dayMs;
using testing::instantOfMs;
using Instant = SectorSeriesUpdater::Instant;

// Mid-afternoon in Shanghai, so the day has both past and coming hours, and a bar dated later
// today can be told from one dated tomorrow.
const Instant now = instantOfMs(dayMs("2024-06-10")) + 15h;

std::vector<std::int64_t> daysOf(const std::vector<PriceBar>& bars)
{
    std::vector<std::int64_t> days;
    for (const auto& bar : bars)
        days.push_back(bar.date_ms);
    return days;
}

// Holds the provider and the stop source that the helpers share. Each test gets its own instance,
// so calls and stop requests do not carry over.
class SectorSeriesUpdaterTest : public ::testing::Test {
protected:
    testing::FakeDataProvider provider;
    std::stop_source stop;

    // Answers each code with its own bars; a code without bars fails with its own error.
    void answer(std::map<std::string, std::vector<PriceBar>> bars, std::map<std::string, TolvaError> failures = {})
    {
        // The maps are moved into the callback, which runs long after answer() has returned.
        provider.script.indexHistorical.answerWith([bars = std::move(bars), failures = std::move(failures)](
                                                       const std::string& code, const Instant&, const Instant&) {
            // Failures are looked up first, so a code listed in both maps throws.
            if (const auto failure = failures.find(code); failure != failures.end())
                throw failure->second;
            const auto found = bars.find(code);
            // A code in neither map answers an empty list, which is a success and not a failure:
            // in the merge test C is such a code and failedCount stays 0.
            return found == bars.end() ? std::vector<PriceBar>{} : found->second;
        });
    }

    SectorSeriesUpdater::Outcome update(const std::vector<IndexCatalogItem>& catalog,
                                        const std::vector<SectorSeries>& cached,
                                        const ConcurrentFetch::Progress& progress = {})
    {
        // The 3 bounds how many requests are under way together; the cancellation test relies on
        // it when it waits for three calls out of four items.
        return SectorSeriesUpdater::update(provider, catalog, cached, now, 3, progress, stop.get_token());
    }

    // The request window asked for each code.
    std::map<std::string, std::pair<Instant, Instant>> windows() const
    {
        // Keyed by code, so a second request for the same code would overwrite the first and the
        // size counts codes, not calls.
        std::map<std::string, std::pair<Instant, Instant>> asked;
        for (const auto& [code, start, end] : provider.script.indexHistorical.calls())
            asked[code] = {start, end};
        return asked;
    }
};

TEST_F(SectorSeriesUpdaterTest, AnEmptyCatalogSendsNothing)
{
    // The cached series is not in the catalog, so it is not carried over either: the outcome
    // equals a default one.
    EXPECT_EQ(update({}, {testing::seriesOf("A", "a", {1, 2})}), SectorSeriesUpdater::Outcome{});
    EXPECT_EQ(provider.script.indexHistorical.callCount(), 0u);
}

TEST_F(SectorSeriesUpdaterTest, AsksOnlyForTheDaysSinceTheNewestCachedBar)
{
    // The newest bar of the first A is 2024-06-03. The second A is newer but comes later in the
    // list and must be ignored, or the window would start from June 8.
    const SectorSeries cachedA = testing::seriesOf("A", "旧名", {10, 11, 12}, "2024-06-01");
    const SectorSeries shadowA = testing::seriesOf("A", "second copy", {99}, "2024-06-08");
    answer({});
    update({{"A", "新名"}, {"B", "b"}}, {cachedA, shadowA});
    const auto asked = windows();
    ASSERT_EQ(asked.size(), 2u);
    // 259,200 seconds are three days, so A is asked from 2024-05-31 and recent days are fetched
    // again. B has no cache and gets the first load window of 34,560,000 seconds, which is 400
    // days.
    EXPECT_EQ(asked.at("A"), std::pair(instantOfMs(dayMs("2024-06-03")) - 259'200s, now));
    EXPECT_EQ(asked.at("B"), std::pair(now - 34'560'000s, now));
}

TEST_F(SectorSeriesUpdaterTest, ACachedDayBeyondTheClockAsksForTheFirstLoadWindow)
{
    SectorSeries cached = testing::seriesOf("A", "a", {10});
    // This time lies centuries after `now`. Counting back from it would give a window that starts
    // after its own end, so the item is treated as if it had no cache.
    cached.bars.back().date_ms = 9'300'000'000'000;
    answer({});
    update({{"A", "a"}}, {cached});
    EXPECT_EQ(windows().at("A"), std::pair(now - 34'560'000s, now));
}

TEST_F(SectorSeriesUpdaterTest, MergesFreshBarsOverTheCache)
{
    // 300 days from 2023-08-01 end on 2024-05-26, the first fresh day. The union is 302 days, and
    // keeping 300 drops the two oldest.
    SectorSeries cached{"A", "旧名", barsOf(testing::linearCloses(300), "2023-08-01")};
    std::vector<PriceBar> fresh = barsOf({1000, 1001, 1002}, "2024-05-26"); // the last cached day and two new
    // Guards the calendar arithmetic: without the shared day the test would no longer show a fresh
    // bar replacing a cached one.
    ASSERT_EQ(fresh.front().date_ms, cached.bars.back().date_ms);
    answer({{"A", fresh}, {"B", barsOf({5, 6})}});

    // Z is cached but not in the catalog, so it disappears.
    const auto outcome = update({{"A", "新名"}, {"B", "b"}, {"C", "空"}}, {cached, {"Z", "dropped", barsOf({1})}});
    EXPECT_EQ(outcome.failedCount, 0);
    ASSERT_EQ(outcome.series.size(), 2u); // C answered nothing and had no cache
    const SectorSeries& a = outcome.series[0];
    EXPECT_EQ(a.name, "新名");
    ASSERT_EQ(a.bars.size(), 300u);
    // The new first bar is the third cached one, which shows that the cut is made at the old end.
    EXPECT_EQ(a.bars.front(), cached.bars[2]);
    // 297 cached bars remain, from index 2 to 298; the last cached bar is excluded because the
    // fresh bar of that day replaced it.
    EXPECT_EQ(std::vector<PriceBar>(a.bars.begin(), a.bars.end() - 3),
              std::vector<PriceBar>(cached.bars.begin() + 2, cached.bars.end() - 1));
    EXPECT_EQ(std::vector<PriceBar>(a.bars.end() - 3, a.bars.end()), fresh);
    EXPECT_EQ(outcome.series[1], (SectorSeries{"B", "b", barsOf({5, 6})}));
}

TEST_F(SectorSeriesUpdaterTest, AFailedItemKeepsItsCachedBars)
{
    const SectorSeries cachedA = testing::seriesOf("A", "旧名", {10, 11});
    answer({{"C", barsOf({1, 2})}}, {{"A", TolvaError::network("断网")}, {"B", TolvaError::http(503)}});
    // A fails but has a cache, so it stays with its old bars under the catalog's new name. B fails
    // without one and has nothing to show. Both are counted. C succeeds, which keeps the update
    // from throwing.
    const auto outcome = update({{"A", "新名"}, {"B", "b"}, {"C", "c"}}, {cachedA});
    EXPECT_EQ(outcome.failedCount, 2);
    EXPECT_EQ(outcome.series, (std::vector<SectorSeries>{{"A", "新名", cachedA.bars}, {"C", "c", barsOf({1, 2})}}));
}

// Bars dated after the day of `now` (2024-06-10) are left out of the answer and of the cache, so a
// cache that took such a bar heals at the next update, and the request starts from the last real bar.
TEST_F(SectorSeriesUpdaterTest, BarsDatedAfterTodayAreLeftOutAndHealedFromTheCache)
{
    constexpr std::int64_t year3000Ms = 32'503'680'000'000; // 3000-01-01 00:00 UTC
    // Only dates are compared in this test, so one close serves for all bars.
    const auto bar = [](std::int64_t dateMs) { return PriceBar{.date_ms = dateMs, .close_price = 1.0}; };
    const auto on = [&](std::string_view day, std::chrono::milliseconds late = 0ms) {
        return bar(dayMs(day) + late.count());
    };
    // `start` is three days before the newest cached bar that is not in the future, here June 8,
    // or 400 days before `now` if there is none. The row for the last moment of today shows that
    // the limit is the end of the day and not the instant: its bar is almost nine hours later than
    // `now` and still stays.
    const struct Row {
        const char* name;
        std::vector<PriceBar> cached;
        std::vector<PriceBar> fresh;
        bool fails;
        std::vector<std::int64_t> days;
        Instant start;
    } rows[] = {
        {"a bar of tomorrow in the answer",
         {on("2024-06-07"), on("2024-06-08")},
         {on("2024-06-09"), on("2024-06-10"), on("2024-06-11")},
         false,
         {dayMs("2024-06-07"), dayMs("2024-06-08"), dayMs("2024-06-09"), dayMs("2024-06-10")},
         instantOfMs(dayMs("2024-06-08")) - 259'200s},
        {"a bar of the year 3000 in the cache",
         {on("2024-06-07"), on("2024-06-08"), bar(year3000Ms)},
         {on("2024-06-10")},
         false,
         {dayMs("2024-06-07"), dayMs("2024-06-08"), dayMs("2024-06-10")},
         instantOfMs(dayMs("2024-06-08")) - 259'200s},
        {"the last moment of today stays",
         {},
         {on("2024-06-10", 24h - 1ms), on("2024-06-11")},
         false,
         {dayMs("2024-06-10") + 86'399'999},
         now - 34'560'000s},
        {"a failed item keeps its past bars",
         {on("2024-06-08"), bar(year3000Ms)},
         {},
         true,
         {dayMs("2024-06-08")},
         instantOfMs(dayMs("2024-06-08")) - 259'200s},
        {"a cache of future bars alone counts as none", {bar(year3000Ms)}, {}, false, {}, now - 34'560'000s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::FakeDataProvider data;
        // Both codes get the same fresh bars, but only A can fail.
        data.script.indexHistorical.answerWith([&row](const std::string& code, const Instant&, const Instant&) {
            if (row.fails && code == "A")
                throw TolvaError::http(503);
            return row.fresh;
        });
        // B, never cached, keeps the update from failing as a whole.
        const auto outcome = SectorSeriesUpdater::update(data, {{"A", "a"}, {"B", "b"}}, {{"A", "a", row.cached}}, now,
                                                         1, {}, stop.get_token());
        const auto a = std::find_if(outcome.series.begin(), outcome.series.end(),
                                    [](const SectorSeries& series) { return series.thscode == "A"; });
        // A is missing from the outcome when no bar is left, which the last row expresses as an
        // empty list of days.
        EXPECT_EQ(a == outcome.series.end() ? std::vector<std::int64_t>{} : daysOf(a->bars), row.days);
        const auto calls = data.script.indexHistorical.calls();
        ASSERT_EQ(calls.size(), 2u);
        // The update above runs with a limit of 1, unlike the fixture's 3, so requests go out in
        // catalog order and the first recorded call is A's.
        EXPECT_EQ(std::get<1>(calls.front()), row.start);
        EXPECT_EQ(std::get<2>(calls.front()), now);
    }
}

TEST_F(SectorSeriesUpdaterTest, WhenEveryItemFailsTheFirstItemsErrorIsThrown)
{
    struct Row {
        const char* name;
        std::map<std::string, TolvaError> failures;
        TolvaError expected;
    };
    // The first row puts different errors on A and B and expects A's, so the catalog order chooses
    // the error.
    const std::vector<Row> rows{
        {"missing key first",
         {{"A", TolvaError::missingKey()}, {"B", TolvaError::http(429)}},
         TolvaError::missingKey()},
        {"rate limited", {{"A", TolvaError::http(429)}, {"B", TolvaError::http(429)}}, TolvaError::http(429)},
        {"network", {{"A", TolvaError::network("x")}, {"B", TolvaError::api(4001, "m")}}, TolvaError::network("x")},
    };
    for (const auto& row : rows) {
        // The provider is shared by the rows, so its script is replaced before each update.
        answer({}, row.failures);
        try {
            // A has cached bars, yet the update still throws: falling back to the cache needs at
            // least one item that succeeded.
            update({{"A", "a"}, {"B", "b"}}, {testing::seriesOf("A", "a", {1, 2})});
            // Reached only if update() returned normally, which would otherwise let the row pass
            // unnoticed.
            ADD_FAILURE() << row.name << ": no error";
        } catch (const TolvaError& error) {
            EXPECT_EQ(error, row.expected) << row.name;
        }
    }
}

TEST_F(SectorSeriesUpdaterTest, ProgressIsPassedThrough)
{
    answer({});
    // Progress may be reported from worker threads, so the list is locked while it grows. It is
    // read after update() has returned.
    std::mutex mutex;
    std::vector<std::pair<int, int>> reports;
    update({{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}}, {}, [&](int done, int total) {
        const std::lock_guard lock(mutex);
        reports.emplace_back(done, total);
    });
    // Order counts here: reports must arrive as 1, 2, 3, 4 against the catalog size, even with
    // several requests running at once.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

TEST_F(SectorSeriesUpdaterTest, CancellationEndsTheUpdate)
{
    answer({{"A", barsOf({1, 2})}});
    // Set before the worker starts, so no request can finish before the stop is requested.
    provider.script.indexHistorical.hold();
    std::exception_ptr thrown;
    std::jthread worker([&] {
        try {
            update({{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}}, {});
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is carried out
            // and rethrown in the test's own thread.
            thrown = std::current_exception();
        }
    });
    // With three requests held and a limit of three, the fourth item is still waiting when the
    // stop arrives.
    ASSERT_TRUE(provider.script.indexHistorical.waitForCalls(3));
    stop.request_stop();
    // Joining first makes it certain that `thrown` has been written before it is read.
    worker.join();
    EXPECT_THROW(std::rethrow_exception(thrown), Cancelled);
    // The fourth item must not be asked for once the stop is requested.
    EXPECT_EQ(provider.script.indexHistorical.callCount(), 3u);
}

TEST_F(SectorSeriesUpdaterTest, AFailureBroughtByTheStopIsNotCountedAsAFailedItem)
{
    // The transport may report an aborted transfer as a network failure once the stop is requested.
    provider.script.indexHistorical.answerWith(
        [this](const std::string&, const Instant&, const Instant&) -> std::vector<PriceBar> {
            // The stop comes before the throw, so the updater meets a network error while already
            // cancelled. It must report Cancelled, neither the network error nor an outcome with
            // A's cached bars.
            stop.request_stop();
            throw TolvaError::network("aborted");
        });
    EXPECT_THROW(update({{"A", "a"}}, {testing::seriesOf("A", "a", {1, 2})}), Cancelled);
}

TEST(SeriesMerge, MergeTable)
{
    using testing::barsOf;
    // A bar of the day'th day of June 2024, `late` after its midnight in Shanghai.
    auto withClose = [](int day, double close, std::chrono::hours late = 0h) {
        // Day 1 is June 1 itself, so day 3 lies two day lengths after it.
        const std::int64_t midnight = dayMs("2024-06-01") + (day - 1) * testing::dayLengthMs;
        return PriceBar{.date_ms = midnight + std::chrono::milliseconds(late).count(), .close_price = close};
    };
    EXPECT_TRUE(SeriesMerge::merge({}, {}, 300).empty());
    // Keeping 0 days means an empty result, not an unlimited one.
    EXPECT_TRUE(SeriesMerge::merge(barsOf({1, 2}), barsOf({3}), 0).empty());
    // Later duplicates win within a list, fresh bars over cached, the result ascending.
    EXPECT_EQ(SeriesMerge::merge({withClose(3, 30), withClose(1, 10), withClose(3, 31)},
                                 {withClose(2, 200), withClose(3, 300)}, 10),
              (std::vector<PriceBar>{withClose(1, 10), withClose(2, 200), withClose(3, 300)}));
    // Three days with room for two: the oldest goes, even though it was cached first.
    EXPECT_EQ(SeriesMerge::merge({withClose(1, 1), withClose(2, 2)}, {withClose(3, 3)}, 2),
              (std::vector<PriceBar>{withClose(2, 2), withClose(3, 3)}));
}

// One bar a Shanghai day, whatever the hours of a day's bars: the later one in the lists wins, a fresh
// bar over a cached one.
TEST(SeriesMerge, OneBarAShanghaiDayWhateverItsHour)
{
    auto on = [](const char* day, double close, std::chrono::hours late = 0h) {
        return PriceBar{.date_ms = dayMs(day) + std::chrono::milliseconds(late).count(), .close_price = close};
    };
    // The place in the lists decides, never the hour: a fresh bar at midnight replaces a cached
    // one at 07:00, and of fresh bars at 01:00, 15:00 and 07:00 the last listed, 07:00, stays. The
    // winner keeps its own time and is not moved to midnight. In the last row five bars cover
    // three days; keeping 2 leaves December 16 and 17 with one bar each.
    const struct Row {
        const char* name;
        std::vector<PriceBar> cached;
        std::vector<PriceBar> fresh;
        std::size_t keep;
        std::vector<PriceBar> merged;
    } rows[] = {
        {"two cached bars of a day",
         {on("2026-12-16", 1), on("2026-12-17", 2), on("2026-12-17", 3, 7h)},
         {},
         300,
         {on("2026-12-16", 1), on("2026-12-17", 3, 7h)}},
        {"three cached bars of a day",
         {on("2026-12-17", 2), on("2026-12-17", 3, 7h), on("2026-12-17", 4, 15h), on("2026-12-18", 5)},
         {},
         300,
         {on("2026-12-17", 4, 15h), on("2026-12-18", 5)}},
        {"a fresh bar at a later hour",
         {on("2026-12-16", 1), on("2026-12-17", 2)},
         {on("2026-12-17", 3, 7h)},
         300,
         {on("2026-12-16", 1), on("2026-12-17", 3, 7h)}},
        {"a fresh bar at an earlier hour",
         {on("2026-12-16", 1), on("2026-12-17", 3, 7h)},
         {on("2026-12-17", 2)},
         300,
         {on("2026-12-16", 1), on("2026-12-17", 2)}},
        {"three fresh bars of a day",
         {on("2026-12-16", 1)},
         {on("2026-12-17", 2, 1h), on("2026-12-17", 3, 15h), on("2026-12-17", 4, 7h)},
         300,
         {on("2026-12-16", 1), on("2026-12-17", 4, 7h)}},
        {"midnight and 23:00 of a day",
         {on("2026-12-17", 2)},
         {on("2026-12-17", 3, 23h), on("2026-12-18", 4)},
         300,
         {on("2026-12-17", 3, 23h), on("2026-12-18", 4)}},
        {"days kept, not bars",
         {on("2026-12-15", 1), on("2026-12-16", 2), on("2026-12-16", 3, 7h)},
         {on("2026-12-17", 4), on("2026-12-17", 5, 7h)},
         2,
         {on("2026-12-16", 3, 7h), on("2026-12-17", 5, 7h)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto merged = SeriesMerge::merge(row.cached, row.fresh, row.keep);
        EXPECT_EQ(merged, row.merged);
        // Ties the two functions together: whatever merge returns, isMerged has to accept.
        EXPECT_TRUE(SeriesMerge::isMerged(merged));
    }
}

} // namespace
} // namespace vantrel
