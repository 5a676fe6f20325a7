#pragma once

// The figures a real record can carry, one range per kind of value. Each bound lies far beyond what
// any market has reached, so that no real record is refused, yet a figure no market can have (1e300,
// a negative close or volume) is.

#include "data/JsonDecoderFwd.h"

#include <optional>
#include <string_view>

namespace vantrel {

struct ValueRange {
    double lowest;       // the least value allowed, or the bound above which values must lie
    bool lowestIncluded; // false: values must lie above `lowest`
    double beyond;       // every value lies below this

    // Finite and within the range.
    bool holds(double value) const;
    // The value when the range holds it, otherwise none.
    std::optional<double> kept(std::optional<double> value) const;
    // An optional number member read as absent when it lies outside the range.
    std::optional<double> read(const json::JsonNode& node, std::string_view key) const;
};

namespace ValueRanges {

// A price or a close, of a stock or of an index: above zero and below ten million. The dearest
// A-share has traded near 2,600 yuan and the highest index stood near 20,000 points.
inline constexpr ValueRange price{0, false, 1e7};
// A difference of prices, or an amount per share: within ten million either way.
inline constexpr ValueRange priceDifference{-1e7, false, 1e7};
// A change in percent: a price cannot lose all of itself, and no listing gains a thousand times
// (first days have gained several thousand per cent).
inline constexpr ValueRange changePercent{-100, false, 1e5};
// A volume or an amount in yuan (turnover, seal money, buying): not negative and below a thousand
// trillion, some three hundred times the busiest day the whole market has turned over.
inline constexpr ValueRange amount{0, true, 1e15};
// An amount that may be negative (a net buying, a profit, a cash flow): within the same bound.
inline constexpr ValueRange signedAmount{-1e15, false, 1e15};
// A rate in percent of something that cannot be negative (a turnover rate): below a thousand times.
inline constexpr ValueRange rate{0, true, 1e5};
// A rate in percent that may be negative (net buying against turnover): within the same bound.
inline constexpr ValueRange signedRate{-1e5, false, 1e5};

} // namespace ValueRanges

} // namespace vantrel
