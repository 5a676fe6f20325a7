/*
 * Predicts the next day's return of one stock with boosted regression trees trained on its own
 * past. Each usable day becomes a feature row paired with the return that follows it; the earlier
 * 80 % of the rows train the model and the later ones only measure how often it gets the direction
 * right. The same trained model then predicts from the last day, whose outcome is not yet known.
 */
#include "quant/GBDTForecaster.h"

#include "quant/CloseCheck.h"
#include "quant/GBDT.h"
#include "quant/PriceFeatures.h"
#include "quant/QuantError.h"
#include "quant/QuantMath.h"
#include "quant/QuantText.h"

#include <algorithm>

namespace vantrel {
namespace GBDTForecaster {
namespace {

constexpr int minimumCloses = 90;
constexpr std::size_t firstSampleDay = 20;

bool sameSign(double a, double b)
{
    // Zero counts as positive, matching the direction label in run, where only a prediction below
    // 0 is bearish.
    return (a >= 0 && b >= 0) || (a < 0 && b < 0);
}

} // namespace

// Requires t >= 4 for the lagged returns; at t = 4 the fifth lag does not exist and becomes 0. It
// reads no return later than returns[t - 1], so the row can also be built for the last day. The
// order of the values must match featureNames, which run pairs with the importances by index.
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
    // Stops before the last day because its target, the return to the next close, does not exist.
    for (std::size_t t = firstSampleDay; t + 1 < n; ++t) {
        const auto row = featureRow(closes, returns, t);
        rows.emplace_back(row.begin(), row.end());
        targets.push_back(returns[t]);
    }
    const std::size_t m = rows.size();
    // The split follows time, so no validation day precedes a training day. With 90 closes there
    // are 69 samples: 55 train and 14 validate.
    const auto train = static_cast<std::size_t>(static_cast<double>(m) * 0.8);
    const std::size_t validation = m - train;
    if (train < 30 || validation < 10)
        throw QuantError::tooShort(minimumCloses);

    // Zero trees or zero depth are accepted: without splits the model predicts about the mean
    // training return, and all importances are 0.
    GBDT model(trees, depth, 0.1, 5);
    const std::vector<std::vector<double>> trainRows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(train));
    model.fit(trainRows, std::span(targets).first(train));

    std::size_t hits = 0;
    for (std::size_t s = train; s < m; ++s)
        if (sameSign(model.predict(rows[s]), targets[s]))
            ++hits;

    Forecast forecast;
    // The model is not refitted on the validation rows, so the reported hit rate describes the
    // very model that makes this forecast.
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

} // namespace GBDTForecaster

std::string Forecast::promptText() const
{
    using QuantText::fractionPercent;
    // Sorts a copy, leaving the member in feature order; equal importances keep that order.
    auto ranked = featureImportance;
    std::stable_sort(ranked.begin(), ranked.end(), [](const FeatureImportance& a, const FeatureImportance& b) {
        return a.importance > b.importance;
    });
    std::string top;
    for (std::size_t i = 0; i < std::min<std::size_t>(ranked.size(), 4); ++i) {
        if (i > 0)
            top += "、";
        top += ranked[i].name + " " + fractionPercent(ranked[i].importance);
    }
    return "【梯度提升树预测 · " + sourceName + " · " + symbol + " · " + std::to_string(trees) + " 棵/深度 " +
        std::to_string(depth) + "】\n" + "次日方向 " + direction + "(预测收益 " + fractionPercent(predictedReturn) +
        ")\n" + "验证集方向命中率 " + fractionPercent(validationHitRate) + "(训练 " + std::to_string(trainSamples) +
        " / 验证 " + std::to_string(validationSamples) + " 样本,按时间序切分)\n" + "特征重要性(前四): " + top;
}

} // namespace vantrel
