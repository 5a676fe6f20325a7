// The research cache and the market-wide analyzers on fake-market data of realistic size. All of
// this runs on the main thread, so these times are pauses a user sees.

#include "data/JsonDecoder.h"
#include "data/ReferenceRecords.h"
#include "research/IndustryStrengthAnalyzer.h"
#include "research/MarketBreadth.h"
#include "research/MarketResearchStore.h"
#include "research/MarketTrendAnalyzer.h"
#include "support/TemporaryDirectory.h"

#include "fake-market/Generation.h"
#include "fake-market/MarketUniverse.h"

#include <benchmark/benchmark.h>

namespace vantrel {
namespace {

using fakemarket::MarketUniverse;

// Built on first use and then shared by the helpers below. The arguments are fixed, so the date of
// the run does not move the market's day.
const MarketUniverse& universe()
{
    static const MarketUniverse market(20240614, fakemarket::daySerial({2024, 6, 14}));
    return market;
}

// Writes the "item" array out as text and decodes it again with the application's own decoder, so
// the benchmarks work on records made the way real answers are. at() throws if the payload has no
// "item".
template <class T>
std::vector<T> itemsOf(const nlohmann::json& payload)
{
    return json::decodeDocument<std::vector<T>>(payload.at("item").dump());
}

// `count` series of the industry and concept indices, each with its last `barCount` daily bars;
// beyond the catalog the series repeat under new codes.
std::vector<SectorSeries> sectorSeries(std::size_t count, std::size_t barCount)
{
    const auto& market = universe();
    auto catalog = itemsOf<IndexCatalogItem>(market.indexCatalog("industry"));
    const auto concepts = itemsOf<IndexCatalogItem>(market.indexCatalog("cn_concept"));
    catalog.insert(catalog.end(), concepts.begin(), concepts.end());
    const std::int64_t endMs = fakemarket::shanghaiMidnightMs(market.latestTradingDay());
    // 500 calendar days hold about 357 weekdays, more than the 300 bars the callers ask for. The
    // 64-bit factor is needed because the product is 43,200,000,000.
    const std::int64_t startMs = endMs - std::int64_t{500} * 86'400'000;
    std::vector<SectorSeries> series;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& item = catalog[i % catalog.size()];
        auto bars = itemsOf<PriceBar>(market.indexHistorical(item.thscode, startMs, endMs));
        // Drops the oldest bars from the front: of 340 bars with barCount 300, the first 40 go.
        // The min() keeps a shorter series whole and the iterator inside the vector.
        bars.erase(bars.begin(), bars.end() - static_cast<std::ptrdiff_t>(std::min(bars.size(), barCount)));
        // With a catalog of 350, item 349 is still round 0 and keeps its code, while item 350 is
        // round 1 and repeats the first code with "-1" added. The catalog must not be empty, as
        // its size is the divisor.
        const auto round = i / catalog.size();
        series.push_back(
            {round == 0 ? item.thscode : item.thscode + "-" + std::to_string(round), item.name, std::move(bars)});
    }
    return series;
}

// The full-market snapshot, padded by repetition to `count` quotes.
std::vector<PriceSnapshotItem> snapshot(std::size_t count)
{
    // Decoded once and kept for later calls. Padding starts again from the first quote, so codes
    // occur more than once when `count` exceeds the quotes available.
    static const auto quotes = itemsOf<PriceSnapshotItem>(universe().fullMarketSlice(0, 6000));
    std::vector<PriceSnapshotItem> items;
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(quotes[i % quotes.size()]);
    return items;
}

// Months are given 28 days, so each label is a real date: n = 249 gives month 9 and day 26,
// "2023-09-26". Labels stay valid and distinct up to n = 335.
std::string dayLabel(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "2023-%02d-%02d", 1 + n / 28, 1 + n % 28);
    return text;
}

