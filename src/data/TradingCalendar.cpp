/*
 * Loads the trading days once through a worker thread and answers date look-ups by binary search
 * over the sorted result. Callers that arrive during a load queue up behind the one request, whose
 * answer is posted back to the main executor, stored, and then announced to observers first and
 * waiting completions second.
 */
#include "data/TradingCalendar.h"

#include "data/AShareDataProvider.h"
#include "data/ShanghaiDate.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

namespace vantrel {

namespace {

// The days as the calendar keeps them: each once, as "yyyy-MM-dd", and only texts that name a day,
// so that a stepper never lands on a day the pages cannot show. Runs on the request's worker thread:
// reading thousands of days takes tens of milliseconds, which the main thread is spared.
TradingCalendar::Days fetchDays(const AShareDataProvider& data, std::stop_token stop)
{
    std::vector<TradingDay> records;
    try {
        records = data.tradingDays(std::move(stop));
    } catch (...) {
        return {}; // a failed load is retried by the next use; the failure itself is not reported
    }
    TradingCalendar::Days days;
    days.reserve(records.size());
    for (const TradingDay& record : records)
        if (auto day = ShanghaiDate::canonicalDay(record.date))
            days.push_back(std::move(*day));
    // Sorting comes first because unique drops only neighbouring duplicates, and the look-ups'
    // binary searches need ascending order.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

} // namespace

TradingCalendar::TradingCalendar(std::shared_ptr<AShareDataProvider> data, std::shared_ptr<MainExecutor> main)
    : data_(std::move(data)), main_(std::move(main))
{}

TradingCalendar::~TradingCalendar()
{
    request_.request_stop();
}

std::size_t TradingCalendar::observe(Observer observer)
{
    observers_.emplace(nextObserver_, std::move(observer));
    return nextObserver_++;
}

void TradingCalendar::unobserve(std::size_t id)
{
    observers_.erase(id);
}

void TradingCalendar::load(Completion completion)
{
    if (!days_.empty()) {
        completion(days_);
        return;
    }
    waiting_.push_back(std::move(completion));
    // The completion is already queued, so the running request will serve it too.
    if (loading_)
        return;
    loading_ = true;
    // The worker shares ownership of the provider and executor but holds the calendar only as a
    // raw pointer, which is touched solely after the lifetime check on the main thread, where the
    // calendar is also destroyed.
    std::jthread worker(
        [data = data_, main = main_, lifetime = std::weak_ptr<int>(lifetime_), calendar = this](std::stop_token stop) {
            Days days = fetchDays(*data, std::move(stop));
            main->post([lifetime = std::move(lifetime), calendar, days = std::move(days)]() mutable {
                if (!lifetime.expired())
                    calendar->finishLoad(std::move(days));
            });
        });
    // Keeps a handle for the destructor to request a stop; without the detach, the jthread's own
    // destructor would stop the request and block here until it ended.
    request_ = worker.get_stop_source();
    worker.detach();
}

void TradingCalendar::finishLoad(Days days)
{
    loading_ = false;
    request_ = std::stop_source(std::nostopstate);
    days_ = std::move(days);
    // Iterating a copy lets an observer add or remove observers during the round; the contains
    // check skips one removed by an earlier observer.
    const auto observers = observers_;
    for (const auto& [id, observer] : observers)
        if (observers_.contains(id))
            observer();
    // Emptying the queue before the calls means a completion that loads again after a failure
    // joins a fresh queue, not the one being walked.
    const auto waiting = std::exchange(waiting_, {});
    for (const Completion& completion : waiting)
        completion(days_);
}

std::optional<std::string> TradingCalendar::next(std::string_view day) const
{
    const auto after = std::upper_bound(days_.begin(), days_.end(), day, std::less<>{});
    return after != days_.end() ? std::optional<std::string>(*after) : std::nullopt;
}

std::optional<std::string> TradingCalendar::previous(std::string_view day) const
{
    // lower_bound stops at the day itself if listed, so its predecessor is strictly earlier.
    const auto notBefore = std::lower_bound(days_.begin(), days_.end(), day, std::less<>{});
    return notBefore != days_.begin() ? std::optional<std::string>(*std::prev(notBefore)) : std::nullopt;
}

std::optional<std::string> TradingCalendar::latest(std::string_view onOrBefore) const
{
    // upper_bound steps past an equal day, so the element before it may be that day.
    const auto after = std::upper_bound(days_.begin(), days_.end(), onOrBefore, std::less<>{});
    return after != days_.begin() ? std::optional<std::string>(*std::prev(after)) : std::nullopt;
}

TradingCalendar::Days TradingCalendar::window(std::string_view endingAt, std::size_t count) const
{
    // With 2024-01-04, 2024-01-05 and 2024-01-08 held, ending at 2024-01-06 with count 5 leaves 2
    // available and returns the first two; the min keeps the start from running before the first
    // day.
    const auto end = std::upper_bound(days_.begin(), days_.end(), endingAt, std::less<>{});
    const auto available = static_cast<std::size_t>(end - days_.begin());
    return Days(end - static_cast<std::ptrdiff_t>(std::min(count, available)), end);
}

} // namespace vantrel
