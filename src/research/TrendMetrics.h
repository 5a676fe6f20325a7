#pragma once

#include <optional>
#include <span>

namespace vantrel {

// The trend measures of one series of daily closes, oldest first. Returns, slope, volatility and
// drawdown are fractions (0.05 is 5 %).
struct TrendMetrics {
    double last = 0;
    double ret1 = 0;
    double ret5 = 0;
    double ret20 = 0;
    double ret60 = 0;
    std::optional<double> ma5{};
    std::optional<double> ma20{};
    std::optional<double> ma60{};
    double ma20Slope = 0; // the 20-day average against itself 5 closes earlier
    double annualVol = 0; // of the daily returns within the last 60 closes
    double maxDrawdown60 = 0; // within the last 60 closes, ≥ 0
    bool bullishAlignment = false;
    bool bearishAlignment = false;
    double rangePosition = 0; // of the last close between the low (0) and high (1) of the last 60

    // 0 to 100 from the 20- and 60-day returns, the alignment and the range position.
    int score() const;

    // None for fewer than 2 closes or a last close that is not positive. The closes are taken as
    // given: callers drop non-positive ones first.
    static std::optional<TrendMetrics> compute(std::span<const double> closes);

    bool operator==(const TrendMetrics&) const = default;
};

} // namespace vantrel
