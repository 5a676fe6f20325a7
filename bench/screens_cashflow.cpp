// The cash-flow audit screen over the fake market on loopback with a full pool of 20 codes: the
// screening table's lines (filtered, sorted and formatted again at every rebuild), a change of the
// selection or the order (the table and the two selected-company cards redrawn) and a new report (the
// whole report block rebuilt).
#include "ScreenBench.h"
#include "models/CashFlowAuditModel.h"
#include "models/L10nStrings.h"
#include "screens/cashflow/CashFlowAuditPresentation.h"
#include "screens/cashflow/CashFlowAuditView.h"

namespace vantrel {
namespace {

using bench::application;

// The screen over a pool of 20 codes, shown, loaded and painted once.
struct Screen : bench::ServedApp, bench::ScreenBench<CashFlowAuditView> {
    Screen() : ScreenBench(*executor, [this] { return model().isLoading(); })
    {
        std::vector<std::string> pool;
        for (int i = 0; i < 20; ++i)
            pool.push_back(std::to_string(600000 + 3 * i) + ".SH");
        app->setCashFlowPool(pool);
        open(std::make_unique<CashFlowAuditView>(*app, model()), {1280, 2900});
        ready(std::chrono::seconds(60));
    }

    CashFlowAuditModel& model() const { return app->cashFlowAudit(); }
};

void BM_ScreeningLines(benchmark::State& state)
{
    application();
    Screen screen;
    const auto& report = *screen.model().report();
    for (auto _ : state)
        benchmark::DoNotOptimize(CashFlowAuditPresentation::screeningLines(
            report, CashFlowAuditSortKey::accrualRatio, screen.model().selectedCompany(), L10nStrings::zh()));
}
BENCHMARK(BM_ScreeningLines)->Unit(benchmark::kMicrosecond);

// A tap on another row: the table's lines and the bridge and evidence cards rebuilt and laid out.
void BM_SelectAnotherCompany(benchmark::State& state)
{
    application();
    Screen screen;
    const auto loaded = screen.model().report()->loaded();
    std::size_t next = 0;
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        bench::act([&] { screen.model().setSelectedCode(loaded[next++ % loaded.size()]->thscode); });
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SelectAnotherCompany)->Unit(benchmark::kMillisecond);

// A new disclosure cut-off: the re-analysis of the held statements and the whole block rebuilt.
void BM_ReanalyseAndRebuild(benchmark::State& state)
{
    application();
    Screen screen;
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        bench::act([&] { screen.model().reanalyze(); });
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReanalyseAndRebuild)->Unit(benchmark::kMillisecond);

// The paint of the whole page, nothing changed: a grab, which the watchdog leaves out as the other
// screens' whole-page paints do.
void BM_PaintWholePage(benchmark::State& state)
{
    application();
    Screen screen;
    bench::FlowWatch watch(state);
    for (auto _ : state)
        screen.paint();
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
