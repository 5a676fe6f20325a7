/*
 * Checks IndustryMatrixModel through its three ways of getting data: a refresh that downloads
 * index and industry series and ranks the industries, a load of the same series from the cache,
 * and the evidence fetched for a selected industry. The series pass through a store that the tests
 * also read and write directly, so files can be prepared, damaged or counted around a call.
 * Evidence needs a report first, because a selection that is not ranked requests nothing. Results
 * are published on the main thread, so the helpers pump it until the matching busy flag clears.
 */
#include "models/IndustryMatrixModel.h"

#include "data/TolvaError.h"

#include "ModelTesting.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::barsBetween;
using testing::dailyBars;
using testing::epochDay;
using testing::Instant;
using testing::ProgressRecorder;
using testing::snapshotItem;
using Strings = std::vector<std::string>;
using Codes = std::vector<std::string>;

// Two industries are enough for a ranking, for the progress count to reach 2/2, and for one to
// fail while the other succeeds.
const std::vector<IndexCatalogItem> industries{{"881101.TI", "种植业"}, {"881102.TI", "渔业"}};

class IndustryMatrixModelTest : public ::testing::Test {
protected:
    IndustryMatrixModelTest()
    {
        auto& script = world.data->script;
        // Only 881102.TI gets the value 20; the indices and the other industry get 10, so the two
        // industries do not have identical bars.
        script.indexHistorical.answerWith([](const std::string& code, Instant start, Instant end) {
            return barsBetween(start, end, code == "881102.TI" ? 20 : 10);
        });
        script.indexCatalog.answer(industries);
        script.indexConstituents.answer({{.thscode = "600001.SH",
                                          .ticker = std::nullopt,
                                          .name = "甲",
                                          .exchange = std::nullopt,
                                          .asset_type = std::nullopt,
                                          .currency = std::nullopt},
                                         {.thscode = "000002.SZ",
                                          .ticker = std::nullopt,
                                          .name = "乙",
                                          .exchange = std::nullopt,
                                          .asset_type = std::nullopt,
                                          .currency = std::nullopt}});
        // One member has risen by 3 and one has fallen by 1, which gives the evidence a total of 2
        // with 1 up. The industry's own index has a separate snapshot, with a change of 1.2.
        script.snapshot.answer({snapshotItem("600001.SH", 3), snapshotItem("000002.SZ", -1)});
        script.indexSnapshot.answer({snapshotItem("881101.TI", 1.2)});
    }

    // The helpers return void because a failing ASSERT_TRUE leaves the function it stands in with
    // a plain return. They rely on the busy flag being raised before the model's call returns;
    // otherwise the wait would end at once.
    void refreshAndWait(bool fullRebuild)
    {
        model.refresh(fullRebuild);
        ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoading(); }));
    }

    // A cache load from the call to its published result.
    void loadFromCacheAndWait()
    {
        model.loadFromCache();
        ASSERT_TRUE(world.main->runUntil([&] { return !model.isReadingCache(); }));
    }

    void selectAndWait(std::optional<std::string> code)
    {
        model.select(std::move(code));
        ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoadingEvidence(); }));
    }

    // The world comes first because the model is built from its services and store, and members
    // are destroyed in reverse order.
    testing::ModelWorld world;
    IndustryMatrixModel model{world.services(), world.store};
};

TEST_F(IndustryMatrixModelTest, ARefreshUpdatesIndicesAndIndustriesAndRanksThem)
{
    ProgressRecorder progress(model);
    refreshAndWait(false);

    // The order of the lines is the order of the work: index bars, then the industry catalog, then
    // one step per industry. The total of 2 is the size of the catalog.
    EXPECT_EQ(progress.lines(), (Strings{"指数 K 线…", "行业清单…", "行业 K 线 1/2", "行业 K 线 2/2", "∅"}));
    EXPECT_EQ(world.data->script.indexCatalog.calls(), std::vector<std::tuple<std::string>>{{"industry"}});
    EXPECT_EQ(world.store->loadSeries("indices").size(), 6u);
    EXPECT_EQ(world.store->loadSeries("industry").size(), 2u);
    ASSERT_TRUE(model.report());
    EXPECT_EQ(model.report()->benchmarkCode, "000300.SH");
    EXPECT_EQ(model.report()->rows.size(), 2u);
    EXPECT_TRUE(model.lastUpdated());
    EXPECT_EQ(model.errorText(), std::nullopt);
}

