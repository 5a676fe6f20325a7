#include "data/AShareSymbol.h"
#include "data/ConcurrentFetch.h"
#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <array>
#include <numeric>
#include <string>

namespace vantrel {
namespace {

// A spread of magnitudes as screens and reports meet them: ratios, prices, percents, amounts.
constexpr std::array<double, 8> sampleValues = {0.0123456, 0.5, 3.456, -12.345, 1234.5678, 56789.0, 1.2345678e7, -2.5e9};

template <std::string (*Format)(double)>
void formatSamples(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format(sampleValues[i++ % sampleValues.size()]));
    }
}

BENCHMARK(formatSamples<NumberFormat::number>)->Name("NumberFormat/number");
BENCHMARK(formatSamples<NumberFormat::percent>)->Name("NumberFormat/percent");
BENCHMARK(formatSamples<MoneyFormat::yuan>)->Name("MoneyFormat/yuan");

void normalizeAscii(benchmark::State& state)
{
    static constexpr std::array<const char*, 4> inputs = {" sz000001 ", "600519.ss", "SH600519", "300750"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AShareSymbol::normalize(inputs[i++ % inputs.size()]));
    }
}
BENCHMARK(normalizeAscii)->Name("AShareSymbol/normalize/ascii");

// About 10 KB of a watch-pool editor's text: Chinese notes with codes in several forms.
std::string poolText()
{
    const std::string line = "关注 600519、sz000001 与 300750.SZ，备注 12345678，另看 SH688981；";
    std::string text;
    while (text.size() < 10 * 1024)
        text += line;
    return text;
}

void codesInText(benchmark::State& state)
{
    const std::string text = poolText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AShareSymbol::codes(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(codesInText)->Name("AShareSymbol/codes/10KB")->Unit(benchmark::kMicrosecond);

// The cost the fan-out adds to each item: a trivial operation over many items, three in flight.
void concurrentFetchOverhead(benchmark::State& state)
{
    std::vector<int> items(static_cast<std::size_t>(state.range(0)));
    std::iota(items.begin(), items.end(), 0);
    int reported = 0;
    const auto progress = [&reported](int done, int) { reported = done; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ConcurrentFetch::map(items, 3, progress, [](int item, std::stop_token) { return item * 2; }));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(concurrentFetchOverhead)->Name("ConcurrentFetch/map/trivial")->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace vantrel
