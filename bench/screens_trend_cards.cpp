// The stock research card of the market trend screen over the fake provider: a research from the
// click to the painted card (the quant tools run on the main thread), the card's work on a publish
// of the model that changes nothing it shows (the market refresh publishes many), and the
// presentation of a research alone.
#include "ScreenBench.h"
#include "models/MarketTrendModel.h"
#include "screens/trend/StockResearchCard.h"
#include "screens/trend/StockResearchPresentation.h"

#include <cmath>

namespace vantrel {
namespace {

using bench::application;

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

struct Card : bench::ProvidedApp {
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
        bench::act([this] { model().researchStock(); });
        executor->runUntil([this] { return !model().isLoadingStock(); });
    }

    void paint() { bench::paint(card); }

    StockResearchCard card{app, app.marketTrend()};
};

void BM_ResearchToPaintedCard(benchmark::State& state)
{
    application();
    Card card;
    bench::FlowWatch watch(state);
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
    bench::FlowWatch watch(state);
    for (auto _ : state)
        bench::act([&] { card.model().setStockSymbol("600519"); });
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
