// The industry strength screen over a research cache of 90 industries: the first show (the cache read,
// the analysis and every card), the redraw after a click on an industry line (selection marks and the
// evidence card's spinner, no rebuild) and the rebuild after a publish (here the language).
#include "models/AppViewModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/SettingsStore.h"
#include "research/MarketResearchStore.h"
#include "screens/industry/IndustryMatrixView.h"
#include "screens/industry/IndustryRowView.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cmath>

namespace vantrel {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_screens_industry";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

std::vector<PriceBar> bars(int seed, double drift)
{
    std::vector<PriceBar> result;
    double close = 100;
    for (int i = 0; i < 300; ++i) {
        close *= 1 + drift + 0.01 * std::sin(i * 0.7 + seed);
        PriceBar bar;
        bar.date_ms = 1'700'000'000'000 + std::int64_t{i} * 86'400'000;
        bar.close_price = close;
        bar.turnover = 1e9 * (1 + 0.3 * std::cos(i * 0.3 + seed));
        result.push_back(bar);
    }
    return result;
}

struct Screen {
    Screen()
    {
        std::vector<SectorSeries> industries;
        for (int i = 0; i < 90; ++i)
            industries.push_back({"8811" + std::to_string(10 + i) + ".TI", "行业" + std::to_string(i), bars(i, 0.0004 * (i % 7 - 3))});
        app.researchStore()->saveSeries(industries, std::string(MarketResearchStore::industryTag));
        app.researchStore()->saveSeries({{"000300.SH", "沪深300", bars(99, 0.0002)}},
                                        std::string(MarketResearchStore::indicesTag));
        provider->script.indexConstituents.hold(); // a selection stays loading: only the screen's work is measured
    }

    ~Screen() { provider->script.indexConstituents.release(); }

    void paint()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
    }

    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::FakeDataProvider> provider = std::make_shared<testing::FakeDataProvider>();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    AppViewModel app{SettingsStore(temporary.path()), provider, executor};
    std::unique_ptr<IndustryMatrixView> view;
};

void BM_FirstShowToPaintedDashboard(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen;
        screen.view = std::make_unique<IndustryMatrixView>(screen.app, screen.app.industryMatrix());
        screen.view->resize(1240, 2600);
        state.ResumeTiming();
        screen.view->show();
        screen.paint();
    }
}
BENCHMARK(BM_FirstShowToPaintedDashboard)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SelectionClickToPaint(benchmark::State& state)
{
    application();
    Screen screen;
    screen.view = std::make_unique<IndustryMatrixView>(screen.app, screen.app.industryMatrix());
    screen.view->resize(1240, 2600);
    screen.view->show();
    screen.paint();
    const auto& rows = screen.view->industryRows();
    std::size_t next = 0;
    for (auto _ : state) {
        rows[next++ % rows.size()]->click();
        screen.paint();
    }
}
BENCHMARK(BM_SelectionClickToPaint)->Unit(benchmark::kMillisecond);

void BM_RebuildAfterPublish(benchmark::State& state)
{
    application();
    Screen screen;
    screen.view = std::make_unique<IndustryMatrixView>(screen.app, screen.app.industryMatrix());
    screen.view->resize(1240, 2600);
    screen.view->show();
    screen.paint();
    AppSettings settings = screen.app.settings();
    for (auto _ : state) {
        settings.language = settings.language == AppLanguage::zh ? AppLanguage::en : AppLanguage::zh;
        screen.app.setSettings(settings);
        screen.paint();
    }
}
BENCHMARK(BM_RebuildAfterPublish)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

// Only the paint of the whole page, 1240 × 2600, nothing changed: what the two redraws above include.
void BM_PaintWholePage(benchmark::State& state)
{
    application();
    Screen screen;
    screen.view = std::make_unique<IndustryMatrixView>(screen.app, screen.app.industryMatrix());
    screen.view->resize(1240, 2600);
    screen.view->show();
    screen.paint();
    for (auto _ : state)
        screen.paint();
}
BENCHMARK(BM_PaintWholePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
