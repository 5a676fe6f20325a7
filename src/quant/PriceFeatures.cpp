/*
 * Reduces closes or returns to one trailing number for day t, which the caller keeps inside the
 * series.
 */
#include "quant/PriceFeatures.h"

#include "quant/QuantMath.h"

namespace vantrel::PriceFeatures {

double momentum(std::span<const double> closes, std::size_t t, std::size_t lag)
{
    const double base = closes[t - lag];
    return base == 0 ? 0.0 : closes[t] / base - 1;
}

double trailingMean(std::span<const double> closes, std::size_t t, std::size_t window)
{
    double sum = 0;
    // Needs window ≤ t + 1; with t = 20 and window = 5 it adds days 16 to 20.
    for (std::size_t k = t + 1 - window; k <= t; ++k)
        sum += closes[k];
    return sum / static_cast<double>(window);
}

double trailingVolatility(std::span<const double> returns, std::size_t t, std::size_t window)
{
    return QuantMath::annualizedVolatility(returns.subspan(t - window, window));
}

} // namespace vantrel::PriceFeatures
