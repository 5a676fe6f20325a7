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
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                return ran;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
        ++ran;
    }
}

bool ManualExecutor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        drain();
        if (done())
            return true;
        bool timedOut = false;
        {
            std::unique_lock lock(mutex_);
            timedOut = !posted_.wait_until(lock, deadline, [this] { return !queue_.empty(); });
        }
        if (timedOut)
            return done();
    }
}

std::size_t ManualExecutor::pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace vantrel::testing
