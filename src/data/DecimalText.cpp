#include "data/DecimalText.h"

#include "data/AsciiText.h"
#include "data/UnicodeText.h"

#include <cstdlib>
#include <string>

#include <locale.h>

namespace vantrel {
namespace {

// Whether the whole text is a sign or none, digits with or without a point, and an exponent or none.
bool isDecimalForm(std::string_view text)
{
    std::size_t at = 0;
    const auto skipSign = [&] {
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
    };
    const auto skipDigits = [&] {
        const std::size_t start = at;
        while (at < text.size() && isAsciiDigit(text[at]))
            ++at;
        return at - start;
    };
    skipSign();
    std::size_t digits = skipDigits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits();
    }
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        skipSign();
        if (skipDigits() == 0)
            return false;
    }
    return at == text.size();
}

// The C locale, whatever the process locale is: a decimal point, never a comma.
locale_t decimalTextLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

std::optional<double> DecimalText::value(std::string_view text, Blanks blanks)
{
    const std::string_view number = blanks == Blanks::trimmed ? UnicodeText::trimmedBlanks(text) : text;
    if (!isDecimalForm(number))
        return std::nullopt;
    // Only the decimal form gets here, so strtod reads all of it; beyond the doubles it gives an
    // infinity, below them 0 or the nearest subnormal.
    const std::string terminated(number);
    return strtod_l(terminated.c_str(), nullptr, decimalTextLocale());
}

} // namespace vantrel
