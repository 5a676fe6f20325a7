#pragma once

// One value for one number text, whichever reader of JSON meets it. The document reader and the
// one-pass reader of the series files each refuse some numbers the other takes (an integer beyond
// 64 bits, an exponent of twenty digits); both read such a number through these instead, so that it
// costs at most its own value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::json {

// The value of a number in the form JSON writes it ("-12", "3.5e-7"; no "+", no blank around it): the
// nearest double; 0 of its sign for one too small to tell from 0; the largest double of its sign for
// one beyond the doubles, which lies outside every range of a figure. None for any other text.
std::optional<double> numberValue(std::string_view text);

// A whole number at or beyond the 64-bit bounds read as the nearest bound, which lies outside every
// range of a record's integers; none for a value that is no whole number or lies within the bounds.
std::optional<std::int64_t> boundOfWideInteger(double value);

// The document with every number the document reader cannot hold (an integer beyond 64 bits, a
// number beyond the doubles, an exponent too long to read) written as the double numberValue gives;
// none when it holds no such number. Strings are left as they are.
std::optional<std::string> withReadableNumbers(std::string_view document);

} // namespace vantrel::json
