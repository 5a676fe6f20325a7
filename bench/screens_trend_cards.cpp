// The stock research card of the market trend screen over the fake provider: a research from the
// click to the painted card (the quant tools run on the main thread), the card's work on a publish
// of the model that changes nothing it shows (the market refresh publishes many), and the
// presentation of a research alone.
#include "models/AppViewModel.h"
#include "models/MarketTrendModel.h"
#include "models/SettingsStore.h"
#include "screens/trend/StockResearchCard.h"
#include "screens/trend/StockResearchPresentation.h"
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
    static char name[] = "bench_screens_trend_cards";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// About 400 calendar days of trading: 275 bars.
std::vector<PriceBar> bars()
{
    std::vector<PriceBar> result;
    for (int i = 0; i < 275; ++i) {
        PriceBar bar;
        bar.date_ms = 1'704'038'400'000 + i * 86'400'000LL;
        bar.close_price = 20 + 0.05 * i + 1.5 * std::sin(i * 0.7);
        result.push_back(bar);
    }
    return result;
}

struct Card {
    Card()
    {
        provider->script.tradingDays.answer({});
        provider->script.historical.answer(bars());
        provider->script.searchTickers.answer({{.thscode = "600519.SH", .name = "贵州茅台"}});
        card.resize(1100, 760);
        card.show();
        model().setStockSymbol("600519");
    }

    MarketTrendModel& model() { return app.marketTrend(); }

    void research()
    {
        model().researchStock();
        executor->runUntil([this] { return !model().isLoadingStock(); });
    }

    void paint()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(card.grab());
    }

    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::FakeDataProvider> provider = std::make_shared<testing::FakeDataProvider>();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    AppViewModel app{SettingsStore(temporary.path()), provider, executor};
    StockResearchCard card{app, app.marketTrend()};
};

void BM_ResearchToPaintedCard(benchmark::State& state)
{
    application();
    Card card;
    for (auto _ : state) {
        card.research();
        card.paint();
    }
}
BENCHMARK(BM_ResearchToPaintedCard)->Unit(benchmark::kMillisecond);

void BM_PublishThatChangesNothingShown(benchmark::State& state)
{
    application();
    Card card;
    card.research();
    card.paint();
    for (auto _ : state)
        card.model().setStockSymbol("600519");
}
BENCHMARK(BM_PublishThatChangesNothingShown)->Unit(benchmark::kMicrosecond);

void BM_ResearchPresentation(benchmark::State& state)
{
    application();
    Card card;
    card.research();
    const auto research = StockResearchPresentation::ResearchInputs::of(card.model());
    const auto report = card.model().stockPromptText();
    for (auto _ : state)
        benchmark::DoNotOptimize(StockResearchPresentation::results(research, report, L10nStrings::zh()));
}
BENCHMARK(BM_ResearchPresentation)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantrel
