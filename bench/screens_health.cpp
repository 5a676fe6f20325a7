// The financial health screen over the fake market on loopback: the first show up to the painted page,
// the full rebuild after a publish, and the update on every step of the hovered period (the chart's
// pointer moves and the arrow keys write it, so it must stay cheap).
#include "data/CurlTransport.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/FinancialHealthModel.h"
#include "screens/health/FinancialHealthView.h"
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
    static char name[] = "bench_screens_health";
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
        app->financialHealth().setQuery("宁德时代");
        view = std::make_unique<FinancialHealthView>(*app, app->financialHealth());
        view->resize(1180, 2300);
    }

    void settle()
    {
        executor->runUntil([this] { return !app->financialHealth().isLoading(); }, std::chrono::seconds(30));
    }

    void paint()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
    }

    void shown()
    {
        view->show();
        settle();
        paint();
    }

    fakemarket::FakeMarket market{{.apiKey = "bench-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    std::unique_ptr<AppViewModel> app;
    std::unique_ptr<FinancialHealthView> view;
};

// Search, the three statement lists and the indicators over loopback, the analysis, the page and one paint.
void BM_FirstShowToPaintedPage(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen;
        state.ResumeTiming();
        screen.shown();
    }
}
BENCHMARK(BM_FirstShowToPaintedPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// A publish that changes what every card shows (the language): all cards rebuilt and laid out.
void BM_RebuildAfterPublish(benchmark::State& state)
{
    application();
    Screen screen;
    screen.shown();
    AppSettings settings = screen.app->settings();
    for (auto _ : state) {
        settings.language = settings.language == AppLanguage::zh ? AppLanguage::en : AppLanguage::zh;
        screen.app->setSettings(settings);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RebuildAfterPublish)->Unit(benchmark::kMillisecond);

// One step of the hovered period: the model publishes and the screen updates the chart, the read-out
// and the period table in place; with `painted`, the repaint of the page that follows as well.
void hoverSteps(benchmark::State& state, bool painted)
{
    application();
    Screen screen;
    screen.shown();
    auto& model = screen.app->financialHealth();
    const auto& periods = model.report()->periods;
    std::size_t index = 0;
    for (auto _ : state) {
        model.setHoveredPeriodID(periods[index++ % periods.size()].periodEndMs);
        if (painted)
            QApplication::processEvents();
    }
    QApplication::processEvents();
}

void BM_HoverStep(benchmark::State& state) { hoverSteps(state, false); }
BENCHMARK(BM_HoverStep)->Unit(benchmark::kMicrosecond);

void BM_HoverStepPainted(benchmark::State& state) { hoverSteps(state, true); }
BENCHMARK(BM_HoverStepPainted)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantrel
