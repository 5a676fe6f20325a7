// Opening a module in the main window over the fake market on loopback, as the user does it: the
// window at its default size (1240 × 800 of content), the module chosen with its item of the module
// menu, which sets the selection as the sidebar and the grid do, coming from the module before it in
// the sidebar. Each benchmark is one module, opened for the first time (its model without a result,
// so the load over loopback, the analysis, the page and its paint) or opened again (its model keeping
// its result, so the screen built over it and painted). The watchdog reports the longest turn.
#include "ScreenBench.h"

#include "app/MainWindow.h"
#include "app/ModuleCommandMenu.h"
#include "models/CashFlowAuditModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/FinancialHealthModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/LimitUpPulseModel.h"
#include "models/MarketTrendModel.h"

#include <QAction>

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
    case AgentModule::limitUpPulse: return app.limitUpPulse().isLoading();
    case AgentModule::dragonTigerTopology: return app.dragonTigerTopology().isLoading();
    case AgentModule::heatRadar: return app.heatRadar().isLoading() || app.heatRadar().isLoadingTrend();
    case AgentModule::marketTrend: return app.marketTrend().isReadingCache() || app.marketTrend().isLoading();
    case AgentModule::dragonTigerWatch: return app.dragonTigerWatch().isLoading();
    case AgentModule::industryMatrix: return app.industryMatrix().isReadingCache() || app.industryMatrix().isLoading();
    case AgentModule::cashFlowAudit: return app.cashFlowAudit().isLoading();
    case AgentModule::financialHealth: return app.financialHealth().isLoading();
    }
    return false;
}

AgentModule before(AgentModule module)
{
    const auto position = static_cast<std::size_t>(module);
    return allAgentModules[(position + allAgentModules.size() - 1) % allAgentModules.size()];
}

// The main window over the served application model, shown.
struct Shell : bench::ServedApp {
    Shell() { window.show(); }

    // The module opened from the menu, and everything it set going run to its end: the load, the
    // closures it queued (a page put together over several turns among them) and the repaints.
    void open(AgentModule module)
    {
        bench::act([&] { window.moduleMenu()->moduleAction(module)->trigger(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            deliver();
            if (!busy(*app, module) || !executor->awaitPost(deadline))
                break;
        }
        // What the last turns posted (the repaint after a layout) waits for one more round.
        deliver();
        deliver();
    }

    void deliver()
    {
        do
            QApplication::processEvents();
        while (executor->runNext());
    }

    MainWindow window{*app, [] {}};
};

// The processor time of the calling thread, in milliseconds.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times each opening on its own: the longest turn of every opening, their worst (longest_turn_ms,
// longest_turn_cpu_ms, as the other benchmarks report) and their median (median_turn_ms,
// median_turn_cpu_ms), which a machine shared with other work disturbs less; and the median of the
// main thread's processor time over a whole opening, all of its turns together (median_opening_cpu_ms),
// which splitting the work into more turns does not lessen.
class OpeningWatch {
public:
    explicit OpeningWatch(benchmark::State& state) : state_(state) {}

    ~OpeningWatch()
    {
        if (wall_.empty())
            return;
        state_.counters["longest_turn_ms"] = *std::max_element(wall_.begin(), wall_.end());
        state_.counters["longest_turn_cpu_ms"] = *std::max_element(cpu_.begin(), cpu_.end());
        state_.counters["median_turn_ms"] = median(wall_);
        state_.counters["median_turn_cpu_ms"] = median(cpu_);
        state_.counters["median_opening_cpu_ms"] = median(whole_);
        state_.SetLabel("longest turn: " + kind_);
    }

    OpeningWatch(const OpeningWatch&) = delete;
    OpeningWatch& operator=(const OpeningWatch&) = delete;

    template <class Opening>
    void time(Opening&& opening)
    {
        bench::MainThreadWatchdog& watchdog = bench::MainThreadWatchdog::instance();
        state_.ResumeTiming();
        watchdog.arm();
        const double began = threadCpuMilliseconds();
        std::forward<Opening>(opening)();
        whole_.push_back(threadCpuMilliseconds() - began);
        watchdog.pause();
        state_.PauseTiming();
        if (wall_.empty() || watchdog.longestMilliseconds() > *std::max_element(wall_.begin(), wall_.end()))
            kind_ = watchdog.longestKind();
        wall_.push_back(watchdog.longestMilliseconds());
        cpu_.push_back(watchdog.longestCpuMilliseconds());
    }

private:
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    benchmark::State& state_;
    std::vector<double> wall_;
    std::vector<double> cpu_;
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
            watch.time([&] { shell.open(module); });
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
        watch.time([&] { shell.open(module); });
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
