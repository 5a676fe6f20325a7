// The heat radar screen over the fake market on loopback: the first show up to the painted page, the
// update after a selection (rows, radar and rank-history card refreshed in place) and a full rebuild
// of the report's cards.
#include "ScreenBench.h"
#include "models/HeatRadarModel.h"
#include "screens/heatradar/HeatRadarView.h"

namespace vantrel {
namespace {

using bench::application;

struct Screen : bench::ServedApp, bench::ScreenBench<HeatRadarView> {
    Screen() : ScreenBench(*executor, [this] { return model().isLoading() || model().isLoadingTrend(); })
    {
        open(std::make_unique<HeatRadarView>(*app, model()), {1240, 2600});
    }

    HeatRadarModel& model() const { return app->heatRadar(); }
};

// From showing the screen to the painted page: the three lists over loopback, the analysis, the cards
// and one full paint.
void BM_FirstShowToPaintedPage(benchmark::State& state)
{
    bench::firstShowToPaintedPage<Screen>(state);
}
BENCHMARK(BM_FirstShowToPaintedPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// A click on another stock: the selection published, every row and the radar re-marked, the history
// card switched to its busy state, laid out (no paint, no history request awaited).
void BM_SelectionUpdate(benchmark::State& state)
{
    application();
    Screen screen;
    screen.ready();
    const auto points = screen.model().report()->points;
    std::size_t next = 0;
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        bench::act([&] { screen.model().select(points[next++ % points.size()].thscode); });
        QApplication::processEvents();
        watch.pause();
        screen.settle();
        watch.resume();
    }
}
BENCHMARK(BM_SelectionUpdate)->Unit(benchmark::kMicrosecond);

// A publish that changes what every card shows (here the language): the report's cards rebuilt and
// laid out, without the paint.
void BM_RebuildAfterPublish(benchmark::State& state)
{
    bench::languageSwitch<Screen>(state, false);
}
BENCHMARK(BM_RebuildAfterPublish)->Unit(benchmark::kMillisecond);

// Only the paint of the whole page, 1240 × 2600, nothing changed.
void BM_PaintWholePage(benchmark::State& state)
{
    bench::paintWholePage<Screen>(state);
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
