// The financial health screen over the fake market on loopback: the first show up to the painted page,
// the full rebuild after a publish, and the update on every step of the hovered period (the chart's
// pointer moves and the arrow keys write it, so it must stay cheap).
#include "ScreenBench.h"
#include "models/FinancialHealthModel.h"
#include "screens/health/FinancialHealthView.h"

namespace vantrel {
namespace {

using bench::application;

struct Screen : bench::ServedApp, bench::ScreenBench<FinancialHealthView> {
    Screen() : ScreenBench(*executor, [this] { return model().isLoading(); })
    {
        model().setQuery("宁德时代");
        open(std::make_unique<FinancialHealthView>(*app, model()), {1180, 2300});
    }

    FinancialHealthModel& model() const { return app->financialHealth(); }
};

// Search, the three statement lists and the indicators over loopback, the analysis, the page and one paint.
void BM_FirstShowToPaintedPage(benchmark::State& state)
{
    bench::firstShowToPaintedPage<Screen>(state);
}
BENCHMARK(BM_FirstShowToPaintedPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// A publish that changes what every card shows (the language): all cards rebuilt and laid out.
void BM_RebuildAfterPublish(benchmark::State& state)
{
    bench::languageSwitch<Screen>(state, false);
}
BENCHMARK(BM_RebuildAfterPublish)->Unit(benchmark::kMillisecond);

// One step of the hovered period: the model publishes and the screen updates the chart, the read-out
// and the period table in place; with `painted`, the repaint of the page that follows as well.
void hoverSteps(benchmark::State& state, bool painted)
{
    application();
    Screen screen;
    screen.ready();
    auto& model = screen.model();
    const auto& periods = model.report()->periods;
    std::size_t index = 0;
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        bench::act([&] { model.setHoveredPeriodID(periods[index++ % periods.size()].periodEndMs); });
        if (painted)
            QApplication::processEvents();
    }
    QApplication::processEvents();
}

void BM_HoverStep(benchmark::State& state)
{
    hoverSteps(state, false);
}
BENCHMARK(BM_HoverStep)->Unit(benchmark::kMicrosecond);

void BM_HoverStepPainted(benchmark::State& state)
{
    hoverSteps(state, true);
}
BENCHMARK(BM_HoverStepPainted)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantrel
