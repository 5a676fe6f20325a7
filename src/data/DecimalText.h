#pragma once

// A number the API writes as text (a hot-list row's heat, an indicator's value), read one way by the
// record decoders that check its range and by every report and screen that shows it.

#include <optional>
#include <string_view>

namespace vantrel::DecimalText {

// What a reader makes of blanks around the number.
enum class Blanks {
    refused, // the whole text is the number: " 5" and "5 " are none (a heat)
    trimmed, // tabs and space separators at both ends are dropped first (an indicator's value)
};

// The number the text writes: a decimal in the C locale's form, that is a sign or none, digits with
// a point or without one (".5" and "5." too) and an exponent or none, as "+5", "-05" or "3e2"; an
// infinity of its sign for one beyond the doubles. None for any other text: "", "1,5", "0x10",
// "inf", "nan", "1e", "\n5", and blanks around the number unless `blanks` trims them
// (UnicodeText::trimmedBlanks).
std::optional<double> value(std::string_view text, Blanks blanks);

} // namespace vantrel::DecimalText
