#include "quant/GBDTForecaster.h"

#include "quant/CloseCheck.h"
#include "quant/GBDT.h"
#include "quant/PriceFeatures.h"
#include "quant/QuantError.h"
#include "quant/QuantMath.h"

namespace vantrel::GBDTForecaster {
namespace {

constexpr int minimumCloses = 90;
constexpr std::size_t firstSampleDay = 20;

bool sameSign(double a, double b) { return (a >= 0 && b >= 0) || (a < 0 && b < 0); }

} // namespace

std::array<double, 8> featureRow(std::span<const double> closes, std::span<const double> returns, std::size_t t)
{
    const double m20 = PriceFeatures::trailingMean(closes, t, 20);
    return {
        returns[t - 1],
        returns[t - 2],
        returns[t - 3],
        returns[t - 4],
        t < 5 ? 0.0 : returns[t - 5],
        m20 == 0 ? 0.0 : PriceFeatures::trailingMean(closes, t, 5) / m20 - 1,
        PriceFeatures::momentum(closes, t, 10),
        PriceFeatures::trailingVolatility(returns, t, 10) / QuantMath::sqrtTradingDays,
    };
}

Forecast run(std::span<const double> closes, int trees, int depth)
{
    if (trees < 0 || depth < 0)
        throw QuantError::invalidParameter("树的棵数和深度不能为负数");
    if (closes.size() < minimumCloses)
        throw QuantError::tooShort(minimumCloses);
    requireUsableCloses(closes);

    const std::size_t n = closes.size();
    const auto returns = QuantMath::dailyReturns(closes);
    std::vector<std::vector<double>> rows;
    std::vector<double> targets;
    rows.reserve(n - 21);
    targets.reserve(n - 21);
    for (std::size_t t = firstSampleDay; t + 1 < n; ++t) {
        const auto row = featureRow(closes, returns, t);
        rows.emplace_back(row.begin(), row.end());
        targets.push_back(returns[t]);
    }
    const std::size_t m = rows.size();
    const auto train = static_cast<std::size_t>(static_cast<double>(m) * 0.8);
    const std::size_t validation = m - train;
    if (train < 30 || validation < 10)
        throw QuantError::tooShort(minimumCloses);

    GBDT model(trees, depth, 0.1, 5);
    const std::vector<std::vector<double>> trainRows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(train));
    model.fit(trainRows, std::span(targets).first(train));

    std::size_t hits = 0;
    for (std::size_t s = train; s < m; ++s) {
        if (sameSign(model.predict(rows[s]), targets[s]))
            ++hits;
    }

    Forecast forecast;
    forecast.predictedReturn = model.predict(featureRow(closes, returns, n - 1));
    forecast.direction = forecast.predictedReturn < 0 ? "看跌" : "看涨";
    forecast.validationHitRate = static_cast<double>(hits) / static_cast<double>(validation);
    forecast.trainSamples = static_cast<int>(train);
    forecast.validationSamples = static_cast<int>(validation);
    forecast.trees = trees;
    forecast.depth = depth;
    const auto importance = model.featureImportance();
    for (std::size_t f = 0; f < featureNames.size(); ++f)
        forecast.featureImportance.push_back({featureNames[f], importance[f]});
    return forecast;
}

} // namespace vantrel::GBDTForecaster
