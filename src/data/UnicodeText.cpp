/*
 * Inspects, splits, trims and upper-cases UTF-8 text held in string views. Splitting and
 * upper-casing take a bytewise path for pure ASCII and hand other text to ICU; the hidden-control
 * scan works on bytes and decodes only after a lead byte that can begin such a control. Offsets go
 * to ICU's macros as 32-bit integers, and a malformed sequence shows up as a negative code point,
 * which callers test before using it. Results that are views point into the caller's text, so that
 * text must outlive them.
 */
#include "data/UnicodeText.h"

#include <simdjson.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace vantrel {

namespace {

// Break iterators are not safe to share between threads: each thread builds its own once.
icu::BreakIterator* characterBreaks()
{
    // A failed creation is kept too: the thread then holds null for its lifetime, and characters()
    // takes its fallback on each call that needs the iterator.
    thread_local const std::unique_ptr<icu::BreakIterator> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(created);
    }();
    return breaks.get();
}

UChar32 codePointAt(std::string_view text, std::size_t offset)
{
    UChar32 c = 0;
    auto i = static_cast<std::int32_t>(offset);
    // U8_NEXT needs `offset` to lie inside the text; callers check that first. A malformed or
    // cut-off sequence leaves `c` negative.
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, static_cast<std::int32_t>(text.size()), c);
    return c;
}

} // namespace

bool UnicodeText::isValidUtf8(std::string_view text)
{
    return simdjson::validate_utf8(text.data(), text.size());
}

bool UnicodeText::isHiddenControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

namespace {

// The length of the hidden control that starts at `offset`, or 0. Only bytes below 0x20, 0x7F and
// the lead bytes 0xC2 and 0xE2 can start one.
std::size_t hiddenControlAt(std::string_view text, std::size_t offset, bool keepLineBreaks)
{
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (byte < 0x20 || byte == 0x7F)
        return keepLineBreaks && byte == '\n' ? 0 : 1;
    // U+0080–U+009F are encoded as C2 80 … C2 9F, and the bidirectional controls as E2 80 xx or E2
    // 81 xx. Other lead bytes are passed over without decoding.
    if (byte != 0xC2 && byte != 0xE2)
        return 0;
    const UChar32 c = codePointAt(text, offset);
    if (c < 0 || !UnicodeText::isHiddenControl(static_cast<char32_t>(c)))
        return 0;
    // The lead byte fixes the encoded length: U+0085 is C2 85, two bytes, and U+202E is E2 80 AE,
    // three.
    return byte == 0xC2 ? 2 : 3;
}

} // namespace

bool UnicodeText::hasHiddenControl(std::string_view text)
{
    // Stepping by bytes cannot report a match inside a character, because continuation bytes
    // (0x80–0xBF) never start a control.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (hiddenControlAt(text, i, false))
            return true;
    return false;
}

std::string UnicodeText::withoutHiddenControls(std::string_view text, bool keepLineBreaks)
{
    std::string kept;
    std::size_t from = 0;
    // Text between controls is copied in runs, with `from` marking the start of the current run.
    // For "a", U+0007, "b": the control at 1 appends "a" and sets `from` to 2, then the tail adds
    // "b".
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = hiddenControlAt(text, i, keepLineBreaks);
        if (length == 0) {
            ++i;
            continue;
        }
        kept.append(text.substr(from, i - from));
        i += length;
        from = i;
    }
    // Each removal moves `from` past at least one byte, so 0 means that nothing was removed.
    if (from == 0)
        return std::string(text);
    kept.append(text.substr(from));
    return kept;
}

bool UnicodeText::isAscii(std::string_view text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::vector<std::string_view> UnicodeText::characters(std::string_view text)
{
    std::vector<std::string_view> result;
    if (isAscii(text)) {
        // In ASCII only CR LF joins two code points into one character.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t length = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            result.push_back(text.substr(i, length));
            i += length - 1;
        }
        return result;
    }
    // The iterator is reused by later calls on this thread, so each call must set its own text
    // before walking.
    icu::BreakIterator* breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
    if (breaks)
        breaks->setText(utext, status);
    if (!breaks || U_FAILURE(status)) {
        // Without the Unicode data, fall back to one character per code point.
        utext_close(utext);
        for (std::size_t i = 0; i < text.size();) {
            std::size_t next = i + 1;
            // Bytes of the form 10xxxxxx continue the current code point, so C3 A9 becomes one
            // view of two bytes.
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                ++next;
            result.push_back(text.substr(i, next - i));
            i = next;
        }
        return result;
    }
    // Over a UTF-8 UText the boundaries are byte offsets, so they cut the view directly.
    for (std::int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next())
        result.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    utext_close(utext);
    return result;
}

namespace {

// The text without the characters `isTrimmed` picks at both ends; a malformed sequence stops the trim.
template <class Predicate>
std::string_view trimmedBy(std::string_view text, Predicate isTrimmed)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t begin = 0;
    std::int32_t end = static_cast<std::int32_t>(text.size());
    // `begin` advances only after the decoded character has passed the test, so the first
    // character to keep stays whole.
    while (begin < end) {
        std::int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, end, c);
        if (c < 0 || !isTrimmed(c))
            break;
        begin = next;
    }
    // The backward step is bounded by `begin`. A text trimmed away entirely already has begin ==
    // end, skips this loop and gives an empty view.
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !isTrimmed(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

} // namespace

std::string UnicodeText::trimmed(std::string_view text)
{
    return std::string(trimmedBy(
        text, [](UChar32 c) { return u_isUWhiteSpace(c) != 0; }));
}

std::string_view UnicodeText::trimmedBlanks(std::string_view text)
{
    // Tab is a control character, not a space separator, so it needs its own test.
    return trimmedBy(
        text, [](UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; });
}

std::string UnicodeText::upperCased(std::string_view text)
{
    std::string result;
    if (isAscii(text)) {
        result.assign(text);
        for (char& c : result)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return result;
    }
    // The conversion passes through UTF-16, replaces malformed bytes with U+FFFD and may change
    // the length. The root locale keeps "i" from becoming a dotted capital as it would under
    // Turkish rules.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(result);
    return result;
}

bool UnicodeText::isNumeric(std::string_view character)
{
    if (character.empty())
        return false;
    const UChar32 c = codePointAt(character, 0);
    // The numeric type covers more than decimal digits: "½" counts as well.
    return c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

} // namespace vantrel
