#include "data/JsonNumber.h"

#include "data/AsciiText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace vantrel::json {
namespace {

// The parts of a number text in JSON's form.
struct NumberParts {
    bool negative = false;
    std::string_view integer; // digits before the point
    std::string_view fraction; // digits after it, "" without one
    bool hasExponent = false;
    bool exponentNegative = false;
    std::string_view exponent; // its digits
};

std::size_t digitsFrom(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    return end - at;
}

std::optional<NumberParts> partsOf(std::string_view text)
{
    NumberParts parts;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        parts.negative = true;
        ++at;
    }
    const std::size_t integerDigits = digitsFrom(text, at);
    if (integerDigits == 0 || (integerDigits > 1 && text[at] == '0'))
        return std::nullopt;
    parts.integer = text.substr(at, integerDigits);
    at += integerDigits;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionDigits = digitsFrom(text, ++at);
        if (fractionDigits == 0)
            return std::nullopt;
        parts.fraction = text.substr(at, fractionDigits);
        at += fractionDigits;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        parts.hasExponent = true;
        if (++at < text.size() && (text[at] == '+' || text[at] == '-'))
            parts.exponentNegative = text[at++] == '-';
        const std::size_t exponentDigits = digitsFrom(text, at);
        if (exponentDigits == 0)
            return std::nullopt;
        parts.exponent = text.substr(at, exponentDigits);
        at += exponentDigits;
    }
    if (at != text.size())
        return std::nullopt;
    return parts;
}

bool isAllZeros(std::string_view digits)
{
    return digits.find_first_not_of('0') == std::string_view::npos;
}

// Whether a number the doubles cannot hold lies beyond them rather than below them: its first
// significant digit stands at a place of ten that is positive. The exponent is read as far as it can
// matter.
bool isBeyondDoubles(const NumberParts& parts)
{
    constexpr std::int64_t farPlace = std::int64_t{1} << 40;
    std::int64_t place = 0;
    if (!isAllZeros(parts.integer))
        place = static_cast<std::int64_t>(parts.integer.size() - parts.integer.find_first_not_of('0'));
    else
        place = -static_cast<std::int64_t>(parts.fraction.find_first_not_of('0'));
    std::int64_t exponent = 0;
    for (const char digit : parts.exponent) {
        exponent = exponent * 10 + (digit - '0');
        if (exponent > farPlace)
            break;
    }
    return place + (parts.exponentNegative ? -exponent : exponent) > 0;
}

bool isIntegerForm(const NumberParts& parts)
{
    return parts.fraction.empty() && !parts.hasExponent;
}

// An integer text that fits 64 bits, signed or unsigned, as the document reader holds it.
bool fits64Bits(std::string_view text)
{
    std::int64_t signedValue = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), signedValue).ec == std::errc())
        return true;
    std::uint64_t unsignedValue = 0;
    return text.front() != '-' &&
        std::from_chars(text.data(), text.data() + text.size(), unsignedValue).ec == std::errc();
}

// Whether the document reader reads the number as numberValue does.
bool isReadable(std::string_view text, const NumberParts& parts)
{
    if (isIntegerForm(parts))
        return fits64Bits(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string doubleText(double value)
{
    // Shortest round trip, always with an exponent so that the reader takes it as a double.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific).ptr;
    return std::string(text.data(), end);
}

bool isNumberCharacter(char c)
{
    return isAsciiDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

std::optional<double> numberValue(std::string_view text)
{
    const auto parts = partsOf(text);
    if (!parts)
        return std::nullopt;
    const double sign = parts->negative ? -1 : 1;
    if (isAllZeros(parts->integer) && isAllZeros(parts->fraction))
        return sign * 0.0;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size())
        return value;
    return isBeyondDoubles(*parts) ? sign * std::numeric_limits<double>::max() : sign * 0.0;
}

std::optional<std::int64_t> boundOfWideInteger(double value)
{
    // 2^63 is the least double beyond the signed integers. -2^63 is their least, and also the double
    // that integers just below it round to.
    constexpr double beyond = 9223372036854775808.0;
    if (std::trunc(value) != value || (value < beyond && value > -beyond))
        return std::nullopt;
    return value > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::optional<std::string> withReadableNumbers(std::string_view document)
{
    std::string mended;
    std::size_t copied = 0; // the end of what `mended` holds of the document
    bool changed = false;
    for (std::size_t at = 0; at < document.size();) {
        const char c = document[at];
        if (c == '"') {
            // A string runs to the next quote no backslash escapes.
            for (++at; at < document.size() && document[at] != '"'; ++at)
                if (document[at] == '\\')
                    ++at;
            ++at;
            continue;
        }
        if (c != '-' && !isAsciiDigit(c)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < document.size() && isNumberCharacter(document[end]))
            ++end;
        const std::string_view number = document.substr(at, end - at);
        if (const auto parts = partsOf(number); parts && !isReadable(number, *parts)) {
            mended.append(document.substr(copied, at - copied));
            mended += doubleText(*numberValue(number));
            copied = end;
            changed = true;
        }
        at = end;
    }
    if (!changed)
        return std::nullopt;
    mended.append(document.substr(copied));
    return mended;
}

} // namespace vantrel::json
