// The main thread's watchdog of the benchmarks: the longest turn of the event loop during a flow, as
// the counter "longest_turn_ms" (and what that turn was, in the label). A 60 Hz frame is 16.7 ms: a
// turn longer than that drops a frame whatever the flow's total. On a machine shared with other work
// a turn's wall time stretches with the load, so the counter "longest_turn_cpu_ms" gives the most
// processor time the main thread spent in one turn as well (a blocking wait shows in the first only).
//
// A turn is what the program's event loop runs in one go: one event it delivers, one closure of the
// main executor, or one user action that the benchmark performs by a direct call (a click, a switch
// of the language) where the program would get an input event. Whatever runs inside a turn (events
// sent on the way, a nested processEvents) belongs to that turn.
#pragma once

#include "support/ManualExecutor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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

    // What the benchmark does only to look (a grab of the whole page): none of it counts.
    class Unwatched {
    public:
        Unwatched() : wasArmed_(instance().armed_) { instance().armed_ = false; }
        ~Unwatched() { instance().armed_ = wasArmed_; }
        Unwatched(const Unwatched&) = delete;
        Unwatched& operator=(const Unwatched&) = delete;

    private:
        bool wasArmed_;
    };

    void arm()
    {
        armed_ = true;
        longest_ = Clock::duration::zero();
        longestCpu_ = 0.0;
        longestKind_ = "none";
    }
    void pause() { armed_ = false; }
    void resume() { armed_ = true; }

    double longestMilliseconds() const { return std::chrono::duration<double, std::milli>(longest_).count(); }
    double longestCpuMilliseconds() const { return longestCpu_; }
    const std::string& longestKind() const { return longestKind_; }

private:
    // The processor time of the calling thread, in milliseconds.
    static double threadCpuMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    void enter()
    {
        if (depth_++ == 0) {
            began_ = Clock::now();
            beganCpu_ = threadCpuMilliseconds();
        }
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
        longestCpu_ = std::max(longestCpu_, threadCpuMilliseconds() - beganCpu_);
    }

    int depth_ = 0;
    bool armed_ = false;
    Clock::time_point began_;
    double beganCpu_ = 0.0;
    Clock::duration longest_{};
    double longestCpu_ = 0.0;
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
        state_.counters["longest_turn_cpu_ms"] = watchdog.longestCpuMilliseconds();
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
