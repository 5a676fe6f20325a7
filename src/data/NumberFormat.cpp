#include "data/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vantrel {

namespace {

// A non-negative finite number as its shortest round-trip decimal digits: the value is
// 0.d1d2d3... scaled so that the first digit stands at the power of ten `exponent`.
struct Decimal {
    std::array<char, 24> digits{};
    int count = 0; // significant digits held; 0 means the value is zero
    int exponent = 0; // power of ten of digits[0]
};

Decimal shortestDecimal(double magnitude)
{
    Decimal decimal;
    if (magnitude == 0)
        return decimal;
    // Scientific shortest form: "d.ddde+XX" or "de-XX".
    std::array<char, 40> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific).ptr;
    const char* cursor = text.data();
    for (; *cursor != 'e'; ++cursor)
        if (*cursor != '.')
            decimal.digits[decimal.count++] = *cursor;
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), end, decimal.exponent);
    while (decimal.count > 0 && decimal.digits[decimal.count - 1] == '0')
        --decimal.count;
    return decimal;
}

// Rounds half to even so that no digit below the power of ten `lowest` remains.
void roundHalfEven(Decimal& decimal, int lowest)
{
    const int kept = decimal.exponent - lowest + 1;
    if (kept >= decimal.count)
        return;
    if (kept < 0) {
        decimal.count = 0;
        return;
    }
    // Trailing zeros are stripped, so any digit after the first dropped one is not zero.
    const char first = decimal.digits[kept];
    const bool aboveHalf = first > '5' || (first == '5' && kept + 1 < decimal.count);
    const bool tie = first == '5' && kept + 1 == decimal.count;
    const bool oddKept = kept > 0 && (decimal.digits[kept - 1] - '0') % 2 == 1;
    const bool up = aboveHalf || (tie && oddKept);
    decimal.count = kept;
    if (up) {
        int i = kept - 1;
        for (; i >= 0 && decimal.digits[i] == '9'; --i)
            decimal.count = i;
        if (i >= 0) {
            ++decimal.digits[i];
        } else {
            // Every kept digit was a 9, or none was kept: the value becomes the next power of ten.
            decimal.digits[0] = '1';
            decimal.count = 1;
            ++decimal.exponent;
        }
    }
    while (decimal.count > 0 && decimal.digits[decimal.count - 1] == '0')
        --decimal.count;
}

std::string plainText(const Decimal& decimal, bool negative)
{
    std::string text;
    if (negative)
        text += '-';
    if (decimal.count == 0)
        return text += '0';
    if (decimal.exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-decimal.exponent - 1), '0');
        return text.append(decimal.digits.data(), static_cast<std::size_t>(decimal.count));
    }
    const int integerDigits = decimal.exponent + 1;
    for (int i = 0; i < integerDigits; ++i)
        text += i < decimal.count ? decimal.digits[i] : '0';
    if (decimal.count > integerDigits) {
        text += '.';
        text.append(decimal.digits.data() + integerDigits, static_cast<std::size_t>(decimal.count - integerDigits));
    }
    return text;
}

std::string nonFiniteText(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-∞" : "∞";
}

std::string withFractionDigits(double magnitude, bool negative, int maxFractionDigits)
{
    Decimal decimal = shortestDecimal(magnitude);
    roundHalfEven(decimal, -maxFractionDigits);
    return plainText(decimal, negative);
}

std::string withSignificantDigits(double magnitude, bool negative, int maxSignificantDigits)
{
    Decimal decimal = shortestDecimal(magnitude);
    roundHalfEven(decimal, decimal.exponent - maxSignificantDigits + 1);
    return plainText(decimal, negative);
}

} // namespace

std::string NumberFormat::number(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const double magnitude = std::fabs(value);
    const bool negative = std::signbit(value);
    return magnitude >= 1 ? withFractionDigits(magnitude, negative, 2) : withSignificantDigits(magnitude, negative, 4);
}

std::string NumberFormat::percent(double value)
{
    const double magnitude = std::fabs(value);
    std::string text = value < 0 ? "-" : "+";
    text += std::isfinite(magnitude) ? withFractionDigits(magnitude, false, 2) : nonFiniteText(magnitude);
    return text += '%';
}

} // namespace vantrel
