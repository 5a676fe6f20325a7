#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <array>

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

} // namespace
} // namespace vantrel
