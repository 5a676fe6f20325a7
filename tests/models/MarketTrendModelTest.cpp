/*
 * Drives a MarketTrendModel through refreshes, cache loads, cancels and cache clears, with a
 * scripted data provider on one side and a real temporary cache folder on the other. A refresh
 * downloads the market snapshot, the index series, the sector catalog and the sector series in
 * that order, then writes its files together and publishes a report for the current sector scope.
 * Results reach the model when the test runs the queue of world.main, so a test first sets the
 * script, then starts the work, then pumps that queue before it checks the model, the files and
 * the recorded requests.
 */
#include "models/MarketTrendModel.h"

#include "data/TolvaError.h"
#include "research/MarketTrendAnalyzer.h"

#include "ModelTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace vantrel {
namespace market_trend_model_test {

namespace fs = std::filesystem;

using namespace std::chrono_literals;
using testing::barsBetween;
using testing::dailyBars;
using testing::dayMs;
using testing::epochDay;
using testing::Instant;
using testing::ProgressRecorder;
using testing::snapshotItem;
using Strings = std::vector<std::string>;

// 400 days of 86,400 seconds: the span requested for a series without cached bars, and for each
// series of a full rebuild.
constexpr std::chrono::seconds firstLoadWindow{34'560'000};

// Two entries, so a refresh makes two sector requests after those for the six indices, and failing
// both codes makes every sector fail.
const std::vector<IndexCatalogItem> industries{{"881101.TI", "种植业"}, {"881102.TI", "渔业"}};

class MarketTrendModelTest : public ::testing::Test {
protected:
    // The default script lets a refresh succeed; a test changes single answers before it starts
    // the work they are meant for. snapshotItem adds the change to a price of 10, so the three
    // rows are priced at 11.5, 9.5 and 20 and all count in the breadth.
    MarketTrendModelTest()
    {
        auto& script = world.data->script;
        script.fullMarketSnapshot.answer(
            {snapshotItem("600000.SH", 1.5), snapshotItem("000001.SZ", -0.5), snapshotItem("300750.SZ", 10)});
        // Bars are generated from the window asked for, so the stored dates reflect the request.
        // barsBetween leaves out the day of `start` and includes the day of `end`: a 400-day
        // window gives 400 bars.
        script.indexHistorical.answerWith(
            [](const std::string&, Instant start, Instant end) { return barsBetween(start, end); });
        script.indexCatalog.answer(industries);
    }

    // Builds the model on first use, so a test can put files into the cache before the constructor
    // measures the folder. Later calls return the same object, which therefore carries its state
    // from one refresh of a test to the next.
    MarketTrendModel& model()
    {
        if (!model_)
            model_ =
                std::make_unique<MarketTrendModel>(world.services(), world.store, std::make_shared<FileDownloader>());
        return *model_;
    }

    // ASSERT_TRUE returns from this helper and not from the test that called it: a refresh that
    // does not end in time is recorded as a failure, and the caller's next line still runs.
    void refreshAndWait(bool fullRebuild)
    {
        model().refresh(fullRebuild);
        ASSERT_TRUE(world.main->runUntil([&] { return !model().isLoading(); }));
    }

    // A cache load from the call to its published result.
    void loadFromCacheAndWait()
    {
        model().loadFromCache();
        ASSERT_TRUE(world.main->runUntil([&] { return !model().isReadingCache(); }));
    }

    // The series requests, by code, with their start and end.
    std::map<std::string, std::pair<Instant, Instant>> seriesRequests() const
    {
        // Keyed by code, so a later request for the same series replaces the earlier one: after
        // two refreshes the map holds the windows of the second.
        std::map<std::string, std::pair<Instant, Instant>> requests;
        for (const auto& [code, start, end] : world.data->script.indexHistorical.calls())
            requests[code] = {start, end};
        return requests;
    }

    // Series requests of `codes` fail with HTTP 429 from now on; the others answer as before.
    void failSeries(const Strings& codes)
    {
        // `codes` is captured by value because the function runs when later requests arrive, after
        // the caller's temporary list is gone.
        world.data->script.indexHistorical.answerWith([codes](const std::string& code, Instant start, Instant end) {
            if (std::find(codes.begin(), codes.end(), code) != codes.end())
                throw TolvaError::http(429);
            return barsBetween(start, end);
        });
    }

    // Declared before model_, so the model is destroyed first, while the provider, the queue and
    // the folder it works with still exist.
    testing::ModelWorld world;
    std::unique_ptr<MarketTrendModel> model_;
};

TEST_F(MarketTrendModelTest, ARefreshFromAnEmptyCacheWritesEveryFileAndReportsItsProgressInOrder)
{
    // Must subscribe before the refresh starts, since the first progress line is set inside the
    // call to refresh.
    ProgressRecorder progress(model());
    const auto before = std::chrono::system_clock::now();
    refreshAndWait(false);

    // The six index series and the two sector series are counted separately, each block from 1.
    // The closing ∅ is the recorder's mark for a progress text that went away.
    EXPECT_EQ(progress.lines(),
              (Strings{"全市场快照…", "指数 K 线 1/6", "指数 K 线 2/6", "指数 K 线 3/6", "指数 K 线 4/6",
                       "指数 K 线 5/6", "指数 K 线 6/6", "板块清单…", "行业 K 线 1/2", "行业 K 线 2/2", "∅"}));
    EXPECT_EQ(model().errorText(), std::nullopt);
    // The map is sorted by name, so its keys can be compared with a fixed list; an extra file in
    // the folder fails the comparison as well as a missing one.
    const auto files = world.cacheFiles();
    EXPECT_EQ((Strings{"breadth-history.json", "series-indices.json", "series-industry.json", "snapshot-latest.json"}),
              [&] {
                  Strings names;
                  for (const auto& [name, content] : files)
                      names.push_back(name);
                  return names;
              }());
    ASSERT_TRUE(model().report());
    EXPECT_EQ(model().report()->indices.size(), 6u);
    EXPECT_EQ(model().report()->sectors.size(), 2u);
    EXPECT_EQ(model().report()->sectorTag, "industry");
    ASSERT_TRUE(model().report()->breadth);
    EXPECT_EQ(model().report()->breadth->total, 3);
    ASSERT_TRUE(model().lastUpdated());
    EXPECT_GE(*model().lastUpdated(), before);
    EXPECT_EQ(model().report()->breadthHistory.size(), 1u);
    EXPECT_EQ(model().cacheBytes(), world.store->diskUsage());
    EXPECT_GT(model().cacheBytes(), 0);
    EXPECT_EQ(world.data->script.indexCatalog.calls(), std::vector<std::tuple<std::string>>{{"industry"}});

    // Nothing cached: every series from 400 days back.
    const auto requests = seriesRequests();
    // Six indices and two sectors, each under its own code.
    EXPECT_EQ(requests.size(), 8u);
    for (const auto& [code, window] : requests)
        EXPECT_EQ(window.second - window.first, firstLoadWindow) << code;
    EXPECT_EQ(world.store->loadSeries("indices").size(), 6u);
    // The scripted answer held 400 bars, but a stored series comes back with 300.
    EXPECT_EQ(world.store->loadSeries("industry").front().bars.size(), 300u);
}

TEST_F(MarketTrendModelTest, AnIncrementalRefreshAsksOnlySinceTheCachedBarsAndMergesThem)
{
    const std::int64_t today = epochDay(std::chrono::system_clock::now());
    // Ten bars for the days today - 20 to today - 11. Their closes start at 50 while the
    // provider's start at 10, so a bar of the merged series can be told apart by its origin.
    const auto cached = dailyBars(today - 20, 10, 50);
    world.store->saveSeries({{.thscode = "881101.TI", .name = "种植业", .bars = cached}}, "industry");

    refreshAndWait(false);

    // The last cached bar is 11 days old, so the request starts at today - 14, three days before
    // it. The answer covers today - 13 up to today and overlaps the cached bars of the days - 13
    // to - 11.
    const auto window = seriesRequests().at("881101.TI");
    EXPECT_EQ(window.first, Instant(std::chrono::milliseconds(cached.back().date_ms)) - 72h);
    // The other sector has nothing in the cache, so the window is chosen for each series and not
    // once for the whole scope.
    EXPECT_EQ(seriesRequests().at("881102.TI").second - seriesRequests().at("881102.TI").first, firstLoadWindow);
    const auto series = world.store->loadSeries("industry");
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].bars.front(), cached.front()) << "the older cached bars stay";
    EXPECT_EQ(series[0].bars.back().date_ms, today * dayMs);
}

// A rebuild ignores the cached bars when it chooses the window, yet falls back on them for a
// series whose download fails, so a rate-limited code does not lose its history.
TEST_F(MarketTrendModelTest, AFullRebuildStartsAfreshButKeepsTheCachedBarsOfASeriesThatFailed)
{
    const std::int64_t today = epochDay(std::chrono::system_clock::now());
    const auto cached = dailyBars(today - 20, 10, 50);
    auto withFutureBar = cached; // a bar of the year 3000, as a build without the date check kept it
    withFutureBar.push_back({.date_ms = 32'503'680'000'000, .close_price = 1});
    world.store->saveSeries({{.thscode = "881101.TI", .name = "种植业", .bars = cached},
                             {.thscode = "881102.TI", .name = "渔业", .bars = withFutureBar}},
                            "industry");
    failSeries({"881102.TI"});

    refreshAndWait(true);

    for (const auto& [code, window] : seriesRequests())
        EXPECT_EQ(window.second - window.first, firstLoadWindow) << code;
    const auto series = world.store->loadSeries("industry");
    ASSERT_EQ(series.size(), 2u);
    EXPECT_NE(series[0].bars.front(), cached.front()) << "downloaded afresh";
    EXPECT_EQ(series[1].bars, cached) << "kept from the cache, without the future bar";
    ASSERT_TRUE(model().report());
    EXPECT_EQ(model().report()->sectors.size(), 2u);
    // The partial-failure line outlives the refresh, until the next refresh starts.
    EXPECT_FALSE(model().isLoading());
    EXPECT_EQ(model().progressText(), "行业:1 个板块本次未更新(限流),沿用缓存");
    // Running the queue once more shows that no task left by the finished refresh clears the line
    // afterwards.
    world.main->drain();
    EXPECT_EQ(model().progressText(), "行业:1 个板块本次未更新(限流),沿用缓存");
    // The first step of the new refresh replaces the line within the call itself, before the queue
    // runs.
    model().refresh(false);
    EXPECT_EQ(model().progressText(), "全市场快照…");
    // Lets the second refresh finish, so it is not still under way when the fixture is torn down.
    ASSERT_TRUE(world.main->runUntil([&] { return !model().isLoading(); }));
}

// Failures are counted per block: two of the six indices and one of the two sectors. A block that
// still gets some of its series does not fail the refresh, so the error text stays empty.
TEST_F(MarketTrendModelTest, TheFailureLinesOfIndicesAndSectorsAreShownInTurnAndTogetherAtTheEnd)
{
    failSeries({"000001.SH", "399001.SZ", "881102.TI"});
    ProgressRecorder progress(model());
    refreshAndWait(false);

    const Strings& lines = progress.lines();
    const std::string indexLine = "指数:2 个板块本次未更新(限流),沿用缓存";
    const std::string sectorLine = "行业:1 个板块本次未更新(限流),沿用缓存";
    // Guards the indexing from the back of the list further down.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), indexLine), lines.end());
    EXPECT_EQ(*std::next(std::find(lines.begin(), lines.end(), indexLine)), "板块清单…");
    // The recording ends with the sector line, then ∅ as the refresh clears its progress, then
    // both lines joined. The joined text is set after the clearing, which is why it is still there
    // when the refresh is over.
    EXPECT_EQ(lines[lines.size() - 3], sectorLine);
    EXPECT_EQ(lines[lines.size() - 2], "∅");
    EXPECT_EQ(lines.back(), indexLine + ";" + sectorLine);
    EXPECT_EQ(model().errorText(), std::nullopt);
}

// Where a refresh is held when the test cancels it.
enum class Stage { snapshot, indexSeries, catalog, sectorSeries };

TEST_F(MarketTrendModelTest, ARefreshCancelledAtAnyStageWritesNoFileAfterTheCancel)
{
    for (const Stage stage : {Stage::snapshot, Stage::indexSeries, Stage::catalog, Stage::sectorSeries}) {
        SCOPED_TRACE(static_cast<int>(stage));
        // Each stage gets its own world, so no file, recorded call or held request of one round
        // reaches the next.
        testing::ModelWorld fresh;
        fresh.data->script.fullMarketSnapshot.answer({snapshotItem("600000.SH", 1.5)});
        fresh.data->script.indexHistorical.answerWith(
            [](const std::string&, Instant start, Instant end) { return barsBetween(start, end); });
        fresh.data->script.indexCatalog.answer(industries);
        MarketTrendModel trend(fresh.services(), fresh.store, std::make_shared<FileDownloader>());
        auto& script = fresh.data->script;
        switch (stage) {
        case Stage::snapshot:
            script.fullMarketSnapshot.hold();
            break;
        case Stage::indexSeries:
            script.indexHistorical.hold();
            break;
        case Stage::catalog:
        // The sector series use the same fake request as the index series. Holding that request
        // from the start would stop the refresh at the indices, so this stage stops at the catalog
        // first and moves the hold further on below.
        case Stage::sectorSeries:
            script.indexCatalog.hold();
            break;
        }

        trend.refresh(false);
        const auto heldAt = [&]() -> std::size_t {
            switch (stage) {
            case Stage::snapshot:
                return script.fullMarketSnapshot.waiting();
            case Stage::indexSeries:
                return script.indexHistorical.waiting();
            default:
                return script.indexCatalog.waiting();
            }
        };
        // Waits for the request to reach the provider; a cancel before that would hit the refresh
        // earlier than the stage says.
        ASSERT_TRUE(fresh.pumpUntil([&] { return heldAt() > 0; }));
        if (stage == Stage::sectorSeries) {
            // The new hold must be in place before the catalog is released, or the sector requests
            // could be answered before it takes effect.
            script.indexHistorical.hold();
            script.indexCatalog.release();
            ASSERT_TRUE(fresh.pumpUntil([&] { return script.indexHistorical.waiting() > 0; }));
        }
        const auto filesAtCancel = fresh.cacheFiles();
        trend.cancel();
        // Checked before the queue runs again: loading ends with the call to cancel, although the
        // worker is still held in its request.
        EXPECT_FALSE(trend.isLoading());
        // Lets the held worker go on, and the queue is then run dry, so a write or a publication
        // after the cancel would have happened by the time the files are compared.
        script.fullMarketSnapshot.release();
        script.indexHistorical.release();
        script.indexCatalog.release();
        ASSERT_TRUE(fresh.main->runUntil([&] { return !trend.progressText(); }));
        fresh.main->drain();

        EXPECT_EQ(fresh.cacheFiles(), filesAtCancel);
        EXPECT_TRUE(filesAtCancel.empty()) << "a refresh writes its files together at its end";
        // A cancel is not reported as an error, and the refresh it cut short leaves neither a
        // report nor an update time.
        EXPECT_EQ(trend.errorText(), std::nullopt);
        EXPECT_FALSE(trend.report());
        EXPECT_FALSE(trend.lastUpdated());
    }
}

