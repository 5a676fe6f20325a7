/*
 * Tests the mapping from a number's sign to a theme colour with a table of values, including
 * infinities, both zeros, NaN and no value at all.
 */
#include "ui/style/SignColor.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace vantrel {
namespace {

TEST(SignColor, RiseAboveZeroFallBelowAndTheChosenColourForNaN)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The rows with NaNColor::down matter most: zero and a missing value must still give the text
    // colour, so the choice applies to NaN alone. The 1e-12 rows show that there is no tolerance
    // band around zero.
    const struct {
        std::optional<double> value;
        NaNColor nanColor;
        ThemeColor color;
    } rows[] = {
        {1e-12, NaNColor::text, ThemeColor::up},          {infinity, NaNColor::down, ThemeColor::up},
        {-1e-12, NaNColor::text, ThemeColor::down},       {-infinity, NaNColor::text, ThemeColor::down},
        {0.0, NaNColor::text, ThemeColor::text},          {-0.0, NaNColor::down, ThemeColor::text},
        {nan, NaNColor::text, ThemeColor::text},          {nan, NaNColor::down, ThemeColor::down},
        {std::nullopt, NaNColor::text, ThemeColor::text}, {std::nullopt, NaNColor::down, ThemeColor::text},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? std::to_string(*row.value) : "none");
        EXPECT_EQ(signColor(row.value, row.nanColor), row.color);
        // A plain double has to give the same colour as the same number inside an optional.
        if (row.value)
            EXPECT_EQ(signColor(*row.value, row.nanColor), row.color);
    }
    EXPECT_EQ(signColor(nan), ThemeColor::text) << "NaN takes the text colour unless told otherwise";
}

} // namespace
} // namespace vantrel
