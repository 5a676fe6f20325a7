/*
 * Checks the arithmetic behind the line charts without a widget. LineChartLayout::compute() takes
 * points, a plot rectangle and a direction, and gives positions, value ticks and one slot per
 * distinct category. categoryAt() leads from an x back to a category, and
 * LineHover::hoveredPoint() from a category to the index of its first point, which together make
 * the path from pointer to read-out.
 */
#include "ui/charts/LineGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

std::vector<LinePoint> series(std::initializer_list<double> values)
{
    std::vector<LinePoint> points;
    int day = 1;
    // Days count up from 2024-03-01, so the values have distinct categories and get a slot each.
    for (const double value : values)
        points.push_back({QStringLiteral("2024-03-%1").arg(day++, 2, 10, QLatin1Char('0')), value});
    return points;
}

TEST(LineChartLayout, PointsStandAtEvenSlotCentresAndTheValueRangeIsFullyVisible)
{
    const auto layout = LineChartLayout::compute(series({12, 18, 15, 21}), QRectF(0, 10, 400, 100), false);
    ASSERT_EQ(layout.positions.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Four slots share a width of 400, so each is 100 wide and the first centre is at 50.
        EXPECT_DOUBLE_EQ(layout.positions[i].x(), 50 + 100.0 * static_cast<double>(i));
        EXPECT_GE(layout.positions[i].y(), 10);
        EXPECT_LE(layout.positions[i].y(), 110);
    }
    EXPECT_LE(layout.yTicks.low, 12);
    EXPECT_GE(layout.yTicks.high, 21);
    EXPECT_GT(layout.yTicks.low, 0) << "a line chart does not force zero into its domain";
    // y grows downwards, so the larger value, 21 against 12, has the smaller y.
    EXPECT_LT(layout.positions[3].y(), layout.positions[0].y()) << "larger values higher";
}

TEST(LineChartLayout, ReversedPutsTheSmallestValueNearestTheTop)
{
    const auto layout = LineChartLayout::compute(series({1, 30, 12}), QRectF(0, 0, 300, 100), true);
    EXPECT_LT(layout.positions[0].y(), layout.positions[2].y());
    EXPECT_LT(layout.positions[2].y(), layout.positions[1].y());
}

TEST(LineChartLayout, FindsTheCategoryUnderThePointer)
{
    // The plot starts at x 20, so the first slot ends at 120, between the rows 119 and 121. Both
    // outer edges, 20 and 420, still belong to a slot, and one point further out there is none.
    const auto layout = LineChartLayout::compute(series({1, 2, 3, 4}), QRectF(20, 0, 400, 100), false);
    struct Row {
        double x;
        std::optional<QString> expected;
    };
    const std::vector<Row> rows{
        {20, QStringLiteral("2024-03-01")},
        {119, QStringLiteral("2024-03-01")},
        {121, QStringLiteral("2024-03-02")},
        {420, QStringLiteral("2024-03-04")},
        {19, std::nullopt},
        {421, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(layout.categoryAt(row.x), row.expected) << row.x;
    EXPECT_EQ(LineChartLayout::compute({}, QRectF(0, 0, 100, 100), false).categoryAt(50), std::nullopt);
}

TEST(LineChartLayout, RepeatedCategoriesShareOneSlotAndTheFirstPointIsTheHoveredOne)
{
    std::vector<LinePoint> points{{"A", 1}, {"B", 5}, {"B", 3}};
    const auto layout = LineChartLayout::compute(points, QRectF(0, 0, 200, 100), false);
    EXPECT_EQ(layout.categories.count(), 2);
    // Two categories in 200 give slots of 100, so both points named B stand at the same x, one
    // above the other.
    EXPECT_DOUBLE_EQ(layout.positions[1].x(), layout.positions[2].x());
    // The result is an index into points: 1 is the B with the value 5, not the later one with 3.
    EXPECT_EQ(LineHover::hoveredPoint(points, QStringLiteral("B")), 1);
    EXPECT_EQ(LineHover::hoveredPoint(points, QStringLiteral("Z")), std::nullopt);
    EXPECT_EQ(LineHover::hoveredPoint(points, std::nullopt), std::nullopt);
}

TEST(LineChartLayout, FlatSeriesNonFiniteValuesAndTheBaselineStayInsideThePlot)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Equal values span no range, which must not end in a division by zero: the points have to
    // stand strictly inside the plot. The NaN is left out of the drawn positions.
    const auto layout = LineChartLayout::compute(series({7, nan, 7}), QRectF(0, 0, 300, 100), false);
    EXPECT_EQ(layout.drawnPositions().size(), 2u);
    EXPECT_GT(layout.positions[0].y(), 0);
    EXPECT_LT(layout.positions[0].y(), 100);
    EXPECT_DOUBLE_EQ(layout.baselineY(), 100) << "zero lies below the domain, the area stops at the plot";

    const auto mixed = LineChartLayout::compute(series({-10, 10}), QRectF(0, 0, 300, 100), false);
    // Zero is halfway between -10 and 10, so the baseline is halfway down the plot of 100.
    EXPECT_DOUBLE_EQ(mixed.baselineY(), 50);
}

} // namespace
} // namespace vantrel