TEST_F(MarketTrendModelTest, AScopeChangeDuringARefreshShowsTheNewScopeWhileTheRefreshWritesItsOwn)
{
    const std::int64_t today = epochDay(std::chrono::system_clock::now());
    world.store->saveSeries({{.thscode = "885001.TI", .name = "人工智能", .bars = dailyBars(today - 30, 30)}},
                            "cn_concept");
    world.data->script.indexCatalog.hold();
    model().refresh(false);
    ASSERT_TRUE(world.pumpUntil([&] { return world.data->script.indexCatalog.waiting() > 0; }));

    // The running refresh keeps the scope it started with: this change affects what is read from
    // the cache, not what the refresh downloads or which series file it writes.
    model().setSectorTag("cn_concept");
    loadFromCacheAndWait();
    ASSERT_TRUE(model().report());
    EXPECT_EQ(model().report()->sectorTag, "cn_concept");
    world.data->script.indexCatalog.release();
    // The refresh ends by reading the current scope's cache again.
    ASSERT_TRUE(world.main->runUntil([&] { return !model().isLoading() && !model().isReadingCache(); }));

    EXPECT_EQ(world.data->script.indexCatalog.calls(), std::vector<std::tuple<std::string>>{{"industry"}});
    EXPECT_EQ(world.store->loadSeries("industry").size(), 2u) << "the refresh wrote its own scope";
    ASSERT_TRUE(model().report());
    EXPECT_EQ(model().report()->sectorTag, "cn_concept");
    // The single sector is the one seeded above; two would mean that the industry list was
    // published under the new tag.
    ASSERT_EQ(model().report()->sectors.size(), 1u);
    EXPECT_EQ(model().report()->sectors[0].thscode, "885001.TI");
    EXPECT_EQ(model().report()->indices.size(), 6u) << "with the refreshed indices";
    EXPECT_TRUE(model().lastUpdated());
}

TEST_F(MarketTrendModelTest, AFailedRefreshShowsTheErrorAndWritesNothing)
{
    world.data->script.fullMarketSnapshot.fail(TolvaError::http(503));
    refreshAndWait(false);
    EXPECT_EQ(model().errorText(), TolvaError::http(503).description());
    EXPECT_TRUE(world.cacheFiles().empty());
    EXPECT_EQ(model().progressText(), std::nullopt);

    // Every sector failing fails the refresh at its last download: the snapshot, the breadth and
    // the indices it had are not written without them.
    world.data->script.fullMarketSnapshot.answer({snapshotItem("600000.SH", 1.5)});
    // Failing one of the two would still give a result, written with a warning line. Failing both
    // leaves no sector data, which turns the refresh into an error.
    failSeries({"881101.TI", "881102.TI"});
    refreshAndWait(false);
    EXPECT_EQ(model().errorText(), TolvaError::http(429).description());
    EXPECT_TRUE(world.cacheFiles().empty());
    EXPECT_FALSE(model().report());
    EXPECT_FALSE(model().lastUpdated());
}

