/*
 * Hands out a function that notes each requested pause in state shared with the recorder, then
 * returns or throws instead of sleeping. The state is reference-counted, so that function may
 * outlive the recorder.
 */
#include "RecordingSleeper.h"

#include "data/Cancelled.h"

namespace vantrel::testing {

RecordingSleeper::RecordingSleeper() : state_(std::make_shared<State>()) {}

Sleeper RecordingSleeper::sleeper() const
{
    return [state = state_](double seconds, std::stop_token stop) {
        bool held = false;
        {
            std::lock_guard lock(state->mutex);
            state->pauses.push_back(seconds);
            // Read under the lock at the start of the pause: a later hold() affects the pauses
            // that follow, not this one.
            held = state->held;
        }
        state->pausing.notify_all();
        if (held)
            sleepCancellable(24 * 3600, stop);
        throwIfCancelled(stop);
    };
}

void RecordingSleeper::hold()
{
    std::lock_guard lock(state_->mutex);
    state_->held = true;
}

std::vector<double> RecordingSleeper::pauses() const
{
    std::lock_guard lock(state_->mutex);
    return state_->pauses;
}

bool RecordingSleeper::waitUntilPausing(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->pausing.wait_for(lock, timeout, [this] { return !state_->pauses.empty(); });
}

} // namespace vantrel::testing
