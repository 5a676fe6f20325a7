#include "analyzers/TextNumbering.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

TEST(TextNumbering, NumbersTextsInOrderOfFirstSightAcrossGrowth)
{
    TextNumbering numbering;
    EXPECT_EQ(numbering.find("600001.SH"), std::nullopt);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(numbering.add("股" + std::to_string(i)), static_cast<std::size_t>(i));
    for (int i = 4999; i >= 0; --i) {
        const auto text = "股" + std::to_string(i);
        ASSERT_EQ(numbering.add(text), static_cast<std::size_t>(i));
        ASSERT_EQ(numbering.find(text), static_cast<std::size_t>(i));
        ASSERT_EQ(numbering.text(static_cast<std::size_t>(i)), text);
    }
    EXPECT_EQ(numbering.size(), 5000u);
    EXPECT_EQ(numbering.find("股5000"), std::nullopt);
    EXPECT_EQ(numbering.add(""), 5000u);
    EXPECT_EQ(numbering.find(""), 5000u);
}

} // namespace
} // namespace vantrel
