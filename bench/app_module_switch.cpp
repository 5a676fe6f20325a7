// Opening a module in the main window over the fake market on loopback, as the user does it: the
// window at its default size (1240 × 800 of content), the module chosen with its item of the module
// menu, which sets the selection as the sidebar and the grid do, coming from the module before it in
// the sidebar. Each benchmark is one module, opened for the first time (its model without a result,
// so the load over loopback, the analysis, the page and its paint, over the screen built ahead as
// the program builds it) or opened again (its model keeping its result, so the screen shown over it
// and painted). The watchdog reports the longest turn; the busy stretches are what a user feels: the
// main thread's work from a wake-up (the click, an answer it was waiting for) to its next wait,
// every event, closure, layout and paint that ran back to back in between counted together, as the
// window system sees it. A page put together over several turns waits here for nothing between
// them, so its turns count as one stretch; the program waits a moment for input between them.
#include "ScreenBench.h"

#include "app/MainWindow.h"
#include "app/ModuleCommandMenu.h"
#include "app/ModulesView.h"
#include "app/RootView.h"
#include "models/CashFlowAuditModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/FinancialHealthModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/LimitUpPulseModel.h"
#include "models/MarketTrendModel.h"

#include <QAction>
#include <QEventLoop>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using bench::application;

// Whether the module's model is still at work on what its screen asked for when it was shown.
bool busy(const AppViewModel& app, AgentModule module)
{
    switch (module) {
    case AgentModule::limitUpPulse:
        return app.limitUpPulse().isLoading();
    case AgentModule::dragonTigerTopology:
        return app.dragonTigerTopology().isLoading();
    case AgentModule::heatRadar:
        return app.heatRadar().isLoading() || app.heatRadar().isLoadingTrend();
    case AgentModule::marketTrend:
        return app.marketTrend().isReadingCache() || app.marketTrend().isLoading();
    case AgentModule::dragonTigerWatch:
        return app.dragonTigerWatch().isLoading();
    case AgentModule::industryMatrix:
        return app.industryMatrix().isReadingCache() || app.industryMatrix().isLoading();
    case AgentModule::cashFlowAudit:
        return app.cashFlowAudit().isLoading();
    case AgentModule::financialHealth:
        return app.financialHealth().isLoading();
    }
    return false;
}

AgentModule before(AgentModule module)
{
    const auto position = static_cast<std::size_t>(module);
    return allAgentModules[(position + allAgentModules.size() - 1) % allAgentModules.size()];
}

// The processor time of the calling thread, in milliseconds.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest busy stretch of the main thread, in wall and processor time, between arm and the end.
class BusyStretches {
public:
    using Clock = std::chrono::steady_clock;

    void arm()
    {
        armed_ = true;
        longest_ = 0.0;
        longestCpu_ = 0.0;
    }
    void disarm() { armed_ = false; }

    void begin()
    {
        began_ = Clock::now();
        beganCpu_ = threadCpuMilliseconds();
    }

    void end()
    {
        if (!armed_)
            return;
        longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(Clock::now() - began_).count());
        longestCpu_ = std::max(longestCpu_, threadCpuMilliseconds() - beganCpu_);
    }

    double longestMilliseconds() const { return longest_; }
    double longestCpuMilliseconds() const { return longestCpu_; }

private:
    bool armed_ = false;
    Clock::time_point began_;
    double beganCpu_ = 0.0;
    double longest_ = 0.0;
    double longestCpu_ = 0.0;
};

