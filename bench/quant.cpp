// The quant tools on one stock's daily closes, as the stock research runs them.
// bench/sklearn_ratio.py runs the boosting benchmarks beside scikit-learn on the same matrix.

#include "quant/Backtester.h"
#include "quant/FactorMiner.h"
#include "quant/GBDT.h"
#include "quant/GBDTForecaster.h"
#include "quant/QuantMath.h"
#include "quant/RiskAnalyzer.h"

#include "quant/QuantFixtures.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantrel;

void BM_GBDTForecasterRun(benchmark::State& state)
{
    const auto closes = testing::wavyCloses(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(GBDTForecaster::run(closes, 120, 3));
}
BENCHMARK(BM_GBDTForecasterRun)->Arg(400)->Unit(benchmark::kMillisecond);

// The forecaster's training and prediction alone: fit 120 trees of depth 3 on the first 80 % of the
// rows of 400 closes, predict the other 20 % and the last day.
void BM_GBDTFitPredict(benchmark::State& state)
{
    const auto closes = testing::wavyCloses(400);
    const auto returns = QuantMath::dailyReturns(closes);
    std::vector<std::vector<double>> rows;
    std::vector<double> targets;
    for (std::size_t t = 20; t + 1 < closes.size(); ++t) {
        const auto row = GBDTForecaster::featureRow(closes, returns, t);
        rows.emplace_back(row.begin(), row.end());
        targets.push_back(returns[t]);
    }
    const auto last = GBDTForecaster::featureRow(closes, returns, closes.size() - 1);
    rows.emplace_back(last.begin(), last.end());
    const auto train = static_cast<std::size_t>(static_cast<double>(targets.size()) * 0.8);
    const std::vector<std::vector<double>> trainRows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(train));
    const std::span<const double> trainTargets(targets.data(), train);
    for (auto _ : state) {
        GBDT model(120, 3, 0.1, 5);
        model.fit(trainRows, trainTargets);
        double sum = 0;
        for (std::size_t i = train; i < rows.size(); ++i)
            sum += model.predict(rows[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["train_rows"] = static_cast<double>(train);
    state.counters["predict_rows"] = static_cast<double>(rows.size() - train);
}
BENCHMARK(BM_GBDTFitPredict)->Unit(benchmark::kMillisecond);

void BM_FactorMinerRun(benchmark::State& state)
{
    const auto closes = testing::wavyCloses(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FactorMiner::run(closes));
}
BENCHMARK(BM_FactorMinerRun)->Arg(500)->Unit(benchmark::kMicrosecond);

// The stock research's four tools one after another.
void BM_StockResearchTools(benchmark::State& state)
{
    const auto closes = testing::wavyCloses(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(RiskAnalyzer::run(closes));
        benchmark::DoNotOptimize(Backtester::run(closes, 5, 20));
        benchmark::DoNotOptimize(GBDTForecaster::run(closes, 120, 3));
        benchmark::DoNotOptimize(FactorMiner::run(closes));
    }
}
BENCHMARK(BM_StockResearchTools)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