TEST_F(IndustryMatrixModelTest, AFullRebuildKeepsTheCachedBarsOfAFailedIndustryAndSaysSoAfterTheRefresh)
{
    // The bars are dated from the real current day, so the cached series stays equally recent
    // whenever the test runs.
    const std::int64_t today = epochDay(std::chrono::system_clock::now());
    const auto cached = dailyBars(today - 40, 30, 30);
    world.store->saveSeries({{.thscode = "881102.TI", .name = "渔业", .bars = cached}}, "industry");
    // Replaces the fixture's script so that one industry is refused with HTTP 429, too many
    // requests, while the indices and the other industry still succeed.
    world.data->script.indexHistorical.answerWith([](const std::string& code, Instant start, Instant end) {
        if (code == "881102.TI")
            throw TolvaError::http(429);
        return barsBetween(start, end);
    });

    refreshAndWait(true);

    const auto series = world.store->loadSeries("industry");
    ASSERT_EQ(series.size(), 2u);
    // Even a full rebuild must not drop or empty the failed industry: its bars are exactly those
    // saved before the refresh.
    EXPECT_EQ(series[1].bars, cached);
    EXPECT_EQ(model.progressText(), "行业:1 个本次未更新(限流),沿用缓存");
    EXPECT_FALSE(model.isLoading());
    // The note about the failed industry outlasts the refresh that produced it. The next refresh
    // replaces it before the call returns, without the main thread being pumped, and is then
    // waited for so that it does not run on past the test.
    model.refresh(false);
    EXPECT_EQ(model.progressText(), "指数 K 线…");
    ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoading(); }));
}

TEST_F(IndustryMatrixModelTest, ARefreshCancelledAtTheCatalogWritesNoIndustryFile)
{
    // The catalog comes after the index bars, so at this point the index series have been fetched
    // but not yet written. Cancelling here must leave neither series on disk.
    world.data->script.indexCatalog.hold();
    model.refresh(false);
    ASSERT_TRUE(world.pumpUntil([&] { return world.data->script.indexCatalog.waiting() > 0; }));
    const auto filesAtCancel = world.cacheFiles();
    EXPECT_TRUE(filesAtCancel.empty()) << "the index series wait for the industries";
    model.cancel();
    world.data->script.indexCatalog.release();
    ASSERT_TRUE(world.main->runUntil([&] { return !model.progressText(); }));
    // Runs what is still queued after the progress text has gone, so that a late write or a late
    // report would show in the checks below. A cancelled refresh also sets no error text.
    world.main->drain();
    EXPECT_EQ(world.cacheFiles(), filesAtCancel);
    EXPECT_FALSE(model.report());
    EXPECT_EQ(model.errorText(), std::nullopt);
}

TEST_F(IndustryMatrixModelTest, LoadFromCacheNeedsIndustrySeries)
{
    const std::int64_t today = epochDay(std::chrono::system_clock::now());
    world.store->saveSeries({{.thscode = "000300.SH", .name = "沪深300", .bars = dailyBars(today - 30, 30)}},
                            "indices");
    // The first load finds only the indices and publishes nothing. The second finds an industry as
    // well and takes its benchmark from the indices saved earlier.
    loadFromCacheAndWait();
    EXPECT_FALSE(model.report()) << "indices alone change nothing";

    world.store->saveSeries({{.thscode = "881101.TI", .name = "种植业", .bars = dailyBars(today - 30, 30)}},
                            "industry");
    loadFromCacheAndWait();
    ASSERT_TRUE(model.report());
    EXPECT_EQ(model.report()->benchmarkCode, "000300.SH");

    // Text that is not valid JSON counts as no index file. The ranking is still published, only
    // without a benchmark.
    world.root.write("research/series-indices.json", "[damaged");
    loadFromCacheAndWait();
    ASSERT_TRUE(model.report());
    EXPECT_EQ(model.report()->benchmarkCode, std::nullopt) << "without an index file, no benchmark";
    // Three cache loads have left this unset; the refresh test above shows that a refresh sets it.
    EXPECT_FALSE(model.lastUpdated());
}

TEST_F(IndustryMatrixModelTest, ACacheLoadOvertakenBeforeItsResultArrivesPublishesNothing)
{
    const std::int64_t today = epochDay(std::chrono::system_clock::now());
    const SectorSeries planting{.thscode = "881101.TI", .name = "种植业", .bars = dailyBars(today - 30, 30)};
    const SectorSeries fishing{.thscode = "881102.TI", .name = "渔业", .bars = dailyBars(today - 30, 30, 20)};
    world.store->saveSeries({planting}, "industry");
    model.loadFromCache();
    EXPECT_TRUE(model.isReadingCache());
    EXPECT_FALSE(model.report()) << "read on a worker";
    // Waits until the first load's result is queued but does not run it. That result, with one
    // industry, is then overtaken by a second load.
    ASSERT_TRUE(world.awaitPost());

    world.store->saveSeries({planting, fishing}, "industry");
    // The old result is still in the queue when this load starts. It must neither publish its
    // single row nor clear the reading flag, or the wait would end before the newer ranking is
    // there.
    loadFromCacheAndWait();
    world.main->drain();
    ASSERT_TRUE(model.report());
    EXPECT_EQ(model.report()->rows.size(), 2u) << "the newer load's ranking";
}

