/*
 * Exercises a model that fetches three pools and a ladder for a chosen day and builds a report
 * from them. The tests script the data provider's answers through a harness, call load or stepDay,
 * and let the work finish with settle or by running the harness's main queue. Closing and opening
 * a scripted request with hold and release fixes the order in which background requests and
 * main-thread delivery meet. Tests that walk a table build a new harness and new models for each
 * row, so call counts and cached data do not carry over.
 */
#include "models/LimitUpPulseModel.h"

#include "data/TolvaError.h"
#include "models/EventModelHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using Day = std::optional<std::string>;
using testing::FakeDataProvider;

// Ascending, with a gap between 2024-06-07 and 2024-06-11. The tests' clock stands at 2024-06-12,
// so one listed day lies after today and a forward step from today has somewhere to go.
const std::vector<std::string> tradingDays = {"2024-06-04", "2024-06-05", "2024-06-06", "2024-06-07",
                                              "2024-06-11", "2024-06-12", "2024-06-13"};

// The date is all that tells two of these ladders apart, which is enough to see whether a model
// shows the first answer or a newer one.
LadderData ladderOf(const std::string& day)
{
    LadderData ladder;
    ladder.item.push_back({.date = day, .boards = {}});
    return ladder;
}

// Scripts successful answers for the four requests, so a test overrides only the answer it is
// about. The trading calendar is not set up here: a test that steps has to load it or script its
// answer itself.
class LimitUpPulseModelTest : public ::testing::Test {
protected:
    LimitUpPulseModelTest()
    {
        model->setClock(testing::clockAt("2024-06-12", 10));
        auto& script = harness.script();
        // Two entries here against one in each of the other pools, so a limit-up count of 2 cannot
        // come from a mixed-up pool.
        script.limitUpPool.answer({{.thscode = "600001.SH", .name = "甲"}, {.thscode = "000002.SZ", .name = "乙"}});
        script.limitDownPool.answer({{.thscode = "600003.SH", .name = "丙"}});
        script.limitBreakPool.answer({{.thscode = "300004.SZ", .name = "丁"}});
        script.limitUpLadder.answer(ladderOf("2024-06-06"));
    }

    testing::EventModelHarness harness;
    // Declared after the harness whose services it uses, so it is destroyed first. Being a
    // pointer, it can also be destroyed in the middle of a test while the harness lives on.
    std::unique_ptr<LimitUpPulseModel> model = std::make_unique<LimitUpPulseModel>(harness.services());
};

TEST_F(LimitUpPulseModelTest, FirstLoadFetchesThePoolsAndTheLadderTogetherAndPublishesInOrder)
{
    auto& script = harness.script();
    // The gates are closed before load, so no result can arrive until the test has seen all four
    // requests waiting.
    script.limitUpPool.hold();
    script.limitDownPool.hold();
    script.limitBreakPool.hold();
    script.limitUpLadder.hold();

    // One line per notification, repeats included. A notification for a value that is not part of
    // the text, such as the error text, shows up as the same line twice.
    std::vector<std::string> seen;
    const auto subscription = model->observe([&] {
        seen.push_back(
            "up" + std::to_string(model->limitUp().size()) + " down" + std::to_string(model->limitDown().size()) +
            " break" + std::to_string(model->limitBreak().size()) + " ladder" +
            std::to_string(model->ladder().has_value()) + " report" + std::to_string(model->report().has_value()) +
            " loading" + std::to_string(model->isLoading()) + " date " + model->date().value_or("-"));
    });
    model->load("2024-06-07");

    // All four wait at their gates at once.
    ASSERT_TRUE(testing::waitUntil([&] {
        // Requests sent one after another would never get here: the first would wait at its closed
        // gate and the others would not start.
        return script.limitUpPool.waiting() == 1 && script.limitDownPool.waiting() == 1 &&
            script.limitBreakPool.waiting() == 1 && script.limitUpLadder.waiting() == 1;
    }));
    script.limitUpPool.release();
    script.limitDownPool.release();
    script.limitBreakPool.release();
    script.limitUpLadder.release();
    ASSERT_TRUE(harness.settle(*model));

    // Results appear one at a time while loading stays 1, and the report comes after its four
    // inputs. Loading drops to 0 only once the report is there.
    EXPECT_THAT(seen,
                ElementsAre("up0 down0 break0 ladder0 report0 loading0 date 2024-06-07", // the day, at once
                            "up0 down0 break0 ladder0 report0 loading0 date 2024-06-07", // error text cleared
                            "up0 down0 break0 ladder0 report0 loading1 date 2024-06-07",
                            "up2 down0 break0 ladder0 report0 loading1 date 2024-06-07",
                            "up2 down1 break0 ladder0 report0 loading1 date 2024-06-07",
                            "up2 down1 break1 ladder0 report0 loading1 date 2024-06-07",
                            "up2 down1 break1 ladder1 report0 loading1 date 2024-06-07",
                            "up2 down1 break1 ladder1 report1 loading1 date 2024-06-07",
                            "up2 down1 break1 ladder1 report1 loading0 date 2024-06-07",
                            "up2 down1 break1 ladder1 report1 loading0 date 2024-06-07")); // progress cleared
    const auto day = testing::startOfDayMs("2024-06-07");
    EXPECT_EQ(std::get<0>(script.limitUpPool.calls().at(0)), day);
    EXPECT_EQ(std::get<0>(script.limitDownPool.calls().at(0)), day);
    EXPECT_EQ(std::get<0>(script.limitBreakPool.calls().at(0)), day);
    EXPECT_EQ(model->report()->date, "2024-06-07");
    EXPECT_EQ(model->report()->limitUpCount, 2);
    // The ladder keeps the date it was answered with, 2024-06-06, although 2024-06-07 was loaded.
    EXPECT_EQ(model->ladder(), ladderOf("2024-06-06"));
    EXPECT_EQ(model->errorText(), std::nullopt);
}

