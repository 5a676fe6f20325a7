/*
 * Checks that TextNumbering gives each distinct text the next number from 0 on, returns the same
 * number when the text is added again, and turns a number back into its text. One test grows it to
 * thousands of entries, the other fills it with texts that are nearly alike.
 */
#include "analyzers/TextNumbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantrel {
namespace {

TEST(TextNumbering, NumbersTextsInOrderOfFirstSightAcrossGrowth)
{
    TextNumbering numbering;
    EXPECT_EQ(numbering.find("600001.SH"), std::nullopt);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(numbering.add("股" + std::to_string(i)), static_cast<std::size_t>(i));
    // Going backwards over texts already added shows that growth kept the earlier numbers and that
    // adding again returns them.
    for (int i = 4999; i >= 0; --i) {
        const auto text = "股" + std::to_string(i);
        ASSERT_EQ(numbering.add(text), static_cast<std::size_t>(i));
        ASSERT_EQ(numbering.find(text), static_cast<std::size_t>(i));
        ASSERT_EQ(numbering.text(static_cast<std::size_t>(i)), text);
    }
    EXPECT_EQ(numbering.size(), 5000u);
    EXPECT_EQ(numbering.find("股5000"), std::nullopt);
    // The empty text is an entry like any other. It gets 5000, the next free number, so the failed
    // lookup just above didn't use one up.
    EXPECT_EQ(numbering.add(""), 5000u);
    EXPECT_EQ(numbering.find(""), 5000u);
}

TEST(TextNumbering, TellsApartTextsOfEveryLengthThatDifferInOneByte)
{
    // Short texts are hashed by whole and overlapping words; each length takes its own path.
    TextNumbering numbering;
    std::vector<std::string> texts;
    for (std::size_t length = 0; length <= 24; ++length) {
        // The changed byte is the first, the middle or the last. Length 0 is handled apart because
        // length - 1 would wrap around.
        for (const std::size_t at : {std::size_t{0}, length / 2, length == 0 ? 0 : length - 1}) {
            std::string text(length, 'a');
            if (length > 0)
                text[at] = 'b';
            texts.push_back(text);
        }
    }
    // Everything is added before anything is looked up, so a text confused with a later one is
    // noticed too.
    std::vector<std::size_t> numbers;
    for (const auto& text : texts)
        numbers.push_back(numbering.add(text));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(numbering.find(texts[i]), numbers[i]) << texts[i];
        EXPECT_EQ(numbering.text(numbers[i]), texts[i]);
    }
    // Short lengths repeat texts: length 0 gives the empty text three times, length 1 gives "b"
    // three times, and length 2 gives two distinct texts. The 75 texts hold 70 distinct ones, and
    // the size must match that.
    std::vector<std::string> distinct = texts;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(numbering.size(), distinct.size());
    EXPECT_EQ(numbering.find(std::string(25, 'a')), std::nullopt);
}

} // namespace
} // namespace vantrel
