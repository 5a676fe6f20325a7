/*
 * Checks how a DragonTigerWatchModel gathers a report over a window of trading days. A load first
 * asks for the calendar, then for the latest "all" and "hot_money" boards, and then for the older
 * days of the window, oldest first, with the two boards of a day at once. Days already fetched are
 * kept by the model, so the tests compare the requests recorded after a given count to see what a
 * later load still asks for. Failures of the latest boards end the load, while a failing older day
 * is merely left out. The cancellation test swaps the harness for its own provider, which holds
 * one day's boards.
 */
#include "models/DragonTigerWatchModel.h"

#include "data/TolvaError.h"
#include "models/EventModelHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>

namespace vantrel {
namespace dragon_tiger_watch_model_test {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Day = std::optional<std::string>;
using Request = std::tuple<DragonTigerBoard, Day>;

constexpr const char* latestDay = "2024-06-07";

// Eleven days in ascending order, ending at latestDay. That is one more than the widest window
// used here, so a window of ten must still cut the list.
const std::vector<std::string> tradingDays = {"2024-05-24", "2024-05-27", "2024-05-28", "2024-05-29",
                                              "2024-05-30", "2024-05-31", "2024-06-03", "2024-06-04",
                                              "2024-06-05", "2024-06-06", "2024-06-07"};

// A board of the asked day (the latest day without one) with one listed stock.
DragonTigerData boardOf(DragonTigerBoard board, const Day& date)
{
    DragonTigerData data;
    data.trade_date = date.value_or(latestDay);
    // Both boards carry the same stock with the same amounts, so a total that counted a day twice
    // would be off.
    const DragonTigerStock stock{.thscode = "600001.SH", .name = "甲", .net_value = 1e7, .org_net_value = 5e6};
    if (board == DragonTigerBoard::all)
        data.stock_items.push_back(stock);
    else
        data.hot_money_items.push_back({.name = "章盟主", .rows = {stock}});
    return data;
}

// The last `count` trading days up to the latest day.
std::vector<std::string> lastDays(std::size_t count)
{
    // The count must not exceed the eleven listed days, or the start would lie before the list. A
    // count of 3 gives 2024-06-05, 2024-06-06 and 2024-06-07.
    return {tradingDays.end() - static_cast<std::ptrdiff_t>(count), tradingDays.end()};
}

// The requests of the given days, both boards of each, in day order.
std::vector<Request> datedRequests(const std::vector<std::string>& days)
{
    std::vector<Request> requests;
    for (const std::string& day : days) {
        // This board order must match the one requestsFrom() restores, as the two lists are
        // compared element by element.
        requests.emplace_back(DragonTigerBoard::all, day);
        requests.emplace_back(DragonTigerBoard::hotMoney, day);
    }
    return requests;
}

class DragonTigerWatchModelTest : public ::testing::Test {
protected:
    DragonTigerWatchModelTest()
    {
        harness.answerTradingDays(tradingDays);
        harness.script().dragonTiger.answerWith(boardOf);
    }

    // The dragon-tiger requests from the `from`-th on; the two boards of one day in board order, as
    // they run at once.
    std::vector<Request> requestsFrom(std::size_t from) const
    {
        // The start must not exceed the number of recorded calls; callers pass a count taken
        // earlier.
        auto calls = harness.provider->script.dragonTiger.calls();
        std::vector<Request> requests(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end());
        // Neighbouring requests for the same day are put in board order: "hot_money 06-04, all
        // 06-04" becomes "all, hot_money". Requests without a day stay as recorded, because the
        // latest boards are asked for one after the other and that order is part of the check.
        // Writing the bound as i + 1 keeps an empty list from underflowing.
        for (std::size_t i = 0; i + 1 < requests.size(); ++i)
            if (std::get<1>(requests[i]) && std::get<1>(requests[i]) == std::get<1>(requests[i + 1]) &&
                std::get<0>(requests[i]) > std::get<0>(requests[i + 1]))
                std::swap(requests[i], requests[i + 1]);
        return requests;
    }

    std::size_t requestCount() const { return harness.provider->script.dragonTiger.callCount(); }

    testing::EventModelHarness harness;
    std::unique_ptr<DragonTigerWatchModel> model = std::make_unique<DragonTigerWatchModel>(harness.services());
};

// A request without a day asks for the latest board. The model learns the latest day from its
// answer.
const Request latestAll{DragonTigerBoard::all, std::nullopt};
const Request latestHotMoney{DragonTigerBoard::hotMoney, std::nullopt};

TEST_F(DragonTigerWatchModelTest, FirstLoadFetchesTheWindowDayByDayAndCountsItsProgress)
{
    std::vector<std::string> progress;
    // Notifications that leave the text unchanged are dropped, so the list holds one entry per
    // progress step.
    const auto subscription = model->observe([&] {
        if (model->progressText() && (progress.empty() || progress.back() != *model->progressText()))
            progress.push_back(*model->progressText());
    });
    model->load();
    ASSERT_TRUE(harness.settle(*model));

    // The calendar comes before any board.
    EXPECT_EQ(harness.provider->callLog().front(), "tradingDays");
    std::vector<Request> expected = {latestAll, latestHotMoney};
    // The latest day is missing here because the undated requests already delivered it. Two
    // undated and four times two dated requests make ten in all.
    const auto older = datedRequests({"2024-06-03", "2024-06-04", "2024-06-05", "2024-06-06"});
    expected.insert(expected.end(), older.begin(), older.end());
    EXPECT_EQ(requestsFrom(0), expected);
    ASSERT_TRUE(model->report());
    EXPECT_EQ(model->report()->dates, lastDays(5));
    // Each of the five days adds 5e6 once, 2.5e7 in total, although the stock appears on both
    // boards.
    EXPECT_EQ(model->report()->orgNetTotal, 5 * 5e6);
    EXPECT_THAT(progress, ElementsAre("龙虎榜 1/5", "龙虎榜 2/5", "龙虎榜 3/5", "龙虎榜 4/5", "龙虎榜 5/5"));
    EXPECT_EQ(model->progressText(), std::nullopt);
    EXPECT_EQ(model->errorText(), std::nullopt);

    // A second load sends only the latest boards; its progress counts the cached days too.
    progress.clear();
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    // The first load's ten requests are skipped. The latest boards are asked for again because a
    // newer list day may have appeared, while the four older days come from what the model kept.
    EXPECT_EQ(requestsFrom(10), (std::vector<Request>{latestAll, latestHotMoney}));
    EXPECT_EQ(model->report()->dates, lastDays(5));
    // Five steps for two requests: kept days advance the progress as well.
    EXPECT_EQ(progress.size(), 5u);
    // Both loads share a single calendar request.
    EXPECT_EQ(harness.script().tradingDays.callCount(), 1u);
}

TEST_F(DragonTigerWatchModelTest, AWiderWindowFetchesOnlyTheDaysNotYetKept)
{
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    const auto before = requestCount();

    // The window now starts at 2024-05-27. The days from 2024-06-03 to 2024-06-06 were kept by the
    // first load, so just the five before them are fetched.
    model->setDays(10);
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    std::vector<Request> expected = {latestAll, latestHotMoney};
    const auto older = datedRequests({"2024-05-27", "2024-05-28", "2024-05-29", "2024-05-30", "2024-05-31"});
    expected.insert(expected.end(), older.begin(), older.end());
    EXPECT_EQ(requestsFrom(before), expected);
    EXPECT_EQ(model->report()->dates, lastDays(10));

    // Days kept from the wider window must not leak into a narrower report.
    model->setDays(3);
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    EXPECT_EQ(model->report()->dates, lastDays(3));
}

// The window ends at the latest list day T as the calendar knows it.
TEST_F(DragonTigerWatchModelTest, TheWindowFollowsTheCalendar)
{
    // In the first row the calendar stops at 2024-06-06, so the latest day 2024-06-07 is loaded
    // but stays out of the report. Without a calendar the latest day makes up the window by
    // itself. A short calendar gives a short window and no error.
    const struct {
        const char* name;
        std::vector<std::string> calendar; // empty: its request fails
        std::vector<std::string> dates;
        std::vector<std::string> dated; // the days asked for explicitly
    } rows[] = {
        {"the calendar ends before T",
         {"2024-06-04", "2024-06-05", "2024-06-06"},
         {"2024-06-04", "2024-06-05", "2024-06-06"},
         {"2024-06-04", "2024-06-05", "2024-06-06"}},
        {"an empty calendar: T alone", {}, {latestDay}, {}},
        {"a calendar shorter than the window", {"2024-06-06", "2024-06-07"}, {"2024-06-06", latestDay}, {"2024-06-06"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        if (row.calendar.empty())
            local.script().tradingDays.fail(TolvaError::http(503));
        else
            local.answerTradingDays(row.calendar);
        local.script().dragonTiger.answerWith(boardOf);
        DragonTigerWatchModel rowModel(local.services());
        rowModel.load();
        ASSERT_TRUE(local.settle(rowModel));

        ASSERT_TRUE(rowModel.report());
        EXPECT_EQ(rowModel.report()->dates, row.dates);
        // The set merges the two requests of a day and ignores their order, since only the days
        // asked for matter here.
        std::set<std::string> dated;
        for (const auto& [board, date] : local.script().dragonTiger.calls())
            if (date)
                dated.insert(*date);
        EXPECT_EQ(dated, std::set<std::string>(row.dated.begin(), row.dated.end()));
        EXPECT_EQ(rowModel.errorText(), std::nullopt);
    }
}

TEST_F(DragonTigerWatchModelTest, ADayWhoseBoardFailsIsLeftOutAndTriedAgainNextTime)
{
    harness.script().dragonTiger.answerWith([](DragonTigerBoard board, const Day& date) {
        // One failing board is enough to drop the day; the "all" board of 2024-06-05 still
        // answers.
        if (board == DragonTigerBoard::hotMoney && date == "2024-06-05")
            throw TolvaError::http(500);
        return boardOf(board, date);
    });
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    EXPECT_EQ(model->report()->dates, (std::vector<std::string>{"2024-06-03", "2024-06-04", "2024-06-06", latestDay}));
    EXPECT_EQ(model->errorText(), std::nullopt);
    // The answered board of the failed day must not slip into the stocks or rows either.
    for (const auto& stock : model->report()->stocks)
        EXPECT_EQ(std::count(stock.days.begin(), stock.days.end(), "2024-06-05"), 0);
    for (const auto& row : model->report()->rows)
        EXPECT_NE(row.date, "2024-06-05");

    harness.script().dragonTiger.answerWith(boardOf);
    const auto before = requestCount();
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    std::vector<Request> expected = {latestAll, latestHotMoney};
    // Both boards are asked for again, so the half that had succeeded was not kept. The other
    // older days are not repeated.
    const auto retried = datedRequests({"2024-06-05"});
    expected.insert(expected.end(), retried.begin(), retried.end());
    EXPECT_EQ(requestsFrom(before), expected);
    EXPECT_EQ(model->report()->dates, lastDays(5));
}

TEST_F(DragonTigerWatchModelTest, TheLatestBoardsFailTheLoad)
{
    const auto unavailable = TolvaError::http(503);
    const struct {
        const char* name;
        std::function<DragonTigerData(DragonTigerBoard, const Day&)> answer;
        std::string expected;
        // Counts how far the load got. A failing or undated "all" board ends it after one request,
        // before "hot_money" is asked for; a failing "hot_money" board ends it after two, before
        // any older day.
        std::size_t requests;
    } rows[] = {
        {"the latest all board fails",
         [&](DragonTigerBoard board, const Day& date) {
             if (board == DragonTigerBoard::all && !date)
                 throw unavailable;
             return boardOf(board, date);
         },
         unavailable.description(), 1},
        {"the latest all board has no trade day",
         [](DragonTigerBoard board, const Day& date) {
             auto data = boardOf(board, date);
             if (!date)
                 data.trade_date.reset();
             return data;
         },
         TolvaError::decoding("缺少 trade_date").description(), 1},
        {"the latest hot_money board fails",
         [&](DragonTigerBoard board, const Day& date) {
             if (board == DragonTigerBoard::hotMoney && !date)
                 throw unavailable;
             return boardOf(board, date);
         },
         unavailable.description(), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing::EventModelHarness local;
        local.answerTradingDays(tradingDays);
        local.script().dragonTiger.answerWith(boardOf);
        DragonTigerWatchModel rowModel(local.services());
        // The first load uses three days and the failing one five, so a report published by
        // mistake would differ from the kept one.
        rowModel.setDays(3);
        rowModel.load();
        ASSERT_TRUE(local.settle(rowModel));
        const auto kept = rowModel.report();
        const auto before = local.script().dragonTiger.callCount();

        local.script().dragonTiger.answerWith(row.answer);
        rowModel.setDays(5);
        rowModel.load();
        ASSERT_TRUE(local.settle(rowModel));
        EXPECT_EQ(rowModel.errorText(), row.expected);
        EXPECT_EQ(rowModel.report(), kept);
        // A failed load must also take its progress text away.
        EXPECT_EQ(rowModel.progressText(), std::nullopt);
        EXPECT_EQ(local.script().dragonTiger.callCount() - before, row.requests);
    }
}

// Holds both boards of one day until opened, giving up with Cancelled when the request is stopped.
class DayHoldingProvider : public testing::FakeDataProvider {
public:
    explicit DayHoldingProvider(std::string day) : heldDay_(std::move(day)) {}

    DragonTigerData dragonTiger(DragonTigerBoard board, const std::optional<std::string>& date,
                                std::stop_token stop) const override
    {
        // An unset date never equals the held day, so requests for the latest boards pass straight
        // through.
        if (date == heldDay_) {
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            // The wait ends when the day is opened or a stop is requested, and returns the value
            // of open_ at that point. False therefore means the request was stopped while still
            // held.
            const bool opened = changed_.wait(lock, stop, [this] { return open_; });
            --waiting_;
            if (!opened)
                throw Cancelled{};
        }
        // The lock is released by now, so the scripted answer runs without blocking heldBoards()
        // or open(). A held request reaches the script only after opening, so a cancelled one does
        // not appear among its calls.
        return FakeDataProvider::dragonTiger(board, date, stop);
    }

    int heldBoards() const
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

    void open()
    {
        {
            // The flag changes under the mutex, so a waiter that has just tested it cannot miss
            // the notification. It stays set, and later requests for the day are no longer held.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::string heldDay_;
    mutable std::mutex mutex_;
    // The _any variant is needed for a wait that takes a stop token. The members are mutable
    // because the provider's request method is const.
    mutable std::condition_variable_any changed_;
    mutable int waiting_ = 0;
    bool open_ = false;
};

// A load cancelled while it waits for a day's boards ends there: it asks for no later day, publishes
// no report with that day missing, and the day is fetched by the next load.
TEST_F(DragonTigerWatchModelTest, ACancellationWhileADayIsFetchedEndsTheLoad)
{
    // Without 2024-06-07 in the calendar, the window's last day is an older one that has to be
    // fetched. A load stopped there has no later day left whose request could reveal the
    // cancellation.
    const std::vector<std::string> endingBeforeLatest(tradingDays.begin(), tradingDays.end() - 1);
    const struct {
        const char* name;
        std::vector<std::string> calendar;
        const char* heldDay;
        bool supersede; // otherwise cancel()
    } rows[] = {
        {"cancelled in the middle of the window", tradingDays, "2024-06-04", false},
        {"cancelled on the window's last day", endingBeforeLatest, "2024-06-06", false},
        {"superseded in the middle of the window", tradingDays, "2024-06-04", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto provider = std::make_shared<DayHoldingProvider>(row.heldDay);
        const auto main = std::make_shared<testing::ManualExecutor>();
        std::vector<TradingDay> days;
        for (const std::string& day : row.calendar)
            days.push_back({.date_ms = 0, .date = day});
        provider->script.tradingDays.answer(days);
        provider->script.dragonTiger.answerWith(boardOf);
        // The model and the calendar share one provider and one executor, so the loop below can
        // drive both.
        DragonTigerWatchModel rowModel({provider, std::make_shared<TradingCalendar>(provider, main), main});
        int reports = 0;
        std::optional<DragonTigerWatchReport> last;
        // Counts changes of the report, not notifications. The unset report at the start equals
        // the initial value and is not counted.
        const auto subscription = rowModel.observe([&] {
            if (rowModel.report() != last) {
                last = rowModel.report();
                ++reports;
            }
        });

        rowModel.load();
        // The load asks the main thread for the calendar and the window on its way to the held day.
        ASSERT_TRUE(testing::waitUntil([&] {
            main->drain();
            return provider->heldBoards() == 2;
        }));
        // Taken while both boards are held, this list must stay the same after a cancellation.
        const auto asked = provider->script.dragonTiger.calls();
        if (row.supersede)
            rowModel.load();
        else
            rowModel.cancel();
        // The progress text is checked as well, so a load that stops but leaves its text behind
        // does not count as settled.
        const auto settled = [&] { return !rowModel.isLoading() && !rowModel.progressText(); };
        // The newer load needs the same day and would be held too, so the day is opened for it. In
        // the cancelled rows it stays closed to show that the cancellation alone ends the wait.
        if (row.supersede)
            provider->open();
        ASSERT_TRUE(main->runUntil(settled));

        EXPECT_EQ(rowModel.errorText(), std::nullopt);
        if (row.supersede) {
            EXPECT_EQ(reports, 1); // only the newer load's, with every day
        } else {
            EXPECT_EQ(reports, 0);
            EXPECT_EQ(provider->script.dragonTiger.calls(), asked); // no later day was asked for
            provider->open();
            // This load must fetch the interrupted day itself, which shows that the cancellation
            // did not mark it as done or failed for good.
            rowModel.load();
            ASSERT_TRUE(main->runUntil(settled));
            EXPECT_EQ(reports, 1);
        }
        // The window is the last five days of the row's own calendar. For the one ending at
        // 2024-06-06 that is 2024-05-31 and 2024-06-03 to 2024-06-06.
        const std::vector<std::string> window(row.calendar.end() - 5, row.calendar.end());
        ASSERT_TRUE(rowModel.report());
        EXPECT_EQ(rowModel.report()->dates, window);
    }
}

TEST_F(DragonTigerWatchModelTest, SelectionsSurviveEveryLoad)
{
    model->setSelectedPlayer("章盟主");
    // This stock is on none of the scripted boards, so a selection is kept even when the report
    // does not contain it.
    model->setSelectedStock("600999.SH");
    model->load();
    ASSERT_TRUE(harness.settle(*model));
    EXPECT_EQ(model->selectedPlayer(), "章盟主");
    EXPECT_EQ(model->selectedStock(), "600999.SH");
}

} // namespace dragon_tiger_watch_model_test
} // namespace vantrel
