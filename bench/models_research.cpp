// The research module work: rebuilding the market trend report from the cache of the concept scope
// (read and analysed on a worker, published on the main thread), and one stock research over 400
// closes.

#include "MainThreadWatchdog.h"
#include "data/ShanghaiDate.h"
#include "models/MarketTrendModel.h"

#include "models/ModelTesting.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace vantrel;

constexpr int sectorCount = 400;
constexpr int barsPerSeries = 300;
constexpr int snapshotRows = 5'500;
constexpr int historyDays = 250;
constexpr std::int64_t firstDay = 19'000; // days since the epoch

double cents(double value)
{
    return std::round(value * 100) / 100;
}

// Index points and amounts as the API gives them: prices in cents, volumes and turnovers whole.
std::vector<PriceBar> wavyBars(int seed)
{
    std::vector<PriceBar> bars;
    for (int i = 0; i < barsPerSeries; ++i) {
        const double x = static_cast<double>(i);
        const double close = 1000 + 100 * std::sin(0.05 * x + seed) + 0.2 * x;
        bars.push_back({.date_ms = (firstDay + i) * testing::dayMs,
                        .open_price = cents(close * 0.998),
                        .high_price = cents(close * 1.012),
                        .low_price = cents(close * 0.987),
                        .close_price = cents(close),
                        .volume = std::round(4e8 + 1e8 * std::cos(0.07 * x + seed)),
                        .turnover = std::round(5e9 * (1.5 + std::cos(0.11 * x + seed)))});
    }
    return bars;
}

std::vector<PriceSnapshotItem> fullMarket()
{
    std::vector<PriceSnapshotItem> items;
    for (int i = 0; i < snapshotRows; ++i) {
        const std::string digits = std::to_string(i % 2 == 0 ? 600000 + i : 1 + i);
        const std::string code =
            std::string(6 - std::min<std::size_t>(6, digits.size()), '0') + digits + (i % 2 == 0 ? ".SH" : ".SZ");
        items.push_back(testing::snapshotItem(code, std::fmod(i * 0.37, 21.0) - 10.5, 1e6 * (i % 97 + 1)));
    }
    return items;
}

// A research cache as a year of daily refreshes of the concept scope leaves it.
struct ConceptCache {
    ConceptCache()
    {
        std::vector<SectorSeries> sectors;
        for (int i = 0; i < sectorCount; ++i)
            sectors.push_back({.thscode = "885" + std::to_string(100 + i) + ".TI",
                               .name = "概念" + std::to_string(i),
                               .bars = wavyBars(i)});
        world.store->saveSeries(sectors, "cn_concept");
        std::vector<SectorSeries> indices;
        for (int i = 0; i < 6; ++i)
            indices.push_back({.thscode = "00000" + std::to_string(i) + ".SH", .name = "指数", .bars = wavyBars(i)});
        world.store->saveSeries(indices, "indices");
        const auto items = fullMarket();
        world.store->saveSnapshot("2026-12-14", items);
        MarketBreadth breadth = MarketBreadth::compute("2026-12-14", items);
        for (int day = 0; day < historyDays; ++day) {
            breadth.date = ShanghaiDate::dayFormatter().format(
                testing::Instant(std::chrono::milliseconds((firstDay + day) * testing::dayMs)));
            world.store->appendBreadth(breadth);
        }
    }

    testing::ModelWorld world;
};

// From the call to the published report; the watchdog's longest turn is what the main thread spent.
void BM_MarketTrendLoadFromCacheConcepts(benchmark::State& state)
{
    static ConceptCache cache;
    cache.world.main = std::make_shared<bench::WatchedExecutor>();
    MarketTrendModel model(cache.world.services(), cache.world.store, std::make_shared<FileDownloader>());
    model.setSectorTag("cn_concept");
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        bench::act([&] { model.loadFromCache(); });
        cache.world.main->runUntil([&] { return !model.isReadingCache(); });
        benchmark::DoNotOptimize(model.report());
    }
    if (!model.report() || model.report()->sectors.size() != sectorCount ||
        model.report()->breadthHistory.size() != historyDays)
        state.SkipWithError("the cache did not load whole");
}
BENCHMARK(BM_MarketTrendLoadFromCacheConcepts)->Unit(benchmark::kMillisecond);

// From the click to the published results, the two requests answered at once by the fake provider.
void BM_MarketTrendStockResearch400Closes(benchmark::State& state)
{
    testing::ModelWorld world;
    auto bars = wavyBars(7);
    bars.insert(bars.end(), bars.begin(), bars.begin() + 100);
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i].date_ms = (firstDay + static_cast<std::int64_t>(i)) * testing::dayMs;
    world.data->script.historical.answer(bars);
    world.data->script.searchTickers.answer({{.thscode = "600519.SH",
                                              .ticker = std::nullopt,
                                              .name = "贵州茅台",
                                              .exchange = std::nullopt,
                                              .asset_type = std::nullopt,
                                              .currency = std::nullopt}});
    MarketTrendModel model(world.services(), world.store, std::make_shared<FileDownloader>());
    model.setStockSymbol("600519");
    for (auto _ : state) {
        model.researchStock();
        world.main->runUntil([&] { return !model.isLoadingStock(); });
    }
    if (!model.stockForecast() || !model.stockFactors() || model.stockBars().size() != 400)
        state.SkipWithError("the research did not run every tool");
}
BENCHMARK(BM_MarketTrendStockResearch400Closes)->Unit(benchmark::kMillisecond);

} // namespace
