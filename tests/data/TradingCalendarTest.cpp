/*
 * Drives a TradingCalendar over a fake provider and a hand-drained main thread, so the tests
 * decide when an answer arrives and when its completion runs. The request runs on another thread,
 * and its result comes back through the main executor before callers and observers see it. The
 * cases cover day lookups, cleaning of the received dates, sharing of one request, retry after a
 * failure and destruction during a load.
 */
#include "data/TradingCalendar.h"

#include "data/TolvaError.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Days = TradingCalendar::Days;

// The lookups under test work on the date text, so date_ms is just filled with 0.
std::vector<TradingDay> apiDays(std::initializer_list<const char*> texts)
{
    std::vector<TradingDay> days;
    for (const char* text : texts)
        days.push_back({.date_ms = 0, .date = text});
    return days;
}

// A calendar over the fake provider, on a main thread that the test drains itself.
struct CalendarFixture {
    std::shared_ptr<testing::FakeDataProvider> provider = std::make_shared<testing::FakeDataProvider>();
    std::shared_ptr<testing::ManualExecutor> main = std::make_shared<testing::ManualExecutor>();
    // Members are initialised in order of declaration, so the provider and the executor must stay
    // above the calendar.
    std::unique_ptr<TradingCalendar> calendar = std::make_unique<TradingCalendar>(provider, main);
    int notifications = 0;
    // The callback captures this, so a fixture must not be copied or moved.
    std::size_t observer = calendar->observe([this] { ++notifications; });

    // Loads and runs the main thread until the completion has run; the days it received.
    std::optional<Days> load()
    {
        std::optional<Days> received;
        // The completion writes to a local variable, so the main thread has to be run before this
        // function returns. The result is empty if the completion never ran.
        calendar->load([&received](const Days& days) { received = days; });
        main->runUntil([&] { return received.has_value(); });
        return received;
    }
};

TEST(TradingCalendar, LooksUpDaysAroundTheArgument)
{
    CalendarFixture fixture;
    const TradingCalendar& calendar = *fixture.calendar;
    using Day = std::optional<std::string>;
    const Day none;
    // The day itself counts for latest and window, but not for previous and next. Saturday
    // 2024-06-08 is no trading day, so latest and previous both give 2024-06-07. The window holds
    // up to 5 days, oldest first, and is shorter when fewer exist.
    const struct {
        const char* day;
        Day latest, previous, next;
        Days window5;
    } emptyRow{"2024-06-07", none, none, none, {}},
        rows[] = {
            {"2024-06-07", "2024-06-07", "2024-06-06", "2024-06-11", {"2024-06-06", "2024-06-07"}},
            {"2024-06-08", "2024-06-07", "2024-06-07", "2024-06-11", {"2024-06-06", "2024-06-07"}},
            {"2024-06-05", none, none, "2024-06-06", {}},
            {"2024-06-11", "2024-06-11", "2024-06-07", none, {"2024-06-06", "2024-06-07", "2024-06-11"}},
            {"2024-06-12", "2024-06-11", "2024-06-11", none, {"2024-06-06", "2024-06-07", "2024-06-11"}},
        };
    const auto expectRow = [&calendar](const auto& row) {
        EXPECT_EQ(calendar.latest(row.day), row.latest) << "latest " << row.day;
        EXPECT_EQ(calendar.previous(row.day), row.previous) << "previous " << row.day;
        EXPECT_EQ(calendar.next(row.day), row.next) << "next " << row.day;
        EXPECT_EQ(calendar.window(row.day, 5), row.window5) << "window " << row.day;
    };
    // Has to run before the load, since it describes a calendar without days.
    expectRow(emptyRow);

    fixture.provider->script.tradingDays.answer(apiDays({"2024-06-06", "2024-06-07", "2024-06-11"}));
    ASSERT_TRUE(fixture.load());
    for (const auto& row : rows)
        expectRow(row);
    // Of three known days, the last two before the argument are returned, still in ascending
    // order.
    EXPECT_THAT(calendar.window("2024-06-30", 2), ElementsAre("2024-06-07", "2024-06-11"));
    EXPECT_THAT(calendar.window("2024-06-30", 0), IsEmpty());
}

