/*
 * Drives HeatRadarModel against scripted data requests and checks what it publishes: a report
 * merged from three lists, and the rank history of one selected code. Requests run off the main
 * thread, and their results reach the model when a test runs the queued main-thread closures
 * through settle, runUntil or drain. Holding a request keeps the model busy, so a test can change
 * the period, selection or window at that point and release afterwards. Two table tests build a
 * new harness and model per row; the trend-window table shares one model, since a row there starts
 * from the window the previous row left.
 */
#include "models/HeatRadarModel.h"

#include "data/TolvaError.h"
#include "models/EventModelHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using testing::FakeDataProvider;
using Code = std::optional<std::string>;
using TrendRequest = std::tuple<std::string, std::string, std::string>;

// The heat is a fixed text because no test here reads it; code and rank are what the assertions
// compare.
HotStockItem hot(const std::string& code, std::int64_t rank)
{
    return {.thscode = code, .name = "股" + code, .rank = rank, .heat = "100"};
}

AnomalyItem anomaly(const std::string& code)
{
    return {.stock_name = "股" + code,
            .analysis_content = "放量",
            .keyword_list = {"算力"},
            .thscode = code,
            .tag_name = "涨停"};
}

HotRankPoint point(const std::string& code, const std::string& date, std::int64_t rank)
{
    return {.thscode = code, .date = date, .rank = rank};
}

class HeatRadarModelTest : public ::testing::Test {
protected:
    HeatRadarModelTest()
    {
        auto& script = harness.script();
        // The answer depends on the period, so the code in a report tells which request it came
        // from: 600001.SH for the day, 600009.SH otherwise.
        script.hotStocks.answerWith([](HotListPeriod period) {
            return std::vector{hot(period == HotListPeriod::day ? "600001.SH" : "600009.SH", 1)};
        });
        // The same code as the day's hot list, so the merged report has one point that stands on
        // both lists.
        script.skyrocketList.answer({hot("600001.SH", 3)});
        script.anomalies.answer({anomaly("600001.SH")});
        // The trend windows end on this date, and a report's fetchedAt is this instant, so both
        // can be compared with fixed values.
        model->setClock(testing::clockAt("2024-06-12", 10));
    }

    // The harness is declared before the model: the model is built from its services and must be
    // destroyed before it. The model sits in a unique_ptr so that a test can end it early.
    testing::EventModelHarness harness;
    std::unique_ptr<HeatRadarModel> model = std::make_unique<HeatRadarModel>(harness.services());
};

TEST_F(HeatRadarModelTest, ALoadAsksForTheThreeListsAtOnce)
{
    auto& script = harness.script();
    script.hotStocks.hold();
    script.skyrocketList.hold();
    script.anomalies.hold();
    model->load();
    // All three requests must be waiting at the same moment. A model that sent one only after
    // another had answered would never get here, because the first would stay held.
    ASSERT_TRUE(testing::waitUntil([&] {
        return script.hotStocks.waiting() == 1 && script.skyrocketList.waiting() == 1 &&
            script.anomalies.waiting() == 1;
    }));
    script.hotStocks.release();
    script.skyrocketList.release();
    script.anomalies.release();
    ASSERT_TRUE(harness.settle(*model));

    EXPECT_THAT(script.hotStocks.calls(), ElementsAre(std::tuple{HotListPeriod::day}));
    EXPECT_THAT(script.skyrocketList.calls(), ElementsAre(std::tuple{HotListPeriod::day}));
    // The anomalies are asked for with an empty code list, so this request does not depend on the
    // hot list's answer and can start along with it.
    EXPECT_THAT(script.anomalies.calls(), ElementsAre(std::tuple{std::vector<std::string>{}}));
    ASSERT_TRUE(model->report());
    EXPECT_EQ(model->report()->period, HotListPeriod::day);
    EXPECT_EQ(model->report()->fetchedAt, testing::clockAt("2024-06-12", 10)());
    ASSERT_EQ(model->report()->points.size(), 1u);
    // 600001.SH is on the hot list at rank 1 and on the skyrocket list at rank 3. The two entries
    // become one point, and being on both sets its resonance.
    EXPECT_TRUE(model->report()->points[0].resonance);
    EXPECT_EQ(model->report()->anomalies.size(), 1u);
    EXPECT_EQ(model->errorText(), std::nullopt);
}

