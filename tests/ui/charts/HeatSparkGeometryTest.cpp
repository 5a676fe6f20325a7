/*
 * Checks the numbers behind two small graphics: the tint of a heat cell, derived from a value and
 * its scale, and the points of a spark line stretched over a box. Both must cope with values that
 * are not finite and with a scale or range of zero.
 */
#include "ui/charts/HeatSparkGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

TEST(HeatCellGeometry, TintGrowsWithTheValueAgainstItsScale)
{
    struct Row {
        double value;
        double scale;
        ThemeColor base;
        double opacity;
        bool white;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Intensity is the value's size over the scale, capped at 1, and opacity is 0.12 + 0.75 times
    // that: -0.01 against 0.04 gives 0.25, hence 0.3075. White text starts just above 0.55. NaN
    // counts as no intensity, while a scale of zero gives full strength.
    const std::vector<Row> rows{
        {0, 0.04, ThemeColor::up, 0.12, false},
        {0.04, 0.04, ThemeColor::up, 0.87, true},
        {-0.08, 0.04, ThemeColor::down, 0.87, true},
        {0.55, 1, ThemeColor::up, 0.12 + 0.75 * 0.55, false},
        {0.5501, 1, ThemeColor::up, 0.12 + 0.75 * 0.5501, true},
        {-0.01, 0.04, ThemeColor::down, 0.12 + 0.75 * 0.25, false},
        {nan, 0.04, ThemeColor::up, 0.12, false},
        {0.3, 0, ThemeColor::up, 0.87, true},
    };
    for (const Row& row : rows) {
        const double t = HeatCellGeometry::intensity(row.value, row.scale);
        EXPECT_EQ(HeatCellGeometry::baseColor(row.value), row.base) << row.value;
        EXPECT_DOUBLE_EQ(HeatCellGeometry::fillOpacity(t), row.opacity) << row.value;
        EXPECT_EQ(HeatCellGeometry::whiteText(t), row.white) << row.value;
    }
}

TEST(SparkLineGeometry, StretchesTheSeriesOverItsBox)
{
    // The lowest value sits at the bottom, y = 20, and the highest at 0; a flat series stays on
    // the bottom.
    EXPECT_EQ(SparkLineGeometry::points({1, 3, 2}, QSizeF(100, 20)),
              (std::vector<QPointF>{{0, 20}, {50, 0}, {100, 10}}));
    EXPECT_EQ(SparkLineGeometry::points({5, 5, 5}, QSizeF(100, 20)),
              (std::vector<QPointF>{{0, 20}, {50, 20}, {100, 20}}));
    EXPECT_TRUE(SparkLineGeometry::points({}, QSizeF(100, 20)).empty());
    EXPECT_TRUE(SparkLineGeometry::points({4}, QSizeF(100, 20)).empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is dropped before the points are spaced, so two remain and span the full width; with
    // fewer than two there is no line.
    EXPECT_EQ(SparkLineGeometry::points({1, nan, 3}, QSizeF(100, 20)), (std::vector<QPointF>{{0, 20}, {100, 0}}));
    EXPECT_TRUE(SparkLineGeometry::points({nan, 2}, QSizeF(100, 20)).empty());
}

} // namespace
} // namespace vantrel