// The main window over the served application model, shown, with the screens built ahead as the
// program builds them once its window is up.
struct Shell : bench::ServedApp {
    Shell()
    {
        window.show();
        ModulesView& modules = *window.root()->modules();
        modules.buildScreensAhead();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (modules.isBuildingAhead() && std::chrono::steady_clock::now() < deadline)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // The module opened from the menu, and everything it set going run to its end: the load, the
    // closures it queued (a page put together over several turns among them) and the repaints. The
    // thread only waits for the answers of the load: a stretch ends there.
    void open(AgentModule module)
    {
        stretches.begin();
        bench::act([&] { window.moduleMenu()->moduleAction(module)->trigger(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            deliver();
            if (!busy(*app, module))
                break;
            stretches.end();
            const bool posted = executor->awaitPost(deadline);
            stretches.begin();
            if (!posted)
                break;
        }
        // What the last turns posted (the repaint after a layout) waits for one more round.
        deliver();
        deliver();
        stretches.end();
    }

    void deliver()
    {
        do
            QApplication::processEvents();
        while (executor->runNext());
    }

    MainWindow window{*app, [] {}};
    BusyStretches stretches;
};

// Times each opening on its own: the longest turn of every opening, their worst (longest_turn_ms,
// longest_turn_cpu_ms, as the other benchmarks report) and their median (median_turn_ms,
// median_turn_cpu_ms), which a machine shared with other work disturbs less; the same of the longest
// busy stretch (longest_stretch_ms, longest_stretch_cpu_ms, median_stretch_ms, median_stretch_cpu_ms),
// which splitting the work into more turns does not lessen, and which a frame must hold; and the
// median of the main thread's processor time over a whole opening (median_opening_cpu_ms).
class OpeningWatch {
public:
    explicit OpeningWatch(benchmark::State& state) : state_(state) {}

    ~OpeningWatch()
    {
        if (turns_.wall.empty())
            return;
        turns_.report(state_, "turn");
        stretches_.report(state_, "stretch");
        state_.counters["median_opening_cpu_ms"] = median(whole_);
        state_.SetLabel("longest turn: " + kind_);
    }

    OpeningWatch(const OpeningWatch&) = delete;
    OpeningWatch& operator=(const OpeningWatch&) = delete;

    template <class Opening>
    void time(Shell& shell, Opening&& opening)
    {
        bench::MainThreadWatchdog& watchdog = bench::MainThreadWatchdog::instance();
        state_.ResumeTiming();
        watchdog.arm();
        shell.stretches.arm();
        const double began = threadCpuMilliseconds();
        std::forward<Opening>(opening)();
        whole_.push_back(threadCpuMilliseconds() - began);
        shell.stretches.disarm();
        watchdog.pause();
        state_.PauseTiming();
        if (turns_.wall.empty() ||
            watchdog.longestMilliseconds() > *std::max_element(turns_.wall.begin(), turns_.wall.end()))
            kind_ = watchdog.longestKind();
        turns_.add(watchdog.longestMilliseconds(), watchdog.longestCpuMilliseconds());
        stretches_.add(shell.stretches.longestMilliseconds(), shell.stretches.longestCpuMilliseconds());
    }

private:
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    // The longest of one kind in every opening, in wall and processor time.
    struct Longest {
        std::vector<double> wall;
        std::vector<double> cpu;

        void add(double wallMilliseconds, double cpuMilliseconds)
        {
            wall.push_back(wallMilliseconds);
            cpu.push_back(cpuMilliseconds);
        }

        void report(benchmark::State& state, const std::string& kind) const
        {
            state.counters["longest_" + kind + "_ms"] = *std::max_element(wall.begin(), wall.end());
            state.counters["longest_" + kind + "_cpu_ms"] = *std::max_element(cpu.begin(), cpu.end());
            state.counters["median_" + kind + "_ms"] = median(wall);
            state.counters["median_" + kind + "_cpu_ms"] = median(cpu);
        }
    };

    benchmark::State& state_;
    Longest turns_;
    Longest stretches_;
    std::vector<double> whole_;
    std::string kind_ = "none";
};

void firstOpening(benchmark::State& state, AgentModule module)
{
    application();
    OpeningWatch watch(state);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Shell shell;
            shell.open(before(module));
            watch.time(shell, [&] { shell.open(module); });
        }
        // Screens handed to deleteLater go with their window, before the next one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void openedAgain(benchmark::State& state, AgentModule module)
{
    application();
    Shell shell;
    shell.open(module);
    OpeningWatch watch(state);
    for (auto _ : state) {
        state.PauseTiming();
        shell.open(before(module));
        watch.time(shell, [&] { shell.open(module); });
        state.ResumeTiming();
    }
}

const bool registered = [] {
    for (const AgentModule module : allAgentModules) {
        const std::string name(rawValue(module));
        benchmark::RegisterBenchmark(("BM_FirstOpening/" + name).c_str(), firstOpening, module)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("BM_OpenedAgain/" + name).c_str(), openedAgain, module)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    return true;
}();

} // namespace
} // namespace vantrel
