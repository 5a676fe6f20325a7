#include "data/AShareSymbol.h"

#include "data/AsciiText.h"
#include "data/UnicodeText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace vantrel {

namespace {

constexpr std::size_t canonicalLength = 9; // "600519.SH"

// A text's characters are either its bytes (ASCII text, where every byte is a character of its own
// for this purpose: a CR LF pair is no digit either way) or its grapheme clusters.
// The character as one byte, or '\0' when it is more than one.
char single(char character)
{
    return character;
}

char single(std::string_view character)
{
    return character.size() == 1 ? character[0] : '\0';
}

bool isNumeric(char character)
{
    return isAsciiDigit(character);
}

bool isNumeric(std::string_view character)
{
    return UnicodeText::isNumeric(character);
}

template <class Characters>
void append(std::string& text, const Characters& characters, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        text += characters[i];
}

const char* bareSuffix(char first)
{
    switch (first) {
    case '6':
    case '9':
    case '5':
        return ".SH";
    case '0':
    case '3':
    case '1':
    case '2':
        return ".SZ";
    case '4':
    case '8':
        return ".BJ";
    default:
        return nullptr;
    }
}

template <class Characters>
bool isExchangeAt(const Characters& characters, std::size_t at)
{
    const char first = single(characters[at]);
    const char second = single(characters[at + 1]);
    return (first == 'S' && (second == 'H' || second == 'Z')) || (first == 'B' && second == 'J');
}

// The canonical code of a cleaned text given as its characters, when it is in a recognised form: six
// digits, alone, after the exchange, or after the exchange and again before the same one
// ("SH600519.SH").
template <class Characters>
std::optional<std::string> canonicalCode(const Characters& characters)
{
    const std::size_t count = characters.size();
    if (count != 6 && count != 8 && count != 11)
        return std::nullopt;
    const std::size_t digitsFrom = count == 6 ? 0 : 2;
    for (std::size_t i = digitsFrom; i < digitsFrom + 6; ++i)
        if (!isNumeric(characters[i]))
            return std::nullopt;
    std::string code;
    if (count >= 8) {
        if (!isExchangeAt(characters, 0))
            return std::nullopt;
        if (count == 11 &&
            !(single(characters[8]) == '.' && single(characters[9]) == single(characters[0]) &&
              single(characters[10]) == single(characters[1])))
            return std::nullopt;
        append(code, characters, 2, 8);
        code += '.';
        append(code, characters, 0, 2);
        return code;
    }
    // Six numeric characters hold no point, so a bare code never carries a suffix already.
    const char* suffix = bareSuffix(single(characters[0]));
    if (!suffix)
        return std::nullopt;
    append(code, characters, 0, 6);
    return code += suffix;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string normalizeAscii(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isAsciiSpace(text[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(text[end - 1]))
        --end;
    std::string s(text.substr(begin, end - begin));
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (auto at = s.find(".SS"); at != std::string::npos; at = s.find(".SS", at + 3))
        s[at + 2] = 'H';
    auto code = canonicalCode(std::string_view(s));
    return code ? std::move(*code) : s;
}

std::string normalizeUnicode(std::string_view text)
{
    const std::string upper = UnicodeText::upperCased(UnicodeText::trimmed(text));
    std::vector<std::string_view> characters = UnicodeText::characters(upper);
    for (std::size_t i = 0; i + 2 < characters.size(); ++i)
        if (characters[i] == "." && characters[i + 1] == "S" && characters[i + 2] == "S") {
            characters[i + 2] = "H";
            i += 2;
        }
    if (auto code = canonicalCode(characters))
        return std::move(*code);
    std::string joined;
    append(joined, characters, 0, characters.size());
    return joined;
}

// The pattern (?<![0-9])(?:SH|SZ|BJ|sh|sz|bj)?([0-9]{6})(?:\.(?:SH|SZ|BJ|SS|sh|sz|bj|ss))?(?![0-9]),
// matched by hand with the same leftmost-first results and backtracking order.
bool hasPrefixAt(std::string_view text, std::size_t at)
{
    static constexpr std::array<std::string_view, 6> prefixes = {"SH", "SZ", "BJ", "sh", "sz", "bj"};
    const std::string_view candidate = text.substr(at, 2);
    return std::find(prefixes.begin(), prefixes.end(), candidate) != prefixes.end();
}

bool hasSuffixAt(std::string_view text, std::size_t at)
{
    static constexpr std::array<std::string_view, 8> suffixes = {".SH", ".SZ", ".BJ", ".SS",
                                                                 ".sh", ".sz", ".bj", ".ss"};
    const std::string_view candidate = text.substr(at, 3);
    return std::find(suffixes.begin(), suffixes.end(), candidate) != suffixes.end();
}

bool digitAt(std::string_view text, std::size_t at)
{
    return at < text.size() && isAsciiDigit(text[at]);
}

// Six digits at `at`, then the optional suffix, then no digit: the end of the match, if any.
std::optional<std::size_t> digitsAndSuffixEnd(std::string_view text, std::size_t at)
{
    if (text.size() < at + 6 || !std::all_of(text.begin() + at, text.begin() + at + 6, isAsciiDigit))
        return std::nullopt;
    const std::size_t digitsEnd = at + 6;
    if (hasSuffixAt(text, digitsEnd) && !digitAt(text, digitsEnd + 3))
        return digitsEnd + 3;
    if (!digitAt(text, digitsEnd))
        return digitsEnd;
    return std::nullopt;
}

std::optional<std::size_t> matchEndAt(std::string_view text, std::size_t at)
{
    if (at > 0 && isAsciiDigit(text[at - 1]))
        return std::nullopt;
    if (hasPrefixAt(text, at))
        if (const auto end = digitsAndSuffixEnd(text, at + 2))
            return end;
    return digitsAndSuffixEnd(text, at);
}

} // namespace

std::string AShareSymbol::normalize(std::string_view text)
{
    return UnicodeText::isAscii(text) ? normalizeAscii(text) : normalizeUnicode(text);
}

bool AShareSymbol::isCanonical(std::string_view text)
{
    return text.size() == canonicalLength && std::all_of(text.begin(), text.begin() + 6, isAsciiDigit) &&
        text[6] == '.' && isExchangeAt(text, 7);
}

std::vector<std::string> AShareSymbol::codes(std::string_view text)
{
    std::vector<std::string> result;
    std::unordered_set<std::string> kept;
    for (std::string& code : namedCodes(text))
        if (kept.insert(code).second)
            result.push_back(std::move(code));
    return result;
}

namespace {

// Walks free text from the start: hands each code it names to `code`, and each stretch between them
// (a match that names no code included) to `beside`.
template <class OnCode, class OnBeside>
void scanCodes(std::string_view text, OnCode code, OnBeside beside)
{
    std::size_t besideFrom = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const bool canStart = isAsciiDigit(c) || c == 'S' || c == 's' || c == 'B' || c == 'b';
        const auto end = canStart ? matchEndAt(text, at) : std::nullopt;
        if (!end) {
            ++at;
            continue;
        }
        // An exchange before and another after the digits names no code.
        std::string normalized = AShareSymbol::normalize(text.substr(at, *end - at));
        if (normalized.size() == canonicalLength && normalized[6] == '.') {
            if (at > besideFrom)
                beside(text.substr(besideFrom, at - besideFrom));
            code(std::move(normalized));
            besideFrom = *end;
        }
        at = *end;
    }
    if (text.size() > besideFrom)
        beside(text.substr(besideFrom));
}

} // namespace

std::vector<std::string> AShareSymbol::namedCodes(std::string_view text)
{
    std::vector<std::string> result;
    scanCodes(
        text, [&](std::string code) { result.push_back(std::move(code)); }, [](std::string_view) {});
    return result;
}

std::vector<std::string_view> AShareSymbol::textBesideCodes(std::string_view text)
{
    std::vector<std::string_view> result;
    scanCodes(
        text, [](const std::string&) {}, [&](std::string_view beside) { result.push_back(beside); });
    return result;
}

} // namespace vantrel
