#pragma once

#include "data/MainExecutor.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vantrel::testing {

// A main executor that runs nothing until the test drains it, on the test's own thread.
class ManualExecutor : public MainExecutor {
public:
    void post(std::function<void()> task) override;

    // Runs every queued closure, including those queued while draining; returns how many ran.
    int drain();

    // Runs the closure queued first, if there is one; returns whether one ran.
    bool runNext();

    // Waits until a closure is queued or the deadline passes; returns whether one is.
    bool awaitPost(std::chrono::steady_clock::time_point deadline);

    // Drains until `done` holds or the timeout passes; returns whether `done` held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Runs the queued closures one at a time, each a turn of the main thread, until `done` holds or the
    // timeout passes; returns whether `done` held. The turns of a page put together over several turns
    // can be looked at one by one.
    bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

} // namespace vantrel::testing
