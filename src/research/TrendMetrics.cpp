/*
 * Reduces a list of closes to averages, returns, volatility, drawdown and range position, then
 * weighs some of them into one score. compute() fills a fresh TrendMetrics in one pass of steps,
 * and score() reads only its fields. A short series still gives a result: averages stay empty and
 * returns stay 0 until there are enough closes.
 */
#include "research/TrendMetrics.h"

#include "quant/QuantMath.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

// The mean of `period` closes ending `back` closes before the last, summed oldest first.
std::optional<double> movingAverage(std::span<const double> closes, std::size_t period, std::size_t back = 0)
{
    if (closes.size() < period + back)
        return std::nullopt;
    // With 25 closes, period 20 and back 5 the window is closes 0 to 19.
    const auto window = closes.subspan(closes.size() - back - period, period);
    double sum = 0;
    for (double close : window)
        sum += close;
    return sum / static_cast<double>(period);
}

// last / (the close `days` back) - 1; 0 when the series is too short or that close is not positive.
double trailingReturn(std::span<const double> closes, std::size_t days)
{
    // A return over n days needs n + 1 closes, so ret60 starts at 61 closes while ma60 starts at
    // 60.
    if (closes.size() < days + 1)
        return 0;
    const double base = closes[closes.size() - 1 - days];
    return base > 0 ? closes.back() / base - 1 : 0;
}

} // namespace

std::optional<TrendMetrics> TrendMetrics::compute(std::span<const double> closes)
{
    constexpr std::size_t windowSize = 60;
    // Written as a negation so that a NaN close is refused too.
    if (closes.size() < 2 || !(closes.back() > 0))
        return std::nullopt;

    TrendMetrics m;
    m.last = closes.back();
    m.ma5 = movingAverage(closes, 5);
    m.ma20 = movingAverage(closes, 20);
    m.ma60 = movingAverage(closes, 60);
    if (const auto earlier = movingAverage(closes, 20, 5); m.ma20 && earlier && *earlier > 0)
        m.ma20Slope = *m.ma20 / *earlier - 1;

    const auto window = closes.subspan(closes.size() - std::min(closes.size(), windowSize));
    m.ret1 = trailingReturn(closes, 1);
    m.ret5 = trailingReturn(closes, 5);
    m.ret20 = trailingReturn(closes, 20);
    m.ret60 = trailingReturn(closes, 60);
    m.annualVol = QuantMath::annualizedVolatility(QuantMath::dailyReturns(window));
    m.maxDrawdown60 = QuantMath::maxDrawdown(window);

    const auto [low, high] = std::minmax_element(window.begin(), window.end());
    // A flat window has no width to divide by and counts as the middle.
    m.rangePosition = *high - *low == 0 ? 0.5 : (m.last - *low) / (*high - *low);

    if (m.ma5 && m.ma20) {
        // Below 60 closes the alignment rests on the two shorter averages alone.
        const bool withLong = m.ma60.has_value();
        m.bullishAlignment = m.last > *m.ma5 && *m.ma5 > *m.ma20 && (!withLong || *m.ma20 > *m.ma60);
        m.bearishAlignment = m.last < *m.ma5 && *m.ma5 < *m.ma20 && (!withLong || *m.ma20 < *m.ma60);
    }
    return m;
}

int TrendMetrics::score() const
{
    // For example, ret20 0.12 adds 12, ret60 0.5 gives 20 capped to 15, a bullish alignment adds
    // 10 and range position 1 adds 5: 92.
    double s = 50;
    s += std::clamp(100 * ret20, -20.0, 20.0);
    s += std::clamp(ret60 * 100 * 0.4, -15.0, 15.0);
    s += bullishAlignment ? 10 : bearishAlignment ? -10 : 0;
    s += (rangePosition - 0.5) * 10;
    return static_cast<int>(std::round(std::clamp(s, 0.0, 100.0)));
}

} // namespace vantrel
