/*
 * Writes a byte count in decimal units: counts below 1000 in bytes, larger ones divided by 1000
 * until the value, as rounded for its unit, stays below 1000.
 */
#include "data/ByteCountFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace vantrel::ByteCountFormat {
namespace {

struct Unit {
    std::string_view name;
    int fractionDigits;
};

constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

// `value` with at most `fractionDigits` digits after the point, trailing zeros dropped.
std::string fixed(double value, int fractionDigits)
{
    std::array<char, 48> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, fractionDigits).ptr;
    std::string_view written(text.data(), static_cast<std::size_t>(end - text.data()));
    // Only zeros after a point may go: "1.20" becomes "1.2" and "3.0" becomes "3", but "500" must
    // not become "5".
    if (written.find('.') != std::string_view::npos) {
        while (written.ends_with('0'))
            written.remove_suffix(1);
        if (written.ends_with('.'))
            written.remove_suffix(1);
    }
    return std::string(written);
}

} // namespace

std::string fileSize(std::int64_t bytes)
{
    if (bytes == 0)
        return "Zero KB";
    const std::string sign = bytes < 0 ? "-" : "";
    // Converted before the sign is dropped, since the lowest int64_t has no positive counterpart.
    const double magnitude = std::fabs(static_cast<double>(bytes));
    if (magnitude < 1000)
        return sign + std::to_string(static_cast<std::int64_t>(magnitude)) + (magnitude == 1 ? " byte" : " bytes");

    double scaled = magnitude / 1000;
    std::size_t unit = 0;
    // A value that rounds up to 1000 of one unit is written in the next one ("1 MB", not "1000 KB").
    while (unit + 1 < units.size()) {
        // The test rounds as the output will. 999500 bytes are 999.5 KB, which rounds to 1000, so
        // the value moves on to 0.9995 MB and is written "1 MB".
        const double step = std::pow(10.0, units[unit].fractionDigits);
        if (std::round(scaled * step) / step < 1000)
            break;
        scaled /= 1000;
        ++unit;
    }
    return sign + fixed(scaled, units[unit].fractionDigits) + " " + std::string(units[unit].name);
}

} // namespace vantrel::ByteCountFormat
