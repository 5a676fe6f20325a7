#pragma once

#include <span>
#include <vector>

namespace vantrel {

// Return statistics shared by the quant tools and the market-wide analytics. Sums run in index order.
namespace QuantMath {

// √252, the trading days of one year.
inline constexpr double sqrtTradingDays = 15.874507866387544;

// closes[i] / closes[i - 1] - 1 for each i ≥ 1, and exactly 0 after a zero close.
std::vector<double> dailyReturns(std::span<const double> closes);

// Sample standard deviation times √252; 0 for fewer than two returns.
double annualizedVolatility(std::span<const double> returns);

// The loss at the (1 - confidence) quantile of the returns, as a number ≥ 0.
double historicalVaR(std::span<const double> returns, double confidence);

// Mean return times 252 over the annualised volatility; 0 when that volatility is 0.
double sharpe(std::span<const double> returns);

// The largest fall of the values from an earlier peak, as a fraction 1 - value / peak (0 when none).
double maxDrawdown(std::span<const double> values);

} // namespace QuantMath
} // namespace vantrel