// The hot list decides over the skyrocket list; the anomaly list is optional. A list that fails
// while others still run stops them.
TEST_F(HeatRadarModelTest, FailuresOfTheListsAndOfTheAnomalies)
{
    // The two errors differ so that the error text shows which list's failure was reported.
    const auto hotError = TolvaError::http(502);
    const auto surgeError = TolvaError::api(5002, "busy");
    const struct {
        const char* name;
        // The flag tells the test that the early part of a row has happened, after which the hot
        // list may be released. It is atomic because a scripted answer can set it from a worker
        // thread.
        std::function<void(FakeDataProvider::Script&, std::atomic<bool>& failedEarly)> arrange;
        std::optional<TolvaError> expected; // none: the report is published
    } rows[] = {
        {"the anomalies fail: a report without them",
         [&](FakeDataProvider::Script& script, std::atomic<bool>& early) {
             script.anomalies.fail(TolvaError::network("reset"));
             early = true;
         },
         std::nullopt},
        {"the skyrocket list fails",
         [&](FakeDataProvider::Script& script, std::atomic<bool>& early) {
             script.skyrocketList.fail(surgeError);
             early = true;
         },
         surgeError},
        {"both lists fail, the skyrocket list first",
         [&](FakeDataProvider::Script& script, std::atomic<bool>& early) {
             // The flag is raised inside the request itself, so the hot list is let go only once
             // the skyrocket request is failing. The hot list's error must still win although it
             // comes second.
             script.skyrocketList.answerWith([&](HotListPeriod) -> std::vector<HotStockItem> {
                 early = true;
                 throw surgeError;
             });
             script.hotStocks.fail(hotError);
         },
         hotError},
        {"the hot list fails while the others are held",
         [&](FakeDataProvider::Script& script, std::atomic<bool>& early) {
             // These two stay held until the row's assertions are done. The load can therefore
             // settle only if the hot list's failure stops them.
             script.skyrocketList.hold();
             script.anomalies.hold();
             script.hotStocks.fail(hotError);
             early = true;
         },
         hotError},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        auto& script = local.script();
        script.hotStocks.answer({hot("600001.SH", 1)});
        script.anomalies.answer({anomaly("600001.SH")});
        HeatRadarModel rowModel(local.services());
        // A first load that succeeds gives the model a report with an anomaly in it. The second
        // load then shows whether a failure keeps that report, and whether a report without
        // anomalies really replaced it.
        rowModel.load();
        ASSERT_TRUE(local.settle(rowModel));
        const auto kept = rowModel.report();

        std::atomic<bool> failedEarly = false;
        // Held before the row is arranged, so that the hot list is the last to answer in the rows
        // where another list fails.
        script.hotStocks.hold();
        row.arrange(script, failedEarly);
        rowModel.load();
        ASSERT_TRUE(testing::waitUntil([&] { return failedEarly.load(); }));
        script.hotStocks.release();
        ASSERT_TRUE(local.settle(rowModel));

        if (row.expected) {
            EXPECT_EQ(rowModel.errorText(), row.expected->description());
            EXPECT_EQ(rowModel.report(), kept);
        } else {
            EXPECT_EQ(rowModel.errorText(), std::nullopt);
            ASSERT_TRUE(rowModel.report());
            EXPECT_TRUE(rowModel.report()->anomalies.empty());
            EXPECT_TRUE(rowModel.report()->tags.empty());
            EXPECT_TRUE(rowModel.report()->keywords.empty());
            EXPECT_EQ(rowModel.report()->points.at(0).anomalyTag, std::nullopt);
        }
        // Released only after settling and checking, so that the wait above cannot owe its success
        // to these calls.
        script.skyrocketList.release();
        script.anomalies.release();
    }
}

TEST_F(HeatRadarModelTest, APeriodSwitchedDuringALoadPublishesOnlyTheNewPeriod)
{
    std::vector<HotListPeriod> periods;
    // Records a period only when it differs from the last one recorded, so repeated notifications
    // about the same report add nothing. A day report published even briefly would leave an entry.
    const auto subscription = model->observe([&] {
        if (model->report() && (periods.empty() || periods.back() != model->report()->period))
            periods.push_back(model->report()->period);
    });
    harness.script().hotStocks.hold();
    model->load();
    ASSERT_TRUE(harness.script().hotStocks.waitForCalls(1));
    model->setPeriod(HotListPeriod::hour);
    EXPECT_EQ(harness.script().hotStocks.callCount(), 1u); // setting the period loads nothing
    // The second load starts while the first is still held, so two hot list requests wait together
    // and the release lets both go. The day's answer must then be dropped.
    model->load();
    ASSERT_TRUE(harness.script().hotStocks.waitForCalls(2));
    harness.script().hotStocks.release();
    ASSERT_TRUE(harness.settle(*model));

    EXPECT_THAT(periods, ElementsAre(HotListPeriod::hour));
    EXPECT_EQ(model->report()->points.at(0).thscode, "600009.SH");
    EXPECT_EQ(model->errorText(), std::nullopt);
}

