#pragma once

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// The next day's return of one stock predicted by gradient-boosted trees on its own price history.
struct Forecast {
    struct FeatureImportance {
        std::string name;
        double importance = 0;
    };

    std::string symbol; // filled by the caller
    std::string sourceName; // filled by the caller
    double predictedReturn = 0; // from the last close to the next, as a fraction
    std::string direction; // "看涨" when predictedReturn ≥ 0, else "看跌"
    double validationHitRate = 0;
    int trainSamples = 0;
    int validationSamples = 0;
    int trees = 0;
    int depth = 0;
    std::vector<FeatureImportance> featureImportance; // in GBDTForecaster::featureNames order

    std::string promptText() const;

    // Forecasts are equal when they predict the same: return, hit rate and direction.
    bool operator==(const Forecast& other) const
    {
        return predictedReturn == other.predictedReturn && validationHitRate == other.validationHitRate &&
            direction == other.direction;
    }
};

namespace GBDTForecaster {

inline constexpr std::array<const char*, 8> featureNames{"r1", "r2", "r3", "r4", "r5", "ma5/ma20-1", "mom10", "vol10"};

// The eight features of day t, from closes up to day t; returns are QuantMath::dailyReturns(closes).
// Needs t ≥ 20.
std::array<double, 8> featureRow(std::span<const double> closes, std::span<const double> returns, std::size_t t);

// Trains on the earlier 80 % of the days (features of day t, target the return of day t + 1),
// measures the direction hit rate on the later 20 %, and predicts from the last day. Throws
// QuantError: invalidParameter for a negative tree count or depth, tooShort(90) for fewer than 90
// closes, invalidParameter for an unusable close.
Forecast run(std::span<const double> closes, int trees, int depth);

} // namespace GBDTForecaster
} // namespace vantrel
