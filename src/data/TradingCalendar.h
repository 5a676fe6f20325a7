#pragma once

#include "data/MainExecutor.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class AShareDataProvider;

// The exchange trading days as "yyyy-MM-dd" texts in ascending order, each once, fetched through the
// data provider on first use and then kept for the life of the process. Lives on the main thread:
// every member is called there, and completions and observers run there.
//
// The look-ups never load; they answer from what `days()` holds now, so callers load first.
// Arguments need not be trading days: a weekend lies between two trading days by text order.
class TradingCalendar {
public:
    using Days = std::vector<std::string>;
    using Completion = std::function<void(const Days& days)>;
    using Observer = std::function<void()>;

    TradingCalendar(std::shared_ptr<AShareDataProvider> data, std::shared_ptr<MainExecutor> main);
    TradingCalendar(const TradingCalendar&) = delete;
    TradingCalendar& operator=(const TradingCalendar&) = delete;
    // Asks a request in flight to stop; its answer is dropped and its completions never run.
    ~TradingCalendar();

    const Days& days() const { return days_; }

    // Observers are told after every assignment of `days()`, also when a failed load leaves it empty.
    std::size_t observe(Observer observer);
    void unobserve(std::size_t id);

    // Calls `completion` with the days: at once when they are loaded, otherwise on the main thread
    // once the one shared request in flight (started now if there is none) has been answered. The
    // request runs on a worker thread. A failed or empty answer gives an empty list and leaves the
    // calendar empty, so that the next load asks again; the failure itself is dropped.
    void load(Completion completion);

    // The first day after `day`.
    std::optional<std::string> next(std::string_view day) const;
    // The last day before `day`.
    std::optional<std::string> previous(std::string_view day) const;
    // The last day on or before `day`.
    std::optional<std::string> latest(std::string_view onOrBefore) const;
    // The last `count` days on or before `endingAt`, ascending (fewer when fewer exist).
    Days window(std::string_view endingAt, std::size_t count) const;

private:
    void finishLoad(Days days);

    std::shared_ptr<AShareDataProvider> data_;
    std::shared_ptr<MainExecutor> main_;
    Days days_;
    bool loading_ = false;
    std::vector<Completion> waiting_;
    std::stop_source request_{std::nostopstate};
    std::map<std::size_t, Observer> observers_;
    std::size_t nextObserver_ = 0;
    // Expires with the calendar; the answer of a request checks it before touching the calendar.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace vantrel
