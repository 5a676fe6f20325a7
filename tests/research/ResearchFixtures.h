/*
 * Builds price data for the research tests. Closes come from a literal list or a generator, barsOf
 * lays them on consecutive Shanghai days starting at dayMs of the first day, and seriesOf adds a
 * code and a name. Everything is computed from the arguments, so equal calls give equal data and
 * tests can compare against a second call.
 */
#pragma once

#include "data/PriceRecords.h"
#include "data/ShanghaiDate.h"
#include "research/SectorSeries.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

// A fixed length works for stepping from midnight to midnight because Shanghai has no daylight
// saving time on the dates used.
inline constexpr std::int64_t dayLengthMs = 86'400'000;

// Epoch milliseconds of the start of a Shanghai day "yyyy-MM-dd".
inline std::int64_t dayMs(std::string_view day)
{
    // A text that is no day throws here instead of yielding bars on a wrong date.
    const auto instant = ShanghaiDate::date(day).value();
    return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

inline std::chrono::system_clock::time_point instantOfMs(std::int64_t ms)
{
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

// One bar per close on consecutive days from `firstDay`, each with the given turnover.
inline std::vector<PriceBar> barsOf(const std::vector<double>& closes, std::string_view firstDay = "2024-01-01",
                                    std::optional<double> turnover = 1e8)
{
    std::vector<PriceBar> bars;
    const std::int64_t first = dayMs(firstDay);
    // Weekends are not skipped: three closes from 2024-05-26 fall on the 26th, 27th and 28th.
    for (std::size_t i = 0; i < closes.size(); ++i)
        bars.push_back({.date_ms = first + static_cast<std::int64_t>(i) * dayLengthMs,
                        .close_price = closes[i],
                        .turnover = turnover});
    return bars;
}

inline SectorSeries seriesOf(std::string thscode, std::string name, const std::vector<double>& closes,
                             std::string_view firstDay = "2024-01-01")
{
    return {std::move(thscode), std::move(name), barsOf(closes, firstDay)};
}

// n closes from `start`, each `step` above the one before.
inline std::vector<double> linearCloses(std::size_t n, double start = 100, double step = 1)
{
    std::vector<double> closes;
    // Each close is computed from the start, not from the one before, so rounding does not add up
    // over long series.
    for (std::size_t i = 0; i < n; ++i)
        closes.push_back(start + step * static_cast<double>(i));
    return closes;
}

// n closes growing by the factor `growth` each day.
inline std::vector<double> geometricCloses(std::size_t n, double growth, double start = 100)
{
    // The list begins with one close so that back() is valid in the loop; for n = 0 the resize
    // below removes it again. With growth 1.1, three closes are about 100, 110 and 121.
    std::vector<double> closes{start};
    while (closes.size() < n)
        closes.push_back(closes.back() * growth);
    closes.resize(n);
    return closes;
}

inline PriceSnapshotItem quote(std::string thscode, std::optional<double> lastPrice, std::optional<double> change,
                               std::optional<double> turnover = std::nullopt)
{
    return {
        .thscode = std::move(thscode), .last_price = lastPrice, .price_change_ratio_pct = change, .turnover = turnover};
}

} // namespace vantrel::testing