TEST_F(LimitUpPulseModelTest, LaterLoadsReuseTheLadderAndPublishItAgain)
{
    model->load("2024-06-07");
    ASSERT_TRUE(harness.settle(*model));
    // A different answer from here on, so a second ladder request would show in the ladder's date
    // as well as in the call count.
    harness.script().limitUpLadder.answer(ladderOf("2024-06-11"));

    model->load("2024-06-11");
    ASSERT_TRUE(harness.settle(*model));
    // Without an argument the load repeats the selected day, 2024-06-11, and still asks for the
    // pools again.
    model->load();
    ASSERT_TRUE(harness.settle(*model));

    // Three loads make three limit-up requests but a single ladder request; the later reports are
    // built with the ladder kept from the first load.
    EXPECT_EQ(harness.script().limitUpLadder.callCount(), 1u);
    EXPECT_EQ(harness.script().limitUpPool.callCount(), 3u);
    EXPECT_EQ(model->ladder(), ladderOf("2024-06-06"));
    EXPECT_EQ(model->report()->ladder.size(), 1u);
}

// The day asked for and the day the report names, for each way of choosing the day.
TEST_F(LimitUpPulseModelTest, TheSelectedDayDecidesTheRequestAndTheReportsDay)
{
    const struct {
        const char* name;
        Day selectedBefore;
        Day argument;
        // Empty means the pools are requested without a day. That is separate from the report's
        // date: "20240607" is requested as 2024-06-07 but reported as typed, and "2024-13-01" is
        // reported although no day could be requested for it.
        std::optional<std::int64_t> requested;
        std::string reportDate;
    } rows[] = {
        {"no day: the latest pools, today's date", {}, {}, {}, "2024-06-12"},
        {"no day after a selection: the selected day",
         "2024-06-07",
         {},
         testing::startOfDayMs("2024-06-07"),
         "2024-06-07"},
        {"a given day replaces the selection", "2024-06-07", "2024-06-11", testing::startOfDayMs("2024-06-11"),
         "2024-06-11"},
        {"eight digits", {}, "20240607", testing::startOfDayMs("2024-06-07"), "20240607"},
        {"a text that names no day: the latest pools", {}, "2024-13-01", {}, "2024-13-01"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        LimitUpPulseModel rowModel(local.services());
        rowModel.setClock(testing::clockAt("2024-06-12", 10));
        // Selecting a day must not fetch anything by itself; the single limit-up call asserted
        // below belongs to load.
        rowModel.setDate(row.selectedBefore);
        rowModel.load(row.argument);
        ASSERT_TRUE(local.settle(rowModel));
        ASSERT_EQ(local.script().limitUpPool.callCount(), 1u);
        EXPECT_EQ(std::get<0>(local.script().limitUpPool.calls()[0]), row.requested);
        EXPECT_EQ(std::get<0>(local.script().limitBreakPool.calls()[0]), row.requested);
        ASSERT_TRUE(rowModel.report());
        EXPECT_EQ(rowModel.report()->date, row.reportDate);
        EXPECT_EQ(rowModel.displayDate(), row.reportDate);
    }
}

// A failing request fails the load with the first failure in the order limit-up, limit-down,
// limit-break, ladder, whichever failed first in time; the requests still running are cancelled.
TEST_F(LimitUpPulseModelTest, TheFirstFailureInRequestOrderIsTheLoadsError)
{
    const auto unavailable = TolvaError::http(503);
    const auto throttled = TolvaError::api(4001, "too many requests");
    // Each arrange sets failedEarly once limit-up may be released. The flag is atomic because a
    // scripted answer sets it from a request's thread while the test polls it.
    const struct {
        const char* name;
        std::function<void(FakeDataProvider::Script&, std::atomic<bool>& failedEarly)> arrange;
        TolvaError expected;
    } rows[] = {
        {"limit-break fails first, limit-up fails later",
         [&](FakeDataProvider::Script& script, std::atomic<bool>& failedEarly) {
             // The flag is set just before the throw, so limit-up is still waiting at its gate
             // when limit-break fails. That makes limit-break the first failure in time.
             script.limitBreakPool.answerWith([&](const FakeDataProvider::Day&) -> std::vector<LimitBreakItem> {
                 failedEarly = true;
                 throw unavailable;
             });
             // The gate closed before arrange still applies, so this failure comes out only after
             // the release. The load must nevertheless report it, because limit-up precedes
             // limit-break in request order.
             script.limitUpPool.fail(throttled);
         },
         throttled},
        {"limit-break fails while limit-up still runs and then succeeds",
         [&](FakeDataProvider::Script& script, std::atomic<bool>& failedEarly) {
             script.limitBreakPool.answerWith([&](const FakeDataProvider::Day&) -> std::vector<LimitBreakItem> {
                 failedEarly = true;
                 throw unavailable;
             });
         },
         unavailable},
        {"limit-down fails while the ladder is held",
         [&](FakeDataProvider::Script& script, std::atomic<bool>& failedEarly) {
             // This gate stays closed until both loads have settled, so a load that waited for its
             // ladder after the limit-down failure would never finish.
             script.limitUpLadder.hold();
             script.limitDownPool.fail(throttled);
             // Nothing has to happen before limit-up is released in this row, so the wait below
             // passes at once.
             failedEarly = true;
         },
         throttled},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        LimitUpPulseModel rowModel(local.services());
        auto& script = local.script();
        rowModel.load("2024-06-06");
        ASSERT_TRUE(local.settle(rowModel));
        // The report for 2024-06-06, which a later failed load must leave in place.
        const auto kept = rowModel.report();
        ASSERT_TRUE(kept);
        // The ladder is held again only after a successful load, so drop it with a fresh model.
        LimitUpPulseModel failing(local.services());

        std::atomic<bool> failedEarly = false;
        script.limitUpPool.hold();
        row.arrange(script, failedEarly);
        // One model fails on its first load, the other after a successful one. Both must show the
        // same error, but only the second has older data to keep.
        failing.load("2024-06-07");
        rowModel.load("2024-06-07");
        ASSERT_TRUE(testing::waitUntil([&] { return failedEarly.load(); }));
        script.limitUpPool.release();
        ASSERT_TRUE(local.settle(failing));
        ASSERT_TRUE(local.settle(rowModel));

        for (const LimitUpPulseModel* model : {&failing, &rowModel}) {
            EXPECT_EQ(model->errorText(), row.expected.description());
            EXPECT_FALSE(model->isLoading());
        }
        // The selected day moves to 2024-06-07 even though the load fails, while the report stays
        // the one for 2024-06-06.
        EXPECT_EQ(rowModel.report(), kept);
        EXPECT_EQ(rowModel.date(), "2024-06-07");
        EXPECT_FALSE(failing.report());
        // In the second row limit-up did succeed, yet nothing of it is shown: a load publishes its
        // results only when none of its requests failed.
        EXPECT_TRUE(failing.limitUp().empty());
        EXPECT_FALSE(failing.ladder());
        script.limitUpLadder.release();
    }
}

TEST_F(LimitUpPulseModelTest, AFailedFirstLoadLeavesNoLadderSoTheNextLoadAsksAgain)
{
    harness.script().limitBreakPool.fail(TolvaError::network("offline"));
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    EXPECT_FALSE(model->ladder());

    // An empty pool is a valid answer, not a failure, so this load can succeed.
    harness.script().limitBreakPool.answer({});
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    // One request from the failed load and one from this load. The ladder is kept only from a load
    // that succeeded as a whole.
    EXPECT_EQ(harness.script().limitUpLadder.callCount(), 2u);
    EXPECT_EQ(model->ladder(), ladderOf("2024-06-06"));
    EXPECT_EQ(model->errorText(), std::nullopt);
}

TEST_F(LimitUpPulseModelTest, ASupersededLoadPublishesNothing)
{
    std::vector<std::string> reportDays;
    // A load notifies several times with the same report, so a day is recorded only when it
    // differs from the last one.
    const auto subscription = model->observe([&] {
        if (model->report() && (reportDays.empty() || reportDays.back() != model->report()->date))
            reportDays.push_back(model->report()->date);
    });

    // Cancelled while its requests wait.
    harness.script().limitUpPool.hold();
    model->load("2024-06-06");
    // Waiting for the call makes sure the first load is really under way when the second replaces
    // it.
    ASSERT_TRUE(harness.script().limitUpPool.waitForCalls(1));
    model->load("2024-06-07");
    ASSERT_TRUE(harness.script().limitUpPool.waitForCalls(2));
    harness.script().limitUpPool.release();
    ASSERT_TRUE(harness.settle(*model));
    EXPECT_THAT(reportDays, ElementsAre("2024-06-07"));

    // Superseded after every request had succeeded, before its result reached the main thread.
    model->load("2024-06-11");
    // This only polls and does not run the main queue, so the finished result stays queued while
    // the next load starts.
    ASSERT_TRUE(testing::waitUntil([&] { return harness.main->pending() > 0; }));
    model->load("2024-06-12");
    ASSERT_TRUE(harness.settle(*model));
    // 2024-06-11 is missing although its requests had succeeded. Cancelling requests is therefore
    // not enough; a queued result must also be dropped when a newer load has begun.
    EXPECT_THAT(reportDays, ElementsAre("2024-06-07", "2024-06-12"));
    EXPECT_EQ(model->errorText(), std::nullopt);
}

// Each row steps once from a selected day (none: today, 2024-06-12) over a calendar that skips the
// weekend of 8–9 June and the holiday of 10 June.
TEST_F(LimitUpPulseModelTest, StepsGoThroughTheTradingCalendarFromTheLatestTradingDay)
{
    const struct {
        const char* name;
        Day selected;
        // Only the sign counts: a negative step goes back one trading day, zero or a positive step
        // goes forward one.
        std::int64_t step;
        // A step starts from the latest trading day on or before the selected day. From Saturday
        // 2024-06-08 that is Friday 2024-06-07, so going back gives 2024-06-06; from 2024-06-20 it
        // is 2024-06-13, so going back gives 2024-06-12. Before the first listed day there is no
        // such start, and only a forward step finds a target. Empty means the step changes
        // nothing.
        Day target;
    } rows[] = {
        {"back", "2024-06-07", -1, "2024-06-06"},
        {"forward over the weekend and the holiday", "2024-06-07", 1, "2024-06-11"},
        {"a zero step goes forward", "2024-06-07", 0, "2024-06-11"},
        {"the size of the step does not matter", "2024-06-07", -5, "2024-06-06"},
        {"back from a Saturday: the Thursday", "2024-06-08", -1, "2024-06-06"},
        {"forward from a Saturday", "2024-06-08", 1, "2024-06-11"},
        {"back from the holiday", "2024-06-10", -1, "2024-06-06"},
        {"back from the first day", "2024-06-04", -1, {}},
        {"forward from the last day", "2024-06-13", 1, {}},
        {"forward from today to a listed day after it", {}, 1, "2024-06-13"},
        {"forward from before the calendar", "2024-06-01", 1, "2024-06-04"},
        {"back from before the calendar", "2024-06-01", -1, {}},
        {"back from after the calendar", "2024-06-20", -1, "2024-06-12"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        ASSERT_TRUE(local.loadCalendar(tradingDays));
        LimitUpPulseModel rowModel(local.services());
        rowModel.setClock(testing::clockAt("2024-06-12", 10));
        rowModel.setDate(row.selected);

        rowModel.stepDay(row.step);
        ASSERT_TRUE(local.settle(rowModel));
        // Without a target the selection stays exactly as it was, including no selection at all,
        // and no load is started.
        EXPECT_EQ(rowModel.date(), row.target ? row.target : row.selected);
        if (row.target) {
            ASSERT_EQ(local.script().limitUpPool.callCount(), 1u);
            EXPECT_EQ(std::get<0>(local.script().limitUpPool.calls()[0]), testing::startOfDayMs(*row.target));
            EXPECT_EQ(rowModel.report()->date, *row.target);
        } else {
            EXPECT_EQ(local.script().limitUpPool.callCount(), 0u);
            EXPECT_FALSE(rowModel.report());
        }
    }
}

TEST_F(LimitUpPulseModelTest, AStepLoadsTheCalendarFirstAndAnEmptyCalendarStepsNowhere)
{
    harness.script().tradingDays.fail(TolvaError::http(502));
    model->setDate("2024-06-07");
    model->stepDay(1);
    // A failed answer counts too, so this returns once the step has had its chance to act on the
    // missing calendar.
    ASSERT_TRUE(harness.main->runUntil([&] { return harness.calendarAnswers == 1; }));
    EXPECT_EQ(model->date(), "2024-06-07");
    EXPECT_FALSE(model->isLoading());
    // A calendar that cannot be loaded leaves the step without effect and does not appear as a
    // load error.
    EXPECT_EQ(model->errorText(), std::nullopt);

    // The next step asks for the calendar again.
    harness.answerTradingDays(tradingDays);
    model->stepDay(1);
    // The step goes on by itself once the calendar arrives: first the selection, then the load,
    // without another call from the test.
    ASSERT_TRUE(harness.main->runUntil([&] { return model->report().has_value(); }));
    EXPECT_EQ(harness.script().tradingDays.callCount(), 2u);
    EXPECT_EQ(model->date(), "2024-06-11");
}

TEST_F(LimitUpPulseModelTest, TwoQuickStepsMoveTwoTradingDaysAndOnlyTheSecondPublishes)
{
    ASSERT_TRUE(harness.loadCalendar(tradingDays));
    model->setDate("2024-06-06");
    // Keeps the first step's load unfinished while the second step is made.
    harness.script().limitUpPool.hold();
    model->stepDay(1);
    model->stepDay(1);
    // Checked without running the main queue: with the calendar loaded, stepDay moves the
    // selection before it returns. The second step therefore starts from 2024-06-07 and not again
    // from 2024-06-06.
    EXPECT_EQ(model->date(), "2024-06-11");
    ASSERT_TRUE(harness.script().limitUpPool.waitForCalls(2));
    harness.script().limitUpPool.release();
    ASSERT_TRUE(harness.settle(*model));

    EXPECT_EQ(model->report()->date, "2024-06-11");
    // The two loads' requests run on their own threads, in either order.
    EXPECT_THAT(harness.script().limitUpPool.calls(),
                ::testing::UnorderedElementsAre(std::tuple{testing::startOfDayMs("2024-06-07")},
                                                std::tuple{testing::startOfDayMs("2024-06-11")}));
    EXPECT_EQ(model->errorText(), std::nullopt);
}

TEST_F(LimitUpPulseModelTest, AModelGoneBeforeTheCalendarAnswersStepsNowhere)
{
    harness.answerTradingDays(tradingDays);
    harness.script().tradingDays.hold();
    // With today at 2024-06-12 this step would lead to 2024-06-13 and request its pools, so a step
    // that outlived the model would show in the call count.
    model->stepDay(1);
    ASSERT_TRUE(harness.script().tradingDays.waitForCalls(1));
    model.reset();
    harness.script().tradingDays.release();
    ASSERT_TRUE(harness.main->runUntil([&] { return !harness.calendar->days().empty(); }));
    // The calendar having its days does not mean that whatever waited for them has run, so the
    // queue is emptied before the count is checked.
    harness.main->drain();
    EXPECT_EQ(harness.script().limitUpPool.callCount(), 0u);
}

} // namespace
} // namespace vantrel
