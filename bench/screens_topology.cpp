// The dragon-tiger topology screen over the fake market on loopback: the first show up to the painted
// page, a node selected on the canvas (the selection card and the canvas highlight redone) and a
// language switch (every card of the graph rebuilt).
#include "ScreenBench.h"
#include "models/DragonTigerTopologyModel.h"
#include "screens/topology/DragonTigerTopologyView.h"

namespace vantrel {
namespace {

using bench::application;

struct Screen : bench::ServedApp, bench::ScreenBench<DragonTigerTopologyView> {
    Screen() : ScreenBench(*executor, [this] { return model().isLoading(); })
    {
        open(std::make_unique<DragonTigerTopologyView>(*app, model()), {1240, 2600});
    }

    DragonTigerTopologyModel& model() const { return app->dragonTigerTopology(); }
};

// From showing the screen to the painted page: both boards over loopback, the graph, the cards and
// one full paint.
void BM_FirstShowToPaintedPage(benchmark::State& state)
{
    bench::firstShowToPaintedPage<Screen>(state);
}
BENCHMARK(BM_FirstShowToPaintedPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// Selecting the largest stock and clearing it again, each followed by a paint of the page.
void BM_SelectAndClearNode(benchmark::State& state)
{
    application();
    Screen screen;
    screen.ready();
    const std::string id = screen.model().graph()->nodesOf(FlowGraph::NodeKind::stock).front().id;
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        bench::act([&] { screen.model().setSelectedNodeID(id); });
        screen.paint();
        bench::act([&] { screen.model().setSelectedNodeID(std::nullopt); });
        screen.paint();
    }
}
BENCHMARK(BM_SelectAndClearNode)->Unit(benchmark::kMillisecond);

// A language switch: every card of the graph rebuilt, laid out and painted.
void BM_LanguageSwitch(benchmark::State& state)
{
    bench::languageSwitch<Screen>(state, true);
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