// A text that names no day would sort in among the days (after them all, or between two) and a
// stepper would land on it; a day given twice would be stepped to twice.
TEST(TradingCalendar, NormalisesSortsAndKeepsOnlyDaysOnceOffTheMainThread)
{
    CalendarFixture fixture;
    std::thread::id requestThread;
    fixture.provider->script.tradingDays.answerWith([&requestThread] {
        requestThread = std::this_thread::get_id();
        // Of eight texts, "20240611" and "20240607" are rewritten with dashes, and the latter then
        // coincides with "2024-06-07" and is kept once. "n/a", the slashed form, the empty text
        // and "2024-06-31", a day June does not have, are dropped. Three days remain.
        return apiDays({"20240611", "n/a", "2024-06-06", "20240607", "2024/06/10", "", "2024-06-07", "2024-06-31"});
    });
    EXPECT_EQ(fixture.load(), (Days{"2024-06-06", "2024-06-07", "2024-06-11"}));
    EXPECT_EQ(fixture.calendar->days(), (Days{"2024-06-06", "2024-06-07", "2024-06-11"}));
    EXPECT_EQ(fixture.calendar->next("2024-06-07"), "2024-06-11");
    EXPECT_EQ(fixture.calendar->next("2024-06-11"), std::nullopt);
    // Read only after the load has completed, when the worker has already stored its id.
    EXPECT_NE(requestThread, std::this_thread::get_id());
    EXPECT_EQ(fixture.notifications, 1);
}

TEST(TradingCalendar, CallersWhileLoadingShareOneRequest)
{
    CalendarFixture fixture;
    // Holding the answer keeps the first request open, so the second load surely arrives while it
    // is pending.
    fixture.provider->script.tradingDays.hold();
    fixture.provider->script.tradingDays.answer(apiDays({"2024-06-06"}));
    std::vector<Days> received;
    for (int i = 0; i < 2; ++i)
        fixture.calendar->load([&received](const Days& days) { received.push_back(days); });
    ASSERT_TRUE(fixture.provider->script.tradingDays.waitForCalls(1));
    fixture.provider->script.tradingDays.release();
    ASSERT_TRUE(fixture.main->runUntil([&] { return received.size() == 2; }));

    EXPECT_THAT(received, ElementsAre(Days{"2024-06-06"}, Days{"2024-06-06"}));
    // Observers are told once per finished request, not once per caller.
    EXPECT_EQ(fixture.notifications, 1);
    // Loaded for good: later loads answer at once, without a request.
    bool answeredAtOnce = false;
    // The executor is not drained here, so the flag can only be set if the completion runs inside
    // load itself.
    fixture.calendar->load([&answeredAtOnce](const Days& days) { answeredAtOnce = days == Days{"2024-06-06"}; });
    EXPECT_TRUE(answeredAtOnce);
    EXPECT_EQ(fixture.provider->script.tradingDays.callCount(), 1u);
}

TEST(TradingCalendar, AFailedOrEmptyLoadLeavesItEmptyAndIsRetried)
{
    const struct {
        const char* name;
        std::function<void(testing::FakeDataProvider&)> firstAnswer;
    } rows[] = {
        {"failure",
         [](testing::FakeDataProvider& provider) { provider.script.tradingDays.fail(TolvaError::http(503)); }},
        {"empty answer", [](testing::FakeDataProvider& provider) { provider.script.tradingDays.answer({}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new fixture for each row keeps the counts of calls and notifications separate.
        CalendarFixture fixture;
        row.firstAnswer(*fixture.provider);
        // The completion runs even when the request fails, with an empty list; the error itself
        // does not reach the caller.
        EXPECT_EQ(fixture.load(), Days{});
        EXPECT_THAT(fixture.calendar->days(), IsEmpty());
        // Observers are notified although no day was added.
        EXPECT_EQ(fixture.notifications, 1);

        fixture.provider->script.tradingDays.answer(apiDays({"20240606"}));
        EXPECT_EQ(fixture.load(), Days{"2024-06-06"});
        // An empty result does not count as loaded, so the second load sends a new request.
        EXPECT_EQ(fixture.provider->script.tradingDays.callCount(), 2u);
        EXPECT_EQ(fixture.notifications, 2);
    }
}

TEST(TradingCalendar, ACalendarGoneWhileLoadingStopsItsRequestAndIgnoresTheAnswer)
{
    CalendarFixture fixture;
    fixture.provider->script.tradingDays.hold();
    bool completed = false;
    fixture.calendar->load([&completed](const Days&) { completed = true; });
    // Waits until the request is really under way, so that the reset hits a running load and not
    // one still to start.
    ASSERT_TRUE(fixture.provider->script.tradingDays.waitForCalls(1));
    fixture.calendar.reset();
    // The gate is never opened: the worker ends only because its request was stopped, and lets go of
    // the provider when it is done. Its answer reaches the main thread and is dropped there.
    for (int i = 0; i < 30000 && fixture.provider.use_count() > 1; ++i) {
        // With a pause of 1 ms per round, the loop gives up after 30000 rounds, at least 30
        // seconds, instead of hanging.
        fixture.main->drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The one remaining owner is the fixture itself.
    EXPECT_EQ(fixture.provider.use_count(), 1);
    // Runs whatever was posted last, so that a late answer would still set the flag before it is
    // checked.
    fixture.main->drain();
    EXPECT_FALSE(completed);
}

} // namespace
} // namespace vantrel
