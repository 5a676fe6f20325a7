#pragma once

#include "data/Sleeper.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel::testing {

// A Sleeper for tests: records every pause it is asked for and returns at once (Cancelled when the
// stop token is already requested). Held, it instead waits inside the pause until stop is requested,
// so a test can cancel a call exactly while it pauses.
class RecordingSleeper {
public:
    RecordingSleeper();

    // The function to hand to the client; it refers to this recorder's shared state.
    Sleeper sleeper() const;

    void hold();
    std::vector<double> pauses() const;

    // Waits until a pause has begun; returns whether one did in time.
    bool waitUntilPausing(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable pausing;
        std::vector<double> pauses;
        bool held = false;
    };
    std::shared_ptr<State> state_;
};

} // namespace vantrel::testing
