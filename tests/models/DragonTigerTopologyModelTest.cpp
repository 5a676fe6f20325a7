/*
 * Drives a DragonTigerTopologyModel through a scripted provider and checks what it publishes: the
 * two boards, the loaded day, the graph, the selection and the error text. A test scripts the
 * board answers, starts a load or a day step, settles the harness and then compares the model's
 * state with the requests the script recorded. Holding and releasing the answers lets a test see
 * two requests in flight or replace one load by another. The table-driven tests build a new
 * harness and model for each row, so no graph, day or request count carries over between rows.
 */
#include "models/DragonTigerTopologyModel.h"

#include "analyzers/FlowGraphBuilder.h"
#include "data/TolvaError.h"
#include "models/EventModelHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using Day = std::optional<std::string>;
using Request = std::tuple<DragonTigerBoard, Day>;

constexpr const char* latestDay = "2024-06-07";

// A board of the asked day (the latest day without one) with one row that names board and day.
DragonTigerData boardOf(DragonTigerBoard board, const Day& date)
{
    DragonTigerData data;
    // The answer states its own day, so a request without a day still tells the model which day it
    // got.
    data.trade_date = date.value_or(latestDay);
    DragonTigerStock stock{.thscode = "600001.SH",
                           .name = "甲",
                           .concept_list = {{{"算力"}}},
                           .net_value = 2e7,
                           .hot_money_item_net_value = 1e7};
    // Each board fills just its own list. The player's name carries the day, so a graph node can
    // show which answer it was built from.
    if (board == DragonTigerBoard::all)
        data.stock_items.push_back(stock);
    else
        data.hot_money_items.push_back({.name = "章盟主 " + *data.trade_date, .rows = {stock}});
    return data;
}

class DragonTigerTopologyModelTest : public ::testing::Test {
protected:
    // The clock stands at 2024-06-12, some days after the latest list day, so a mix-up of "today"
    // and "latest list day" would show.
    DragonTigerTopologyModelTest()
    {
        harness.script().dragonTiger.answerWith(boardOf);
        model->setClock(testing::clockAt("2024-06-12", 10));
    }

    // The harness must stay declared before the model: the model's initializer calls
    // harness.services(), and members are built in declaration order and destroyed in reverse.
    testing::EventModelHarness harness;
    std::unique_ptr<DragonTigerTopologyModel> model = std::make_unique<DragonTigerTopologyModel>(harness.services());
};

TEST_F(DragonTigerTopologyModelTest, FirstLoadAsksForBothBoardsAtOnceAndPublishesTheAnsweredDay)
{
    auto& dragonTiger = harness.script().dragonTiger;
    EXPECT_EQ(model->displayDate(), "");
    // A selection made before the load makes its later clearing visible in the recorded states.
    model->setSelectedNodeID("player:机构专用");
    std::vector<std::string> seen;
    // Each notification is written down as the list of fields set at that moment, so the order of
    // publication can be checked and not just the end state.
    const auto subscription = model->observe([&] {
        seen.push_back(std::string(model->all() ? "all " : "") + (model->hotMoney() ? "hot " : "") +
                       (model->date() ? "date " : "") + (model->selectedNodeID() ? "selected " : "") +
                       (model->graph() ? "graph " : "") + (model->isLoading() ? "loading" : "idle"));
    });
    // With the answers held, two waiting requests prove that the boards are asked for
    // concurrently. A model that awaited one board before asking for the other would stay at one
    // and the wait would fail.
    dragonTiger.hold();
    model->load(model->date());
    ASSERT_TRUE(testing::waitUntil([&] { return dragonTiger.waiting() == 2; }));
    dragonTiger.release();
    ASSERT_TRUE(harness.settle(*model));

    // The order is left open because the two requests run at once. The empty day stands for "the
    // latest".
    EXPECT_THAT(
        dragonTiger.calls(),
        ::testing::UnorderedElementsAre(Request{DragonTigerBoard::all, {}}, Request{DragonTigerBoard::hotMoney, {}}));
    // Boards come first, then the day, then the cleared selection, and the graph after that, so an
    // observer never sees the new graph with the old selection. Loading ends last, once everything
    // is in place.
    EXPECT_THAT(seen,
                ElementsAre("selected idle", "selected loading", "all selected loading", "all hot selected loading",
                            "all hot date selected loading", "all hot date loading", "all hot date graph loading",
                            "all hot date graph idle", "all hot date graph idle"));
    EXPECT_EQ(model->date(), latestDay);
    EXPECT_EQ(model->displayDate(), latestDay);
    EXPECT_EQ(model->graph(), FlowGraphBuilder::build(latestDay, *model->all(), *model->hotMoney(), 14));
    EXPECT_NE(model->graph()->node("player:章盟主 2024-06-07"), nullptr);
    EXPECT_EQ(model->errorText(), std::nullopt);

    // A refresh asks for that day explicitly, and clears the selection again although the day is the same.
    model->setSelectedNodeID("stock:600001.SH");
    // The date is now 2024-06-07, taken from the answer, so this load passes a day where the first
    // one passed none.
    model->load(model->date());
    ASSERT_TRUE(harness.settle(*model));
    const auto calls = dragonTiger.calls();
    // The first two calls belong to the first load and are skipped.
    EXPECT_THAT(std::vector(calls.begin() + 2, calls.end()),
                ::testing::UnorderedElementsAre(Request{DragonTigerBoard::all, latestDay},
                                                Request{DragonTigerBoard::hotMoney, latestDay}));
    EXPECT_EQ(model->selectedNodeID(), std::nullopt);
}

