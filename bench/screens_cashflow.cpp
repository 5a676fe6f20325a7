// The cash-flow audit screen over the fake market on loopback with a full pool of 20 codes: the
// screening table's lines (filtered, sorted and formatted again at every rebuild), a change of the
// selection or the order (the table and the two selected-company cards redrawn) and a new report (the
// whole report block rebuilt).
#include "data/CurlTransport.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/CashFlowAuditModel.h"
#include "models/L10nStrings.h"
#include "screens/cashflow/CashFlowAuditPresentation.h"
#include "screens/cashflow/CashFlowAuditView.h"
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
    static char name[] = "bench_screens_cashflow";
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
        std::vector<std::string> pool;
        for (int i = 0; i < 20; ++i)
            pool.push_back(std::to_string(600000 + 3 * i) + ".SH");
        app->setCashFlowPool(pool);
        view = std::make_unique<CashFlowAuditView>(*app, app->cashFlowAudit());
        view->resize(1280, 2900);
        view->show();
        executor->runUntil([this] { return !model().isLoading(); }, std::chrono::seconds(60));
        QApplication::processEvents();
    }

    CashFlowAuditModel& model() const { return app->cashFlowAudit(); }

    fakemarket::FakeMarket market{{.apiKey = "bench-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    std::unique_ptr<AppViewModel> app;
    std::unique_ptr<CashFlowAuditView> view;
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
    for (auto _ : state) {
        screen.model().setSelectedCode(loaded[next++ % loaded.size()]->thscode);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SelectAnotherCompany)->Unit(benchmark::kMillisecond);

// A new disclosure cut-off: the re-analysis of the held statements and the whole block rebuilt.
void BM_ReanalyseAndRebuild(benchmark::State& state)
{
    application();
    Screen screen;
    for (auto _ : state) {
        screen.model().reanalyze();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReanalyseAndRebuild)->Unit(benchmark::kMillisecond);

// The paint of the whole page, nothing changed.
void BM_PaintWholePage(benchmark::State& state)
{
    application();
    Screen screen;
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.view->grab());
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
