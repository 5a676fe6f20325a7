/*
 * Checks how periods with one value per series become grouped bars. PeriodBarGeometry::bars()
 * flattens them into a list without the missing values, and PeriodBarLayout::compute() takes that
 * same list and returns one rectangle per bar in the same order. Hovering works on period IDs,
 * which are distinct from both the label shown and the index in the list.
 */
#include "ui/charts/PeriodBarGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

const std::vector<QString> seriesNames{"A", "B", "C"};

QString plain(double value)
{
    return QString::number(value);
}

TEST(PeriodBarGeometry, FlattensPresentValuesIntoBarsInPeriodThenSeriesOrder)
{
    // The first period yields one bar and the second three, since its fourth value has no series:
    // four bars altogether.
    const std::vector<PeriodBarPoint> points{{2023, "2023", {1.5, std::nullopt}}, {-5, "Q-5", {1, 2, 3, 4}}};
    const auto bars = PeriodBarGeometry::bars(seriesNames, points);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].id, "2023#A");
    EXPECT_EQ(bars[0].value, 1.5);
    // The ID is built from the period's number and not from its label, which here is "Q-5".
    EXPECT_EQ(bars[1].id, "-5#A");
    EXPECT_EQ(bars[3].id, "-5#C") << "values beyond the series draw nothing";
    EXPECT_EQ(bars[3].periodID, -5);
    EXPECT_EQ(bars[3].period, "Q-5");
    EXPECT_TRUE(PeriodBarGeometry::bars({}, points).empty());
    EXPECT_TRUE(PeriodBarGeometry::bars(seriesNames, {}).empty());
}

TEST(PeriodBarGeometry, TooltipListsEverySeriesWithADashForMissingValues)
{
    const PeriodBarPoint point{1, "2023", {1.5, std::nullopt}};
    // B is present but empty and C is beyond the end of the values; both read as a dash, so the
    // lines keep matching the series.
    EXPECT_EQ(PeriodBarGeometry::tooltipLines(seriesNames, point, plain), (QStringList{"A 1.5", "B —", "C —"}));
    const PeriodBarPoint surplus{1, "2023", {1, 2, 3, 4}};
    EXPECT_EQ(PeriodBarGeometry::tooltipLines(seriesNames, surplus, plain), (QStringList{"A 1", "B 2", "C 3"}));
    EXPECT_TRUE(PeriodBarGeometry::tooltipLines({}, point, plain).isEmpty());
}

TEST(PeriodBarGeometry, HoverFadesOtherPeriodsAndFindsTheFirstMatchingPeriod)
{
    // The last two periods share a label but not an ID, which shows by which of the two a lookup
    // goes.
    const std::vector<PeriodBarPoint> points{{1, "2022", {1}}, {2, "2023", {2}}, {3, "2023", {3}}};
    const auto bars = PeriodBarGeometry::bars(seriesNames, points);
    EXPECT_EQ(PeriodBarGeometry::opacity(bars[0], std::nullopt), 1.0);
    EXPECT_EQ(PeriodBarGeometry::opacity(bars[0], 2), 0.3);
    EXPECT_EQ(PeriodBarGeometry::opacity(bars[1], 2), 1.0);
    EXPECT_EQ(PeriodBarGeometry::opacity(bars[1], 99), 0.3) << "an unknown period dims everything";

    // This result is an index into points: the period with ID 3 is at index 2.
    EXPECT_EQ(PeriodBarGeometry::hoveredPeriod(points, 3), 2);
    EXPECT_EQ(PeriodBarGeometry::hoveredPeriod(points, 99), std::nullopt);
    EXPECT_EQ(PeriodBarGeometry::hoveredPeriod(points, std::nullopt), std::nullopt);
    // This result is an ID and not an index: the first period called "2023" is at index 1 and has
    // the ID 2.
    EXPECT_EQ(PeriodBarGeometry::periodNamed(points, "2023"), 2) << "two periods with one label: the first";
    EXPECT_EQ(PeriodBarGeometry::periodNamed(points, "1999"), std::nullopt);
}

TEST(PeriodBarLayout, GroupsSeriesSideBySideWithinEachPeriodSlot)
{
    const std::vector<PeriodBarPoint> points{{1, "2022", {100, -50, std::nullopt}}, {2, "2023", {200, 50, 25}}};
    // The missing C of 2022 makes no bar, so the rectangles are 0 and 1 for 2022 and 2 to 4 for
    // 2023.
    const auto bars = PeriodBarGeometry::bars(seriesNames, points);
    const auto layout = PeriodBarLayout::compute(seriesNames, points, bars, QRectF(0, 0, 400, 200));
    ASSERT_EQ(layout.barRects.size(), bars.size());
    EXPECT_LE(layout.yTicks.low, -50);
    EXPECT_GE(layout.yTicks.high, 200);
    const double zero = layout.y.map(0);
    // y grows downwards, so a positive bar has its bottom on the zero line and a negative one its
    // top.
    EXPECT_DOUBLE_EQ(layout.barRects[0].bottom(), zero);
    EXPECT_DOUBLE_EQ(layout.barRects[1].top(), zero) << "a negative value hangs below zero";
    EXPECT_LT(layout.barRects[0].right(), layout.barRects[1].left());
    EXPECT_LT(layout.barRects[1].right(), 200) << "the first period keeps to its slot";
    EXPECT_GT(layout.barRects[2].left(), 200);
    // Each period has a slot of 200. The A bars are exactly that far apart although 2022 lacks its
    // C, so a missing value leaves a gap and does not shift the others.
    EXPECT_DOUBLE_EQ(layout.barRects[2].left() - layout.barRects[0].left(), 200) << "series keep their slot";
    EXPECT_EQ(layout.categoryAt(50), "2022");
    EXPECT_EQ(layout.categoryAt(250), "2023");
    EXPECT_EQ(layout.categoryAt(450), std::nullopt);

    // With no periods there is no slot to divide the width by, and no category to find.
    const auto empty = PeriodBarLayout::compute(seriesNames, {}, {}, QRectF(0, 0, 400, 200));
    EXPECT_TRUE(empty.barRects.empty());
    EXPECT_EQ(empty.categoryAt(50), std::nullopt);
}

} // namespace
} // namespace vantrel