TEST_F(IndustryMatrixModelTest, SelectingARankedIndustryLoadsItsConstituentEvidence)
{
    refreshAndWait(false);
    selectAndWait("881101.TI");

    EXPECT_EQ(model.selectedCode(), "881101.TI");
    EXPECT_EQ(world.data->script.indexConstituents.calls(), std::vector<std::tuple<std::string>>{{"881101.TI"}});
    // The codes come from the constituents answer, in its order, so this request can only follow
    // that one.
    EXPECT_EQ(world.data->script.snapshot.calls(), (std::vector<std::tuple<Codes>>{{Codes{"600001.SH", "000002.SZ"}}}));
    EXPECT_EQ(world.data->script.indexSnapshot.calls(), (std::vector<std::tuple<Codes>>{{Codes{"881101.TI"}}}));
    ASSERT_TRUE(model.evidence());
    EXPECT_EQ(model.evidence()->name, "种植业");
    EXPECT_EQ(model.evidence()->total, 2);
    EXPECT_EQ(model.evidence()->up, 1);
    EXPECT_EQ(model.evidence()->indexChange, 1.2);
    EXPECT_EQ(model.evidenceError(), std::nullopt);

    // The industry index's own snapshot is optional; the members' snapshot is not.
    world.data->script.indexSnapshot.fail(TolvaError::http(500));
    selectAndWait("881102.TI");
    ASSERT_TRUE(model.evidence());
    EXPECT_EQ(model.evidence()->indexChange, std::nullopt);
    world.data->script.snapshot.fail(TolvaError::network("reset"));
    // The evidence of 881102.TI, loaded just before, must not stay visible under another selection
    // when the members' snapshot fails.
    selectAndWait("881101.TI");
    EXPECT_FALSE(model.evidence());
    EXPECT_EQ(model.evidenceError(), TolvaError::network("reset").description());
}

TEST_F(IndustryMatrixModelTest, ASelectionOutsideTheReportRequestsNothing)
{
    model.select("881101.TI");
    EXPECT_EQ(model.selectedCode(), "881101.TI");
    EXPECT_FALSE(model.isLoadingEvidence());
    // 881101.TI is still selected when the refresh ranks it. The final count of 0 therefore also
    // shows that a refresh does not fetch evidence for an existing selection.
    refreshAndWait(false);
    model.select("999999.TI");
    EXPECT_EQ(model.selectedCode(), "999999.TI");
    EXPECT_FALSE(model.isLoadingEvidence());
    world.main->drain();
    EXPECT_EQ(world.data->script.indexConstituents.callCount(), 0u);
}

TEST_F(IndustryMatrixModelTest, ANewSelectionCancelsTheEvidenceLoadAndOnlyTheCurrentOneEndsTheBusyFlag)
{
    refreshAndWait(false);
    world.data->script.indexConstituents.hold();
    model.select("881101.TI");
    ASSERT_TRUE(world.data->script.indexConstituents.waitForCalls(1));
    model.select("881102.TI");
    ASSERT_TRUE(world.data->script.indexConstituents.waitForCalls(2));
    // The first load ends cancelled while the second still waits: the flag stays on.
    ASSERT_TRUE(world.pumpUntil([&] { return world.data->script.indexConstituents.waiting() == 1; }));
    world.main->drain();
    EXPECT_TRUE(model.isLoadingEvidence());

    // Deselecting cancels the second and turns the flag off at once; its ending writes nothing.
    model.select(std::nullopt);
    EXPECT_EQ(model.selectedCode(), std::nullopt);
    EXPECT_FALSE(model.isLoadingEvidence());
    // Nothing has been released yet, so the waiting count can reach 0 only because deselecting
    // cancelled the second request.
    ASSERT_TRUE(world.pumpUntil([&] { return world.data->script.indexConstituents.waiting() == 0; }));
    world.main->drain();
    EXPECT_FALSE(model.isLoadingEvidence());
    EXPECT_FALSE(model.evidence());
    EXPECT_EQ(model.evidenceError(), std::nullopt);
    world.data->script.indexConstituents.release();
}

} // namespace
} // namespace vantrel
