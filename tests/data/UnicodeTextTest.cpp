#include "data/UnicodeText.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(UnicodeText, TrimmingBlanksKeepsNewlinesAndInnerSpaces)
{
    const struct {
        const char* text;
        const char* blanks; // trimmedBlanks
        const char* white;  // trimmed
    } rows[] = {
        {"", "", ""},
        {" \t ", "", ""},
        {"\u3000600519\u00A0", "600519", "600519"},
        {" 600 519 ", "600 519", "600 519"},
        {"\n600519\n", "\n600519\n", "600519"},
        {" \n ", "\n", ""},
        {"\xE2\x80\x83" "a" "\xE2\x80\xAF", "a", "a"}, // em space, narrow no-break space
        {"\xFF a \xFF", "\xFF a \xFF", "\xFF a \xFF"}, // broken UTF-8 ends the trimming
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UnicodeText::trimmedBlanks(row.text), row.blanks) << row.text;
        EXPECT_EQ(UnicodeText::trimmed(row.text), row.white) << row.text;
    }
}

} // namespace
} // namespace vantrel
