/*
 * Turns closes into returns and reduces series to single risk figures. The volatility, value at
 * risk and Sharpe ratio work on returns, while maxDrawdown reads the values themselves. A series
 * too short for a measure gives 0 or an empty vector, not an error.
 */
#include "quant/QuantMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::QuantMath {
namespace {

double sum(std::span<const double> values)
{
    double total = 0;
    for (double value : values)
        total += value;
    return total;
}

} // namespace

std::vector<double> dailyReturns(std::span<const double> closes)
{
    std::vector<double> returns;
    // Leaving here also keeps size() - 1 below from wrapping around for an empty series.
    if (closes.size() < 2)
        return returns;
    returns.reserve(closes.size() - 1);
    for (std::size_t i = 1; i < closes.size(); ++i)
        returns.push_back(closes[i - 1] == 0 ? 0.0 : closes[i] / closes[i - 1] - 1);
    return returns;
}

double annualizedVolatility(std::span<const double> returns)
{
    const std::size_t n = returns.size();
    if (n < 2)
        return 0;
    const double mean = sum(returns) / static_cast<double>(n);
    double squares = 0;
    for (double r : returns)
        squares += (r - mean) * (r - mean);
    const double variance = squares / static_cast<double>(n - 1);
    return std::sqrt(variance) * sqrtTradingDays;
}

double historicalVaR(std::span<const double> returns, double confidence)
{
    const std::size_t n = returns.size();
    if (n == 0)
        return 0;
    std::vector<double> sorted(returns.begin(), returns.end());
    std::stable_sort(sorted.begin(), sorted.end());
    // With 100 returns and confidence 0.95 the position is 5, the sixth smallest return.
    const double position = std::trunc((1 - confidence) * static_cast<double>(n));
    const double last = static_cast<double>(n - 1);
    // A confidence of 0 gives position n, one past the end, so the clamp pulls it back to n - 1;
    // NaN must be replaced before the cast to an integer.
    const auto index = static_cast<std::size_t>(std::clamp(std::isnan(position) ? 0.0 : position, 0.0, last));
    const double q = sorted[index];
    // A zero quantile is a loss of +0, never -0.
    return q < 0 ? -q : 0.0;
}

double sharpe(std::span<const double> returns)
{
    const double vol = annualizedVolatility(returns);
    if (vol <= 0 || returns.empty())
        return 0;
    return (sum(returns) / static_cast<double>(returns.size())) * 252 / vol;
}

double maxDrawdown(std::span<const double> values)
{
    double peak = -std::numeric_limits<double>::infinity();
    double drawdown = 0;
    for (double v : values) {
        peak = std::max(peak, v);
        // The ratio means a fall only against a positive peak; 100, 120, 90 gives 1 - 90 / 120 =
        // 0.25.
        if (peak > 0)
            drawdown = std::max(drawdown, 1 - v / peak);
    }
    return drawdown;
}

} // namespace vantrel::QuantMath