TEST_F(HeatRadarModelTest, SelectingFetchesTheWindowOfHistoryAndShowsItOldestFirst)
{
    auto& trend = harness.script().hotRankTrend;
    // The answer is newest first and has two points for 2024-06-12. Sorting by date must put
    // 2024-06-11 in front and keep both later points, rank 3 before rank 4, as they arrived.
    trend.answer({point("600001.SH", "2024-06-12", 3), point("600001.SH", "2024-06-11", 9),
                  point("600001.SH", "2024-06-12", 4)});
    trend.hold();
    model->select("600001.SH");
    EXPECT_EQ(model->selectedCode(), "600001.SH");
    EXPECT_TRUE(model->rankTrend().empty());
    EXPECT_TRUE(model->isLoadingTrend());
    EXPECT_FALSE(model->isLoading()); // the main load's flag stays out of it

    ASSERT_TRUE(trend.waitForCalls(1));
    // With no window set, the request covers 30 days: 2024-06-12 minus 30 days is 2024-05-13.
    EXPECT_THAT(trend.calls(), ElementsAre(TrendRequest{"600001.SH", "2024-05-13", "2024-06-12"}));
    trend.release();
    ASSERT_TRUE(harness.main->runUntil([&] { return !model->isLoadingTrend(); }));
    EXPECT_THAT(model->rankTrend(),
                ElementsAre(point("600001.SH", "2024-06-11", 9), point("600001.SH", "2024-06-12", 3),
                            point("600001.SH", "2024-06-12", 4)));

    // A failure shows an empty history, with no error text.
    trend.fail(TolvaError::http(500));
    // Selecting the code that is already selected fetches again; the three points shown before
    // must not survive the failed request.
    model->select("600001.SH");
    ASSERT_TRUE(harness.main->runUntil([&] { return !model->isLoadingTrend(); }));
    EXPECT_TRUE(model->rankTrend().empty());
    EXPECT_EQ(model->errorText(), std::nullopt);
}

