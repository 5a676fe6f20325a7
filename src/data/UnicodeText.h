#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Unicode text rules on UTF-8 text, as the user sees characters. Safe from any thread.
namespace UnicodeText {

bool isAscii(std::string_view text);

// The user-perceived characters (extended grapheme clusters) of the text, as views into it.
std::vector<std::string_view> characters(std::string_view text);

// Without the white-space and newline characters (Unicode White_Space) at both ends.
std::string trimmed(std::string_view text);
// Without the blanks (tabs and Unicode space separators, category Zs) at both ends; line breaks stay.
std::string_view trimmedBlanks(std::string_view text);

// Upper-cased by the Unicode default full case mapping, whatever the locale (ß gives SS).
std::string upperCased(std::string_view text);

// Whether the character's first code point has a Unicode numeric value (full-width digits do).
bool isNumeric(std::string_view character);

} // namespace UnicodeText

} // namespace vantrel
