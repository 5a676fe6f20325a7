#pragma once

#include "data/ShanghaiDate.h"
#include "data/TradingCalendar.h"
#include "models/ModuleModel.h"
#include "models/WallClock.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {

// What a module model of the event modules runs on: the recording fake provider, a main thread the
// test drains, and a real trading calendar over the same provider.
struct EventModelHarness {
    std::shared_ptr<FakeDataProvider> provider = std::make_shared<FakeDataProvider>();
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<TradingCalendar> calendar = std::make_shared<TradingCalendar>(provider, main);
    // How many answers of the calendar's request have arrived (a failed one included).
    int calendarAnswers = 0;
    std::size_t calendarObserver = calendar->observe([this] { ++calendarAnswers; });

    ModuleModel::Services services() const { return {provider, calendar, main}; }
    FakeDataProvider::Script& script() { return provider->script; }

    // Scripts these trading days; the calendar loads them on its first use.
    void answerTradingDays(const std::vector<std::string>& days)
    {
        std::vector<TradingDay> records;
        for (const std::string& day : days)
            records.push_back({.date_ms = 0, .date = day});
        provider->script.tradingDays.answer(records);
    }

    // Scripts the days and loads the calendar now.
    bool loadCalendar(const std::vector<std::string>& days)
    {
        answerTradingDays(days);
        bool loaded = false;
        calendar->load([&loaded](const TradingCalendar::Days&) { loaded = true; });
        return main->runUntil([&] { return loaded; });
    }

    // Runs the main thread until the model's load has ended.
    bool settle(const ModuleModel& model)
    {
        return main->runUntil([&] { return !model.isLoading(); });
    }
};

// Waits, without running the main thread, until `done` holds; false after ten seconds.
inline bool waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A clock standing at the given Shanghai day and hour.
inline WallClock clockAt(const std::string& day, int hour)
{
    const auto instant = *ShanghaiDate::date(day) + std::chrono::hours(hour);
    return [instant] { return instant; };
}

inline std::int64_t startOfDayMs(const std::string& day)
{
    return ShanghaiDate::startOfDayMs(*ShanghaiDate::date(day));
}

// Holds a scripted answer until the test opens it; not bound to any cancellation.
class Gate {
public:
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

    void pass()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

} // namespace vantrel::testing
