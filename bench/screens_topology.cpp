// The dragon-tiger topology screen over the fake market on loopback: the first show up to the painted
// page, a node selected on the canvas (the selection card and the canvas highlight redone) and a
// language switch (every card of the graph rebuilt).
#include "data/CurlTransport.h"
#include "data/TradingCalendar.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "screens/topology/DragonTigerTopologyView.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace vantrel {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_screens_topology";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct Screen {
    Screen()
    {
        market.start();
        temporary.write("deployment.json",
                        R"({"apiBaseURL": ")" + market.baseURL() + R"(", "defaultAPIKey": "bench-key"})");
        app = std::make_unique<AppViewModel>(temporary.path(), executor, std::make_shared<CurlTransport>());
        calendar = std::make_shared<TradingCalendar>(app->data(), executor);
        model = std::make_unique<DragonTigerTopologyModel>(ModuleModel::Services{app->data(), calendar, executor});
        view = std::make_unique<DragonTigerTopologyView>(*app, *model);
        view->resize(1240, 2600);
    }

    void settle() { executor->runUntil([this] { return !model->isLoading(); }, std::chrono::seconds(30)); }

    void paint()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
    }

    // Shown, loaded and painted once.
    void ready()
    {
        view->show();
        settle();
        paint();
    }

    fakemarket::FakeMarket market{{.apiKey = "bench-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    std::unique_ptr<AppViewModel> app;
    std::shared_ptr<TradingCalendar> calendar;
    std::unique_ptr<DragonTigerTopologyModel> model;
    std::unique_ptr<DragonTigerTopologyView> view;
};

// From showing the screen to the painted page: both boards over loopback, the graph, the cards and
// one full paint.
void BM_FirstShowToPaintedPage(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen;
        state.ResumeTiming();
        screen.ready();
    }
}
BENCHMARK(BM_FirstShowToPaintedPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// Selecting the largest stock and clearing it again, each followed by a paint of the page.
void BM_SelectAndClearNode(benchmark::State& state)
{
    application();
    Screen screen;
    screen.ready();
    const std::string id = screen.model->graph()->nodesOf(FlowGraph::NodeKind::stock).front().id;
    for (auto _ : state) {
        screen.model->setSelectedNodeID(id);
        screen.paint();
        screen.model->setSelectedNodeID(std::nullopt);
        screen.paint();
    }
}
BENCHMARK(BM_SelectAndClearNode)->Unit(benchmark::kMillisecond);

// A language switch: every card of the graph rebuilt, laid out and painted.
void BM_LanguageSwitch(benchmark::State& state)
{
    application();
    Screen screen;
    screen.ready();
    AppSettings settings = screen.app->settings();
    for (auto _ : state) {
        settings.language = settings.language == AppLanguage::zh ? AppLanguage::en : AppLanguage::zh;
        screen.app->setSettings(settings);
        screen.paint();
    }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
