#pragma once

#include <cstddef>
#include <span>

namespace vantrel {

// Trailing price measures of day t that the factor miner and the forecaster share; each uses closes
// up to day t only, and returns[k] is the return from day k to day k + 1.
namespace PriceFeatures {

// closes[t] / closes[t - lag] - 1, and 0 when closes[t - lag] is 0.
double momentum(std::span<const double> closes, std::size_t t, std::size_t lag);

// The mean of the window closes ending at day t, summed oldest first.
double trailingMean(std::span<const double> closes, std::size_t t, std::size_t window);

// The annualised volatility of the window returns into day t: returns[t - window] ... returns[t - 1].
double trailingVolatility(std::span<const double> returns, std::size_t t, std::size_t window);

} // namespace PriceFeatures
} // namespace vantrel
