/*
 * Keeps posted closures in a queue that any thread may fill and the test empties on its own
 * thread. Both waiting loops run what is queued, test their condition and sleep until the next
 * post or the deadline.
 */
#include "ManualExecutor.h"

namespace vantrel::testing {

void ManualExecutor::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    posted_.notify_all();
}

int ManualExecutor::drain()
{
    int ran = 0;
    while (runNext())
        ++ran;
    return ran;
}

bool ManualExecutor::runNext()
{
    // The closure runs after the lock is released, so it may post again without deadlock.
    std::function<void()> task;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty())
            return false;
        task = std::move(queue_.front());
        queue_.pop_front();
    }
    task();
    return true;
}

bool ManualExecutor::awaitPost(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    return posted_.wait_until(lock, deadline, [this] { return !queue_.empty(); });
}

bool ManualExecutor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        drain();
        if (done())
            return true;
        // Other threads may have met the condition without posting, so it is asked once more after
        // the timeout.
        if (!awaitPost(deadline))
            return done();
    }
}

bool ManualExecutor::stepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Waits only when nothing was queued; after a turn, `done` is tested before the next.
    while (!done())
        if (!runNext() && !awaitPost(deadline))
            return done();
    return true;
}

std::size_t ManualExecutor::pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace vantrel::testing