TEST_F(DragonTigerTopologyModelTest, AnAllBoardWithoutTradeDateKeepsTheAskedDay)
{
    // Without a trade date in the answer the model falls back on the asked day. If none was asked
    // for either, the date stays unset and the graph's date is the empty string.
    const struct {
        const char* name;
        Day asked;
        std::string graphDate;
    } rows[] = {
        {"asked for a day", "2024-06-06", "2024-06-06"},
        {"asked for the latest", {}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        local.script().dragonTiger.answerWith([](DragonTigerBoard board, const Day& date) {
            auto data = boardOf(board, date);
            data.trade_date.reset();
            return data;
        });
        DragonTigerTopologyModel rowModel(local.services());
        rowModel.load(row.asked);
        ASSERT_TRUE(local.settle(rowModel));
        EXPECT_EQ(rowModel.date(), row.asked);
        EXPECT_EQ(rowModel.displayDate(), row.graphDate);
        ASSERT_TRUE(rowModel.graph());
        EXPECT_EQ(rowModel.graph()->date, row.graphDate);
    }
}

// The "all" board's failure decides when both fail, also when the "hot_money" board failed first.
// Nothing is published either way.
TEST_F(DragonTigerTopologyModelTest, AFailingBoardFailsTheLoadAndKeepsTheEarlierGraph)
{
    // The two errors have different descriptions, so the error text tells which board's failure
    // was reported.
    const auto allError = TolvaError::http(500);
    const auto hotError = TolvaError::decoding("data.hot_money_items: expected a list");
    const struct {
        const char* name;
        bool allFails;
        bool hotFails;
        TolvaError expected;
    } rows[] = {
        {"only all fails", true, false, allError},
        {"only hot_money fails", false, true, hotError},
        {"both fail, hot_money first", true, true, allError},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        local.script().dragonTiger.answerWith(boardOf);
        DragonTigerTopologyModel rowModel(local.services());
        // This successful load provides the graph, boards and day that must survive the failing
        // one.
        rowModel.load("2024-06-06");
        ASSERT_TRUE(local.settle(rowModel));
        const auto kept = rowModel.graph();

        // The "all" board answers only after the "hot_money" one has ended.
        std::atomic<bool> hotEnded = false;
        // The script is replaced only after the first load has settled, so that load is not
        // affected by the forced order.
        local.script().dragonTiger.answerWith([&](DragonTigerBoard board, const Day& date) -> DragonTigerData {
            if (board == DragonTigerBoard::hotMoney) {
                // Set before the throw, so the waiting "all" answer is released whether this board
                // fails or not.
                hotEnded = true;
                if (row.hotFails)
                    throw hotError;
                return boardOf(board, date);
            }
            // EXPECT is needed here: ASSERT returns without a value, which does not compile in a
            // function that returns data.
            EXPECT_TRUE(testing::waitUntil([&] { return hotEnded.load(); }));
            if (row.allFails)
                throw allError;
            return boardOf(board, date);
        });
        rowModel.load("2024-06-07");
        ASSERT_TRUE(local.settle(rowModel));
        EXPECT_EQ(rowModel.errorText(), row.expected.description());
        EXPECT_EQ(rowModel.graph(), kept);
        // A failed load leaves the date at 2024-06-06 although 2024-06-07 was asked for; even the
        // board that did answer is not published.
        EXPECT_EQ(rowModel.date(), "2024-06-06");
        EXPECT_EQ(rowModel.all()->trade_date, "2024-06-06");
    }
}

TEST_F(DragonTigerTopologyModelTest, ASupersededLoadPublishesNothing)
{
    std::vector<Day> dates;
    const auto subscription = model->observe([&] {
        // Only changes of the graph's day are recorded. Had the first load published, the list
        // would start with 2024-06-06.
        if (model->graph() && (dates.empty() || dates.back() != model->graph()->date))
            dates.push_back(model->graph()->date);
    });
    harness.script().dragonTiger.hold();
    model->load("2024-06-06");
    // Both requests of the first load must be under way before the second load starts, otherwise
    // nothing would be superseded in flight. Two loads of two boards make the four calls awaited
    // below.
    ASSERT_TRUE(harness.script().dragonTiger.waitForCalls(2));
    model->load("2024-06-07");
    ASSERT_TRUE(harness.script().dragonTiger.waitForCalls(4));
    harness.script().dragonTiger.release();
    ASSERT_TRUE(harness.settle(*model));
    EXPECT_THAT(dates, ElementsAre("2024-06-07"));
    EXPECT_EQ(model->errorText(), std::nullopt);
}

// Steps start from the loaded day (today, 2024-06-12, before any load) and never pass today.
TEST_F(DragonTigerTopologyModelTest, StepsGoToTheNeighbouringTradingDayButNeverPastToday)
{
    // The gap from 2024-06-07 to 2024-06-11 tests that steps follow the calendar and not plain
    // dates. 2024-06-13 lies after the clock's today, so it can be refused only by comparing with
    // today.
    const std::vector<std::string> calendarDays = {"2024-06-06", "2024-06-07", "2024-06-11", "2024-06-12",
                                                   "2024-06-13"};
    const struct {
        const char* name;
        Day loaded;
        std::int64_t step;
        // No target means that the step must send no request and leave the date alone.
        Day target;
    } rows[] = {
        {"back from today before any load", {}, -1, "2024-06-11"},
        {"forward from today would pass today", {}, 1, {}},
        {"forward over the weekend and the holiday", "2024-06-07", 1, "2024-06-11"},
        {"forward to today", "2024-06-11", 1, "2024-06-12"},
        {"a zero step goes forward", "2024-06-11", 0, "2024-06-12"},
        {"back from the first calendar day", "2024-06-06", -1, {}},
        {"back from a Saturday: the Friday", "2024-06-08", -1, "2024-06-07"},
        {"forward from the last calendar day", "2024-06-13", 1, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        local.script().dragonTiger.answerWith(boardOf);
        ASSERT_TRUE(local.loadCalendar(calendarDays));
        DragonTigerTopologyModel rowModel(local.services());
        rowModel.setClock(testing::clockAt("2024-06-12", 10));
        if (row.loaded) {
            rowModel.load(row.loaded);
            ASSERT_TRUE(local.settle(rowModel));
        }
        // A row with a loaded day has already sent two requests, so the step is measured against
        // this count.
        const auto requestsBefore = local.script().dragonTiger.callCount();

        rowModel.stepDay(row.step);
        ASSERT_TRUE(local.settle(rowModel));
        if (row.target) {
            EXPECT_EQ(rowModel.date(), row.target);
            EXPECT_EQ(rowModel.graph()->date, *row.target);
            // Both boards are asked for the same day, so it does not matter which request was
            // recorded last.
            EXPECT_EQ(std::get<1>(local.script().dragonTiger.calls().back()), row.target);
        } else {
            EXPECT_EQ(local.script().dragonTiger.callCount(), requestsBefore);
            EXPECT_EQ(rowModel.date(), row.loaded);
        }
    }
}

TEST_F(DragonTigerTopologyModelTest, AfterAFailedStepTheNextStepStartsFromTheLoadedDay)
{
    ASSERT_TRUE(harness.loadCalendar({"2024-06-05", "2024-06-06", "2024-06-07", "2024-06-11"}));
    model->load("2024-06-07");
    ASSERT_TRUE(harness.settle(*model));

    harness.script().dragonTiger.fail(TolvaError::network("offline"));
    model->stepDay(-1);
    ASSERT_TRUE(harness.settle(*model));
    // A step moves the date at once, before its load succeeds, while the display date stays with
    // the graph that is still shown.
    EXPECT_EQ(model->date(), "2024-06-06");
    EXPECT_EQ(model->displayDate(), "2024-06-07");
    EXPECT_TRUE(model->errorText());

    harness.script().dragonTiger.answerWith(boardOf);
    // Starting from the loaded 2024-06-07 this gives 2024-06-06 again. Starting from the date,
    // already 2024-06-06, it would skip to 2024-06-05.
    model->stepDay(-1);
    ASSERT_TRUE(harness.settle(*model));
    EXPECT_EQ(model->date(), "2024-06-06");
    EXPECT_EQ(model->graph()->date, "2024-06-06");
    EXPECT_EQ(model->errorText(), std::nullopt);
}

TEST_F(DragonTigerTopologyModelTest, AnEmptyCalendarStepsNowhere)
{
    harness.script().tradingDays.fail(TolvaError::http(503));
    model->stepDay(-1);
    // The step has to wait for the calendar, and no load starts, so the test runs the main
    // executor until the calendar's answer has arrived. Checking earlier would pass without having
    // tested anything.
    ASSERT_TRUE(harness.main->runUntil([&] { return harness.calendarAnswers == 1; }));
    EXPECT_EQ(harness.script().dragonTiger.callCount(), 0u);
    EXPECT_EQ(model->date(), std::nullopt);
    EXPECT_FALSE(model->isLoading());
}

} // namespace
} // namespace vantrel