void loadSeries(benchmark::State& state)
{
    // Declared before the store, so the folder is destroyed after it.
    testing::TemporaryDirectory folder;
    MarketResearchStore store(folder.path() / "research");
    store.saveSeries(sectorSeries(400, 300), "industry");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.loadSeries("industry"));
    state.counters["file_MB"] = static_cast<double>(store.diskUsage()) / 1e6;
}
BENCHMARK(loadSeries)->Name("MarketResearchStore/loadSeries/400x300")->Unit(benchmark::kMillisecond);

void saveSeries(benchmark::State& state)
{
    testing::TemporaryDirectory folder;
    MarketResearchStore store(folder.path() / "research");
    const auto series = sectorSeries(400, 300);
    for (auto _ : state)
        store.saveSeries(series, "industry");
}
// Real time is used because waiting for the disk does not show up in CPU time.
BENCHMARK(saveSeries)->Name("MarketResearchStore/saveSeries/400x300")->Unit(benchmark::kMillisecond)->UseRealTime();

void appendBreadth(benchmark::State& state)
{
    testing::TemporaryDirectory folder;
    MarketResearchStore store(folder.path() / "research");
    const auto items = snapshot(5500);
    // Fills the history under 250 different days before timing starts, so each timed append works
    // on a store of full length.
    for (int n = 0; n < 250; ++n)
        store.appendBreadth(MarketBreadth::compute(dayLabel(n), items));
    // Computed outside the loop, which leaves only the append in the timing.
    const auto latest = MarketBreadth::compute(dayLabel(249), items);
    for (auto _ : state)
        store.appendBreadth(latest); // replaces the newest day: the history stays 250 long
    state.counters["file_MB"] = static_cast<double>(store.diskUsage()) / 1e6;
}
BENCHMARK(appendBreadth)->Name("MarketResearchStore/appendBreadth/250")->Unit(benchmark::kMillisecond)->UseRealTime();

void saveAndLoadSnapshot(benchmark::State& state)
{
    testing::TemporaryDirectory folder;
    MarketResearchStore store(folder.path() / "research");
    const auto items = snapshot(5500);
    for (auto _ : state) {
        // The save comes first, so the load has a snapshot to read from the first iteration on;
        // the time covers both.
        store.saveSnapshot("2024-06-14", items);
        benchmark::DoNotOptimize(store.loadSnapshot());
    }
}
BENCHMARK(saveAndLoadSnapshot)
    ->Name("MarketResearchStore/snapshot/save+load/5500")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void breadthCompute(benchmark::State& state)
{
    const auto items = snapshot(5500);
    for (auto _ : state)
        benchmark::DoNotOptimize(MarketBreadth::compute("2024-06-14", items));
}
BENCHMARK(breadthCompute)->Name("MarketBreadth/compute/5500")->Unit(benchmark::kMicrosecond);

void marketTrend(benchmark::State& state)
{
    const auto sectors = sectorSeries(500, 300);
    // The first six sector series double as the market indices, so at least six must have been
    // built.
    const std::vector<SectorSeries> indices(sectors.begin(), sectors.begin() + 6);
    const auto breadth = MarketBreadth::compute("2024-06-14", snapshot(5500));
    // Read once, so all iterations analyse at the same moment.
    const auto now = std::chrono::system_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(MarketTrendAnalyzer::run(now, breadth, {breadth}, indices, sectors, "industry"));
}
BENCHMARK(marketTrend)->Name("MarketTrendAnalyzer/run/500")->Unit(benchmark::kMicrosecond);

void industryStrength(benchmark::State& state)
{
    const auto sectors = sectorSeries(500, 300);
    // A copy of the first series becomes the benchmark; the original stays among the sectors and
    // is analysed with them.
    const auto benchmarkSeries = sectors.front();
    const auto now = std::chrono::system_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(IndustryStrengthAnalyzer::run(now, benchmarkSeries, sectors));
}
BENCHMARK(industryStrength)->Name("IndustryStrengthAnalyzer/run/500")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantrel
