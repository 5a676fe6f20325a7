#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Unicode text rules on UTF-8 text, as the user sees characters. Safe from any thread.
namespace UnicodeText {

bool isAscii(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view text);

// Characters that change what is shown around them rather than showing themselves: the controls
// U+0000–U+001F and U+007F–U+009F and the bidirectional embeddings, overrides and isolates
// U+202A–U+202E and U+2066–U+2069 (an override shows "evil" as "live").
bool isHiddenControl(char32_t c);
bool hasHiddenControl(std::string_view text);
// The text without them; with `keepLineBreaks`, U+000A stays (a multi-line report).
std::string withoutHiddenControls(std::string_view text, bool keepLineBreaks = false);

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