// The answers of superseded selections arrive in either order; only the current selection's
// history is shown, and only its request clears the busy flag.
TEST_F(HeatRadarModelTest, OnlyTheHistoryOfTheCurrentSelectionAndWindowIsShown)
{
    struct Step {
        std::string kind; // "select", "days" or "answer"
        Code code{}; // select: the code; answer: the request's code
        std::int64_t days = 0; // days: the window; answer: the request's window
    };
    const auto select = [](Code code) { return Step{"select", std::move(code)}; };
    const auto days = [](std::int64_t count) { return Step{"days", {}, count}; };
    const auto answer = [](std::string code, std::int64_t count) { return Step{"answer", std::move(code), count}; };
    // A row ends with what is visible after its last step. Busy stays true where the current
    // request has not been answered, as when A answers after B was selected.
    const struct {
        const char* name;
        std::vector<Step> steps;
        Code selected;
        std::vector<std::string> shownFrom; // the codes of the points shown
        bool busy;
    } rows[] = {
        {"A then B, B answers first", {select("A"), select("B"), answer("B", 30), answer("A", 30)}, "B", {"B"}, false},
        {"A then B, A answers first", {select("A"), select("B"), answer("A", 30)}, "B", {}, true},
        {"A then B, A answers first, then B",
         {select("A"), select("B"), answer("A", 30), answer("B", 30)},
         "B",
         {"B"},
         false},
        {"A then none", {select("A"), select({}), answer("A", 30)}, {}, {}, false},
        {"A, then another window, the old window answers", {select("A"), days(14), answer("A", 30)}, "A", {}, true},
        {"A, then another window, both answer",
         {select("A"), days(14), answer("A", 14), answer("A", 30)},
         "A",
         {"A"},
         false},
    };
    // Maps a window to the start date its request carries, counted back from 2024-06-12. A gate is
    // found by code and start date, because a request does not carry the number of days.
    const std::map<std::int64_t, std::string> startOf = {{30, "2024-05-13"}, {14, "2024-05-29"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        // The four gates are created before any request starts. Workers then only look them up
        // with at(), so the map does not change while other threads read it.
        std::map<std::pair<std::string, std::string>, testing::Gate> gates;
        for (const char* code : {"A", "B"})
            for (const auto& [count, start] : startOf)
                gates[{code, start}];
        std::atomic<int> answered = 0;
        local.script().hotRankTrend.answerWith(
            [&](const std::string& code, const std::string& start, const std::string&) {
                gates.at({code, start}).pass();
                ++answered;
                return std::vector{point(code, "2024-06-11", 5)};
            });
        HeatRadarModel rowModel(local.services());
        rowModel.setClock(testing::clockAt("2024-06-12", 10));
        int answers = 0;
        for (const Step& step : row.steps) {
            if (step.kind == "select") {
                rowModel.select(step.code);
            } else if (step.kind == "days") {
                rowModel.setTrendDays(step.days);
            } else {
                // Opens one request's gate and waits until it has answered and its closure is
                // queued, then runs the closure. This fixes the order in which answers reach the
                // model. In the first row B is drained while A is still blocked, and A's later
                // answer must change nothing.
                gates.at({*step.code, startOf.at(step.days)}).open();
                ++answers;
                // The answer's ending is the only closure the main thread gets here.
                ASSERT_TRUE(testing::waitUntil([&] { return answered == answers && local.main->pending() > 0; }));
                local.main->drain();
            }
        }
        EXPECT_EQ(rowModel.selectedCode(), row.selected);
        std::vector<std::string> shownFrom;
        for (const HotRankPoint& shown : rowModel.rankTrend())
            shownFrom.push_back(shown.thscode);
        EXPECT_EQ(shownFrom, row.shownFrom);
        EXPECT_EQ(rowModel.isLoadingTrend(), row.busy);
        // Let every request end before the gates and the counter go.
        for (auto& [key, gate] : gates)
            gate.open();
        // The scripted answer holds references to the gates and the counter, which are destroyed
        // before the harness. A request still blocked at the end of a row would use them after
        // they are gone.
        ASSERT_TRUE(
            testing::waitUntil([&] { return answered == static_cast<int>(local.script().hotRankTrend.callCount()); }));
    }
}

TEST_F(HeatRadarModelTest, TheTrendWindowTakesOnlyItsOptionsAndRefetchesTheSelection)
{
    auto& trend = harness.script().hotRankTrend;
    model->setTrendDays(7); // nothing selected: only the window changes
    EXPECT_EQ(model->trendDays(), 7);
    EXPECT_EQ(trend.callCount(), 0u);

    model->select("600001.SH");
    ASSERT_TRUE(harness.main->runUntil([&] { return !model->isLoadingTrend(); }));
    // The rows run in order on one model. The second repeats the window set by the first, and 10
    // is refused, so the window stays at 14 and nothing is fetched for either.
    const struct {
        std::int64_t days;
        std::int64_t expectedDays;
        std::vector<TrendRequest> newRequests;
    } rows[] = {
        {14, 14, {{"600001.SH", "2024-05-29", "2024-06-12"}}},
        {14, 14, {}}, // the current window
        {10, 14, {}}, // no option
        {30, 30, {{"600001.SH", "2024-05-13", "2024-06-12"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.days);
        // The number of earlier calls marks where this row's requests begin. For the first row it
        // is 1, the call made by the selection, so the slice compared below starts at the second
        // call.
        const auto before = trend.callCount();
        trend.answer({point("600001.SH", "2024-06-11", 5)});
        trend.hold();
        model->setTrendDays(row.days);
        EXPECT_EQ(model->trendDays(), row.expectedDays);
        // A new window clears the old history at once and shows as busy. Rows without a request
        // skip this, because their history must stay; the size check at the end covers them.
        if (!row.newRequests.empty()) {
            EXPECT_TRUE(model->rankTrend().empty());
            EXPECT_TRUE(model->isLoadingTrend());
        }
        trend.release();
        ASSERT_TRUE(harness.main->runUntil([&] { return !model->isLoadingTrend(); }));
        const auto calls = trend.calls();
        EXPECT_EQ(std::vector(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()), row.newRequests);
        EXPECT_EQ(model->rankTrend().size(), 1u);
    }
    // The selection used the 7 days set before anything was selected: 2024-06-12 minus 7 days is
    // 2024-06-05.
    EXPECT_EQ(trend.calls().front(), (TrendRequest{"600001.SH", "2024-06-05", "2024-06-12"}));
}

TEST_F(HeatRadarModelTest, AReloadKeepsTheSelectionAndItsHistory)
{
    harness.script().hotRankTrend.answer({point("600001.SH", "2024-06-11", 5)});
    model->select("600001.SH");
    ASSERT_TRUE(harness.main->runUntil([&] { return !model->isLoadingTrend(); }));
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    EXPECT_EQ(model->selectedCode(), "600001.SH");
    EXPECT_EQ(model->rankTrend().size(), 1u);
    // Still the one call made by the selection: a reload refreshes the lists and does not fetch
    // the history again.
    EXPECT_EQ(harness.script().hotRankTrend.callCount(), 1u);
}

TEST_F(HeatRadarModelTest, AModelGoneWhileAHistoryIsFetchedStopsThatRequest)
{
    auto& trend = harness.script().hotRankTrend;
    trend.hold();
    model->select("600001.SH");
    ASSERT_TRUE(trend.waitForCalls(1));
    // The request is never released, so it can stop waiting only because destroying the model
    // cancels it. The drain afterwards runs whatever the request still posted, with the model
    // already gone.
    model.reset();
    EXPECT_TRUE(testing::waitUntil([&] { return trend.waiting() == 0; }));
    harness.main->drain();
}

} // namespace
} // namespace vantrel
