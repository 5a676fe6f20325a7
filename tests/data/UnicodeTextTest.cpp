/*
 * Runs the text helpers over tables of inputs: trimming at both ends, dropping hidden control
 * characters and judging UTF-8. The checks stream the input after the comparison, so a failure
 * names the row that broke. Bytes are spelled as hex escapes where the exact encoding, or a broken
 * one, is the point.
 */
#include "data/UnicodeText.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(UnicodeText, TrimmingBlanksKeepsNewlinesAndInnerSpaces)
{
    // The two trimmings part ways at newlines: " \n " keeps its newline as a blanks result but
    // ends up empty as a white one.
    const struct {
        const char* text;
        const char* blanks; // trimmedBlanks
        const char* white; // trimmed
    } rows[] = {
        {"", "", ""},
        {" \t ", "", ""},
        {"\u3000600519\u00A0", "600519", "600519"},
        {" 600 519 ", "600 519", "600 519"},
        {"\n600519\n", "\n600519\n", "600519"},
        {" \n ", "\n", ""},
        {"\xE2\x80\x83"
         "a"
         "\xE2\x80\xAF",
         "a", "a"}, // em space, narrow no-break space
        {"\xFF a \xFF", "\xFF a \xFF", "\xFF a \xFF"}, // broken UTF-8 ends the trimming
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UnicodeText::trimmedBlanks(row.text), row.blanks) << row.text;
        EXPECT_EQ(UnicodeText::trimmed(row.text), row.white) << row.text;
    }
}

TEST(UnicodeText, HiddenControlsAreLeftOutOfShownText)
{
    using namespace std::string_literals;
    // The fields are std::string because one row holds a NUL: "a\0b"s has three bytes, while a
    // const char* would end after the "a". Literals are split after an escape, since "\xAA" would
    // otherwise swallow a following "b" as another hex digit.
    const struct {
        std::string text;
        std::string shown;
        std::string lines; // keeping line breaks
    } rows[] = {
        {"贵州茅台", "贵州茅台", "贵州茅台"},
        {"", "", ""},
        {"\xE2\x80\xAE"
         "live",
         "live", "live"}, // right-to-left override U+202E
        {"a\xE2\x80\xAA"
         "b\xE2\x80\xAC"
         "c",
         "abc", "abc"}, // U+202A, U+202C
        {"\xE2\x81\xA6"
         "x\xE2\x81\xA9",
         "x", "x"}, // isolates U+2066, U+2069
        {"\xE2\x81\xA5\xE2\x80\xA9\xE2\x80\xAF", "\xE2\x81\xA5\xE2\x80\xA9\xE2\x80\xAF",
         "\xE2\x81\xA5\xE2\x80\xA9\xE2\x80\xAF"}, // U+2065, U+2029, U+202F are not among them
        {"a\0b"s, "ab", "ab"},
        {"a\tb\rc\x1f"
         "d\x7f",
         "abcd", "abcd"},
        {"line\nnext\n", "linenext", "line\nnext\n"},
        {"\xC2\x80"
         "x\xC2\x9F"
         "y\xC2\xA0",
         "xy\xC2\xA0", "xy\xC2\xA0"}, // C1 controls, not U+00A0
        {"\xE2\x80"
         "x\xC2",
         "\xE2\x80"
         "x\xC2",
         "\xE2\x80"
         "x\xC2"}, // broken UTF-8 is left to the view
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UnicodeText::withoutHiddenControls(row.text), row.shown) << row.text;
        EXPECT_EQ(UnicodeText::withoutHiddenControls(row.text, true), row.lines) << row.text;
        // Compared with the default call, so a text whose sole control is a line break counts as
        // having one.
        EXPECT_EQ(UnicodeText::hasHiddenControl(row.text), row.shown != row.text) << row.text;
    }
}

TEST(UnicodeText, ValidUtf8)
{
    // ED A0 80 would decode to U+D800 and F4 90 80 80 to U+110000: right in shape, yet outside
    // what UTF-8 may encode.
    const struct {
        const char* text;
        bool valid;
    } rows[] = {
        {"", true},
        {"daily-k.parquet", true},
        {"行情 2026.parquet", true},
        {"\xF0\x9F\x93\x88", true},
        {"\xFF", false},
        {"\xE8\xA1", false}, // cut short
        {"\xC0\xAF", false}, // overlong "/"
        {"\xED\xA0\x80", false}, // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
    };
    for (const auto& row : rows)
        EXPECT_EQ(UnicodeText::isValidUtf8(row.text), row.valid) << row.text;
}

} // namespace
} // namespace vantrel