// A successful answer without a priced row is no trading day: the last good snapshot and that
// day's breadth must survive it, since they cannot be fetched again once the day has passed.
TEST_F(MarketTrendModelTest, AFullMarketSnapshotWithoutAPricedRowFailsTheRefreshAndWritesNothing)
{
    // A good refresh comes first, so that there are files, a report and an update time which the
    // failing ones could damage.
    refreshAndWait(false);
    const auto before = world.cacheFiles();
    const auto report = model().report();
    const auto updated = model().lastUpdated();

    // Changes the price alone. The other fields stay those of a normal row, so a row can be turned
    // down for nothing but its price.
    const auto pricedAt = [](std::optional<double> price) {
        auto row = snapshotItem("600000.SH", 1.5);
        row.last_price = price;
        return row;
    };
    const struct {
        const char* name;
        std::vector<PriceSnapshotItem> snapshot;
    } rows[] = {
        {"no row", {}},
        {"no price", {pricedAt(std::nullopt), pricedAt(std::nullopt)}},
        {"zero and negative prices", {pricedAt(0), pricedAt(-3.5)}},
        {"not a number", {pricedAt(std::nan(""))}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        world.data->script.fullMarketSnapshot.answer(row.snapshot);
        refreshAndWait(false);
        // The number in the message counts priced rows: it is 0 even for the answers that hold two
        // rows.
        EXPECT_EQ(model().errorText(), "全市场快照为空(0 只股票),本次刷新没有写入缓存,稍后再试");
        EXPECT_EQ(world.cacheFiles(), before);
        EXPECT_EQ(model().report(), report);
        EXPECT_EQ(model().lastUpdated(), updated);
        // The one call comes from the good refresh at the top: the snapshot is checked before the
        // catalog is requested.
        EXPECT_EQ(world.data->script.indexCatalog.callCount(), 1u) << "the refresh ended at the snapshot";
    }
}

// Rows whose turnover sums to infinity: the breadth cannot be written, so neither is the snapshot
// it was computed from, nor the series, and the screen says which file and why.
TEST_F(MarketTrendModelTest, ARefreshWithAValueTheCacheCannotTakeWritesNoFile)
{
    refreshAndWait(false);
    const auto before = world.cacheFiles();
    const auto report = model().report();

    // Each turnover is a finite double, but 1.7e308 + 1.7e308 passes the largest one, about
    // 1.797e308, and becomes infinity. The bad value therefore first appears in the total, not in
    // a row.
    world.data->script.fullMarketSnapshot.answer(
        {snapshotItem("600000.SH", 1.5, 1.7e308), snapshotItem("000001.SZ", -0.5, 1.7e308)});
    refreshAndWait(false);
    EXPECT_EQ(model().errorText(),
              "本次刷新没有写入缓存:breadth-history.json 无法写入(无法编码非有限数值 totalTurnover)");
    EXPECT_EQ(world.cacheFiles(), before);
    EXPECT_EQ(model().report(), report);
    EXPECT_EQ(world.data->script.indexCatalog.callCount(), 2u) << "every download came before the first write";
}

TEST_F(MarketTrendModelTest, AHistoryMovedAsideByARefreshIsToldUntilDismissed)
{
    // No refresh has run yet, and std::ofstream does not create missing directories.
    fs::create_directories(world.store->directory());
    // The array lacks its closing bracket, so it does not parse. The unnamed stream is destroyed
    // at the end of the statement, which flushes and closes the file before the refresh reads it.
    std::ofstream(world.store->directory() / "breadth-history.json") << "[{\"date\": 2024}";
    refreshAndWait(false);
    const fs::path history = world.store->directory() / "breadth-history.json";
    // The notice carries both paths, and the moved file keeps its bytes, so the old content can
    // still be recovered by hand.
    EXPECT_EQ(model().historySetAside(), (SetAsideFile{.file = history, .movedTo = history.string() + ".bad"}));
    EXPECT_EQ(world.cacheFiles().at("breadth-history.json.bad"), "[{\"date\": 2024}");

    refreshAndWait(false); // nothing new to tell; the notice stays until it is closed
    EXPECT_TRUE(model().historySetAside());
    model().dismissHistorySetAside();
    EXPECT_EQ(model().historySetAside(), std::nullopt);
    // By now the history is readable again, so a dismissed notice has no reason to return.
    refreshAndWait(false);
    EXPECT_EQ(model().historySetAside(), std::nullopt);
}

TEST_F(MarketTrendModelTest, LoadFromCacheReadsWhatTheCacheHolds)
{
    const std::int64_t today = epochDay(std::chrono::system_clock::now());
    EXPECT_EQ(model().cacheBytes(), 0);
    loadFromCacheAndWait();
    EXPECT_FALSE(model().report()) << "an empty cache changes nothing";

    world.store->saveSeries({{.thscode = "000001.SH", .name = "上证指数", .bars = dailyBars(today - 30, 30)}},
                            "indices");
    // The path leads into the store's own folder, which is `research` under the temporary root.
    world.root.write("research/snapshot-latest.json", "{damaged");
    MarketBreadth yesterday = MarketBreadth::compute("2026-01-05", {snapshotItem("600000.SH", 1)});
    world.store->appendBreadth(yesterday);
    loadFromCacheAndWait();
    ASSERT_TRUE(model().report());
    // The cached files are read independently: the damaged snapshot costs the breadth, while the
    // index series and the breadth history still arrive. The sectors are empty because no industry
    // series was saved.
    EXPECT_EQ(model().report()->indices.size(), 1u);
    EXPECT_TRUE(model().report()->sectors.empty());
    EXPECT_FALSE(model().report()->breadth) << "a damaged snapshot gives no breadth";
    EXPECT_EQ(model().report()->breadthHistory, std::vector<MarketBreadth>{yesterday});
    // The size was 0 when the model was built, so the load has measured the folder again.
    EXPECT_EQ(model().cacheBytes(), world.store->diskUsage());

    // Replaces the damaged file. The breadth is then computed from these rows and takes their
    // date: one row is up by 2 and one down by 1, so `up` is 1.
    world.store->saveSnapshot("2026-01-06", {snapshotItem("600000.SH", 2), snapshotItem("000001.SZ", -1)});
    loadFromCacheAndWait();
    ASSERT_TRUE(model().report()->breadth);
    EXPECT_EQ(model().report()->breadth->date, "2026-01-06");
    EXPECT_EQ(model().report()->breadth->up, 1);
    EXPECT_FALSE(model().lastUpdated()) << "only a refresh sets it";
}

TEST_F(MarketTrendModelTest, ACacheLoadOvertakenBeforeItsResultArrivesPublishesNothing)
{
    const std::int64_t today = epochDay(std::chrono::system_clock::now());
    world.store->saveSeries({{.thscode = "881101.TI", .name = "种植业", .bars = dailyBars(today - 30, 30)}},
                            "industry");
    world.store->saveSeries({{.thscode = "885001.TI", .name = "人工智能", .bars = dailyBars(today - 30, 30)}},
                            "cn_concept");

    // The industry scope's result waits for the main thread when the concept scope's load starts.
    model().loadFromCache();
    EXPECT_TRUE(model().isReadingCache());
    EXPECT_FALSE(model().report()) << "read on a worker";
    // Waits without running the queue, so the finished industry result stays posted but
    // undelivered while the scope changes.
    ASSERT_TRUE(world.awaitPost());
    model().setSectorTag("cn_concept");
    loadFromCacheAndWait();
    // Also empties the queue, so that a leftover task cannot satisfy the next awaitPost in place
    // of the new load's result.
    world.main->drain();
    ASSERT_TRUE(model().report());
    EXPECT_EQ(model().report()->sectorTag, "cn_concept");

    // Clearing the cache drops the load under way.
    model().loadFromCache();
    ASSERT_TRUE(world.awaitPost());
    // The result is already queued at this point. Clearing has to make it stale, because the drain
    // below still runs it and the report must stay empty.
    model().clearCache();
    EXPECT_FALSE(model().isReadingCache());
    world.main->drain();
    EXPECT_FALSE(model().report());
    EXPECT_EQ(model().cacheBytes(), 0);
}

TEST_F(MarketTrendModelTest, ClearingTheCacheDropsTheReportAndMeasuresTheFolderAgain)
{
    refreshAndWait(false);
    ASSERT_TRUE(model().report());
    const auto lastUpdated = model().lastUpdated();
    model().clearCache();
    EXPECT_FALSE(model().report());
    EXPECT_EQ(model().cacheBytes(), 0);
    EXPECT_FALSE(std::filesystem::exists(world.store->directory()));
    // Clearing drops the data but not the time of the last refresh, so an update time can exist
    // without a report.
    EXPECT_EQ(model().lastUpdated(), lastUpdated);

    // A folder the store may not remove (not named "research") is measured as it still is.
    testing::TemporaryDirectory other;
    auto keptStore = std::make_shared<MarketResearchStore>(other.path() / "elsewhere");
    keptStore->saveSnapshot("2026-01-06", {snapshotItem("600000.SH", 2)});
    MarketTrendModel kept(world.services(), keptStore, std::make_shared<FileDownloader>());
    // The size is known right after construction, before a refresh or a load.
    EXPECT_GT(kept.cacheBytes(), 0);
    kept.clearCache();
    // The folder still holds its snapshot, so a model that just set its size to 0 after clearing
    // would fail here.
    EXPECT_EQ(kept.cacheBytes(), keptStore->diskUsage());
    EXPECT_GT(kept.cacheBytes(), 0);
}

TEST_F(MarketTrendModelTest, TakesOnlyTheTwoSectorScopes)
{
    // The tag also names the series file: industry is stored in series-industry.json, and
    // series-indices.json already belongs to the indices.
    for (const char* tag : {"indices", "../x", "", "cn_concept"})
        model().setSectorTag(tag);
    EXPECT_EQ(model().sectorTag(), "cn_concept");
}

} // namespace market_trend_model_test
} // namespace vantrel
