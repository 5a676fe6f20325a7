// The main thread's watchdog of the benchmarks: the longest turn of the event loop during a flow, as
// the counter "longest_turn_ms" (and what that turn was, in the label). A 60 Hz frame is 16.7 ms: a
// turn longer than that drops a frame whatever the flow's total.
//
// A turn is what the program's event loop runs in one go: one event it delivers, one closure of the
// main executor, or one user action that the benchmark performs by a direct call (a click, a switch
// of the language) where the program would get an input event. Whatever runs inside a turn (events
// sent on the way, a nested processEvents) belongs to that turn.
#pragma once

#include "support/ManualExecutor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace vantrel::bench {

class MainThreadWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    static MainThreadWatchdog& instance()
    {
        static MainThreadWatchdog watchdog;
        return watchdog;
    }

    // Times one turn while the watchdog is armed; `kind` names it (only read for the longest one).
    class Turn {
    public:
        explicit Turn(const char* kind) : kind_(kind) { instance().enter(); }
        ~Turn() { instance().leave(kind_); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        const char* kind_;
    };

    void arm()
    {
        armed_ = true;
        longest_ = Clock::duration::zero();
        longestKind_ = "none";
    }
    void pause() { armed_ = false; }
    void resume() { armed_ = true; }

    double longestMilliseconds() const { return std::chrono::duration<double, std::milli>(longest_).count(); }
    const std::string& longestKind() const { return longestKind_; }

private:
    void enter()
    {
        if (depth_++ == 0)
            began_ = Clock::now();
    }

    void leave(const char* kind)
    {
        if (--depth_ != 0 || !armed_)
            return;
        const Clock::duration took = Clock::now() - began_;
        if (took > longest_) {
            longest_ = took;
            longestKind_ = kind;
        }
    }

    int depth_ = 0;
    bool armed_ = false;
    Clock::time_point began_;
    Clock::duration longest_{};
    std::string longestKind_ = "none";
};

// One user action performed by a direct call, timed as one turn.
template <class Action>
void act(Action&& action)
{
    const MainThreadWatchdog::Turn turn("action");
    std::forward<Action>(action)();
}

// The watchdog armed for the timed loop of one benchmark; writes the counter when it goes. Pausing
// the timing pauses the watchdog too.
class FlowWatch {
public:
    explicit FlowWatch(benchmark::State& state) : state_(state) { MainThreadWatchdog::instance().arm(); }

    ~FlowWatch()
    {
        MainThreadWatchdog& watchdog = MainThreadWatchdog::instance();
        watchdog.pause();
        state_.counters["longest_turn_ms"] = watchdog.longestMilliseconds();
        state_.SetLabel("longest turn: " + watchdog.longestKind());
    }

    FlowWatch(const FlowWatch&) = delete;
    FlowWatch& operator=(const FlowWatch&) = delete;

    void pause()
    {
        state_.PauseTiming();
        MainThreadWatchdog::instance().pause();
    }

    void resume()
    {
        MainThreadWatchdog::instance().resume();
        state_.ResumeTiming();
    }

private:
    benchmark::State& state_;
};

// The manual main executor with each closure timed as one turn.
class WatchedExecutor : public testing::ManualExecutor {
public:
    void post(std::function<void()> task) override
    {
        ManualExecutor::post([task = std::move(task)] {
            const MainThreadWatchdog::Turn turn("executor closure");
            task();
        });
    }
};

} // namespace vantrel::bench
