/*
 * Waits on a private condition variable whose predicate is never true, so a stray wake-up cannot
 * shorten the pause: the timeout or a stop request ends it, and the last check turns a stop into
 * Cancelled.
 */
#include "data/Sleeper.h"

#include "data/Cancelled.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vantrel {

void sleepCancellable(double seconds, std::stop_token stop)
{
    throwIfCancelled(stop);
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(mutex);
    const auto duration = std::chrono::duration<double>(seconds > 0 ? seconds : 0);
    wakeUp.wait_for(lock, stop, std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration),
                    [] { return false; });
    throwIfCancelled(stop);
}

} // namespace vantrel
