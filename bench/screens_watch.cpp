// The dragon-tiger watch screen over the fake market on loopback: the first show of a ten-day window
// up to the painted dashboard, and the update after a row tap (every card of the report rebuilt).
#include "data/CurlTransport.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/DragonTigerWatchModel.h"
#include "screens/watch/DragonTigerWatchView.h"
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
    static char name[] = "bench_screens_watch";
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
        app->setWatchDays(10);
        view = std::make_unique<DragonTigerWatchView>(*app, app->dragonTigerWatch());
        view->resize(1280, 2600);
    }

    void settle()
    {
        executor->runUntil([this] { return !app->dragonTigerWatch().isLoading(); }, std::chrono::seconds(30));
    }

    void paint()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
    }

    fakemarket::FakeMarket market{{.apiKey = "bench-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    std::unique_ptr<AppViewModel> app;
    std::unique_ptr<DragonTigerWatchView> view;
};

// From showing the screen to the painted dashboard: twenty-two list requests over loopback, one
// after another but the two boards of a day together, the analysis, the cards and one full paint.
void BM_FirstShowToPaintedDashboard(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen;
        state.ResumeTiming();
        screen.view->show();
        screen.settle();
        screen.paint();
    }
}
BENCHMARK(BM_FirstShowToPaintedDashboard)->Unit(benchmark::kMillisecond)->Iterations(5);

// A seat selected and cleared again: each of the two publishes rebuilds and lays out every card.
void BM_RebuildAfterSelection(benchmark::State& state)
{
    application();
    Screen screen;
    screen.view->show();
    screen.settle();
    screen.paint();
    auto& model = screen.app->dragonTigerWatch();
    const std::string seat = model.report()->players.front().name;
    for (auto _ : state) {
        model.setSelectedPlayer(model.selectedPlayer() ? std::nullopt : std::optional<std::string>(seat));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RebuildAfterSelection)->Unit(benchmark::kMillisecond);

// The same with the paint of the whole page, 1280 × 2600.
void BM_UpdateAfterSelection(benchmark::State& state)
{
    application();
    Screen screen;
    screen.view->show();
    screen.settle();
    screen.paint();
    auto& model = screen.app->dragonTigerWatch();
    const std::string seat = model.report()->players.front().name;
    for (auto _ : state) {
        model.setSelectedPlayer(model.selectedPlayer() ? std::nullopt : std::optional<std::string>(seat));
        screen.paint();
    }
}
BENCHMARK(BM_UpdateAfterSelection)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
