#pragma once

// The figures a real record can carry, one range per kind of value. Each bound lies far beyond what
// any market has reached, so that no real record is refused, yet a figure no market can have (1e300,
// a negative close or volume) is.

#include "data/DecimalText.h"
#include "data/JsonDecoderFwd.h"
#include "data/ShanghaiDate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

struct ValueRange {
    double lowest; // the least value allowed, or the bound above which values must lie
    bool lowestIncluded; // false: values must lie above `lowest`
    double beyond; // every value lies below this

    // Finite and within the range.
    bool holds(double value) const;
    // The value when the range holds it, otherwise none.
    std::optional<double> kept(std::optional<double> value) const;
    // An optional number member read as absent when it lies outside the range.
    std::optional<double> read(const json::JsonNode& node, std::string_view key) const;
    // A number written as text, as every reader of its kind takes it: the number DecimalText::value
    // reads with `blanks` when the range holds it; none for an absent text, a text in another form,
    // or a value outside.
    std::optional<double> numberOfText(const std::optional<std::string>& text, DecimalText::Blanks blanks) const;
    // An optional member that is a number written as text, as delivered; absent when its decimal
    // (DecimalText::value with `blanks`) lies outside the range. A text in no decimal form is kept as
    // delivered, and numberOfText reads it as no number.
    std::optional<std::string> readText(const json::JsonNode& node, std::string_view key,
                                        DecimalText::Blanks blanks) const;
};

// The whole numbers a real record can carry, one range per kind; both bounds are included. An integer
// beyond 64 bits lies outside every range.
struct IntegerRange {
    std::int64_t lowest;
    std::int64_t highest;

    constexpr bool holds(std::int64_t value) const { return value >= lowest && value <= highest; }
    std::optional<std::int64_t> kept(std::optional<std::int64_t> value) const;
    // An optional integer member read as absent when it lies outside the range.
    std::optional<std::int64_t> read(const json::JsonNode& node, std::string_view key) const;
    // A required integer member: none when it lies outside the range, so that its record leaves its
    // row out. Absent or null fails as a required member does.
    std::optional<std::int64_t> readRequired(const json::JsonNode& node, std::string_view key) const;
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

namespace IntegerRanges {

// Epoch milliseconds of a time the program can turn into a day.
inline constexpr IntegerRange time{ShanghaiDate::earliestMs, ShanghaiDate::latestMs};
// A year of a day the program can name: 1678 … 2261.
inline constexpr IntegerRange year{1678, 2261};
// A number of trading days, such as consecutive limit-up days or a listing window, or a board
// height: at least one, and no more than the days from the first year to the last (213,300).
inline constexpr IntegerRange days{1, 213'300};
// A count of things of one trading day (stocks of a list, seats, times a limit broke open, a day's
// pages): not negative and below ten million, far above the some 5,400 listed stocks and the
// 14,400 seconds of a trading day.
inline constexpr IntegerRange count{0, 9'999'999};
// A place in a ranking: the first is 1.
inline constexpr IntegerRange rank{1, 9'999'999};
// How many places a rank moved, either way.
inline constexpr IntegerRange rankChange{-9'999'999, 9'999'999};
// A grade on a small scale (a ladder stock's signal level, delivered as 1 … 3): 0 … 100.
inline constexpr IntegerRange level{0, 100};
// A span of seconds: not negative and no longer than the program's day range.
inline constexpr IntegerRange seconds{0, 18'429'206'400};

} // namespace IntegerRanges

} // namespace vantrel
