/*
 * Checks how bubbles are ranked, sized, placed, found under the pointer and walked through by key.
 * Ranking goes by |x| + |y|, and decides both which bubbles get a label and in what order the
 * labels are handled. BubblePlot turns data values into points, BubbleHitIndex uses such a plot to
 * get from a point back to a bubble, and readingOrder works on points already placed. Results name
 * bubbles by id or by index in the input, so an item that cannot be placed still counts when
 * indexes are read.
 */
#include "ui/charts/BubbleGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

// Each spot's id is its index as text, so expectations can be written as plain numbers; the size
// is the same for all, as ranking does not depend on it here.
std::vector<BubbleSpot> spotsWithReach(const std::vector<std::pair<double, double>>& coordinates)
{
    std::vector<BubbleSpot> spots;
    for (size_t i = 0; i < coordinates.size(); ++i)
        spots.push_back({QString::number(i), coordinates[i].first, coordinates[i].second, 1.0});
    return spots;
}

QSet<QString> ids(std::initializer_list<int> indexes)
{
    QSet<QString> result;
    for (const int i : indexes)
        result.insert(QString::number(i));
    return result;
}

TEST(BubbleGeometry, LabelsTheTwelveMostExtremeBubblesPlusSelectedAndHovered)
{
    std::vector<std::pair<double, double>> few(12, {1, 1});
    // Exactly twelve bubbles all get a label, even when none stands out.
    EXPECT_EQ(BubbleGeometry::labeled(spotsWithReach(few), std::nullopt, std::nullopt).size(), 12);

    // Sums 14, 13, ... 3 for items 0 to 11, then item 12 with 9 = |-8| + |1| ties item 5 (sum 9 too, 4 + 5).
    std::vector<std::pair<double, double>> many;
    // x is 13 - i and y is 1, so the sum is 14 - i.
    for (int i = 0; i < 12; ++i)
        many.push_back({14.0 - i - 1, 1});
    many[5] = {4, 5};
    many.push_back({-8, 1});
    // Item 13 has a sum of just 0.5. Of the fourteen items it and item 11 miss the twelve places.
    many.push_back({0.5, 0});
    const auto spots = spotsWithReach(many);
    EXPECT_EQ(BubbleGeometry::labeled(spots, std::nullopt, std::nullopt), ids({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}))
        << "item 12 (sum 9) ranks before item 11 (sum 3)";

    std::vector<std::pair<double, double>> tie(13, {1, 1});
    // The last item has the same sum of 2, since signs do not count, and so loses its place only
    // by coming last.
    tie[12] = {-1, -1};
    EXPECT_FALSE(BubbleGeometry::labeled(spotsWithReach(tie), std::nullopt, std::nullopt).contains("12"))
        << "with equal sums the earlier items win";

    // Items 13 and 11 are the two that missed the twelve, so naming them adds both: 14 labels.
    const auto both = BubbleGeometry::labeled(spots, QStringLiteral("13"), QStringLiteral("11"));
    EXPECT_EQ(both.size(), 14);
    EXPECT_TRUE(both.contains("13"));
    EXPECT_TRUE(both.contains("11"));
    // Item 0 is among the twelve already, and being selected and hovered as well adds nothing.
    EXPECT_EQ(BubbleGeometry::labeled(spots, QStringLiteral("0"), QStringLiteral("0")).size(), 12);
}

TEST(BubbleGeometry, LabelOrderPutsTheSelectedAndHoveredFirstThenTheMostExtreme)
{
    const auto spots = spotsWithReach({{1, 1}, {-5, 0}, {0.1, 0}, {2, 2}});
    // The sums are 2, 5, 0.1 and 4, which gives the order 1, 3, 0, 2.
    EXPECT_EQ(BubbleGeometry::labelOrder(spots, std::nullopt, std::nullopt), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(BubbleGeometry::labelOrder(spots, QStringLiteral("2"), QStringLiteral("0")),
              (std::vector<int>{2, 0, 1, 3}));
    // A bubble both selected and hovered is listed once, at the front.
    EXPECT_EQ(BubbleGeometry::labelOrder(spots, QStringLiteral("3"), QStringLiteral("3")),
              (std::vector<int>{3, 1, 0, 2}));
}

TEST(BubbleGeometry, AreaGrowsLinearlyWithTheClampedSize)
{
    struct Row {
        double size;
        double area;
    };
    // The area is 40 + 160 * size / 3 with the size held between 0.2 and 3: 1.5 gives 40 + 80 =
    // 120, 3 gives 200, and 0.2 gives 50.67. Sizes below the range, negative ones and NaN all take
    // the smallest area, so no bubble vanishes.
    const std::vector<Row> rows{{0.1, 50.666666666666664},
                                {0.2, 50.666666666666664},
                                {1.5, 120},
                                {3, 200},
                                {10, 200},
                                {-4, 50.666666666666664},
                                {std::numeric_limits<double>::quiet_NaN(), 50.666666666666664}};
    for (const Row& row : rows)
        EXPECT_EQ(BubbleGeometry::area(row.size), row.area) << row.size;
    EXPECT_NEAR(circleDiameterForArea(200), 15.958, 0.001) << "a circle of 200 square points";
}

TEST(BubbleGeometry, OpacityMarksTheSelectedAndTheHoveredBubble)
{
    EXPECT_EQ(BubbleGeometry::opacity("a", QStringLiteral("a"), std::nullopt), 0.95);
    EXPECT_EQ(BubbleGeometry::opacity("a", std::nullopt, QStringLiteral("a")), 0.95);
    EXPECT_EQ(BubbleGeometry::opacity("a", QStringLiteral("b"), std::nullopt), 0.5);
}

TEST(BubblePlot, ScalesKeepZeroInsideAndSkipUnplaceableItems)
{
    // All coordinates are positive, so zero is on the axes only because the scales are made to
    // include it.
    const std::vector<BubbleSpot> spots{{"a", 3, 4, 1}, {"b", 8, 2, 1}};
    const BubblePlot plot = BubblePlot::compute(spots, QRectF(0, 0, 600, 300));
    EXPECT_LE(plot.xTicks.low, 0);
    EXPECT_LE(plot.yTicks.low, 0);
    EXPECT_GE(plot.xTicks.high, 8);
    EXPECT_DOUBLE_EQ(plot.position(0, 0)->x(), 0);
    // Zero sits at the bottom edge, since y grows downwards on screen and upwards in the data.
    EXPECT_DOUBLE_EQ(plot.position(0, 0)->y(), 300);
    // A NaN or infinite coordinate yields no position instead of a point that could not be drawn.
    EXPECT_FALSE(plot.position(std::numeric_limits<double>::quiet_NaN(), 1));
    EXPECT_FALSE(plot.position(1, std::numeric_limits<double>::infinity()));

    // No bubbles still give axes with a real span, so later scaling has something to divide by.
    const BubblePlot empty = BubblePlot::compute({}, QRectF(0, 0, 600, 300));
    EXPECT_EQ(empty.xTicks.low, 0);
    EXPECT_GT(empty.xTicks.high, 0);
}

TEST(BubbleHitIndex, FindsTheNearestBubbleWithinTwentyEightPoints)
{
    // Domain 0 .. 10 on 100 points both ways: value 5 sits at 50.
    BubblePlot plot;
    plot.x = LinearScale{0, 10, 0, 100};
    // The range is given from 100 down to 0, which turns the axis the right way up.
    plot.y = LinearScale{0, 10, 100, 0};
    const std::vector<BubbleSpot> one{{"a", 5, 5, 1}};
    const BubbleHitIndex index(one, plot);
    // The limit is included: 78 is exactly 28 from 50 and hits, 78.01 misses.
    EXPECT_EQ(index.nearest(QPointF(78, 50)), 0);
    EXPECT_EQ(index.nearest(QPointF(50, 22)), 0);
    EXPECT_EQ(index.nearest(QPointF(78.01, 50)), std::nullopt);

    const std::vector<BubbleSpot> pair{{"a", 4, 5, 1}, {"nan", std::nan(""), 5, 1}, {"b", 6, 5, 1}, {"c", 5.5, 5, 1}};
    // The bubbles stand at 40, 60 and 55 across, and the NaN has no place. The answer 3 is an
    // index in the given list, so the skipped item still counts.
    const BubbleHitIndex twins(pair, plot);
    EXPECT_EQ(twins.nearest(QPointF(50, 50)), 3);
    // The distance is measured in both directions: 20.6 to "c" against 22.4 to the other two.
    EXPECT_EQ(twins.nearest(QPointF(50, 70)), 3);
    const std::vector<BubbleSpot> equal{{"a", 4, 5, 1}, {"b", 6, 5, 1}};
    EXPECT_EQ(BubbleHitIndex(equal, plot).nearest(QPointF(50, 50)), 0) << "the earlier of two equally near";
    EXPECT_EQ(BubbleHitIndex(equal, plot).nearest(QPointF(60.5, 50)), 1);
    EXPECT_EQ(BubbleHitIndex({}, plot).nearest(QPointF(50, 50)), std::nullopt);
}

TEST(BubbleGeometry, TooltipSitsRightOfAndAboveTheBubbleInsideItsMargin)
{
    const QSizeF overlay(600, 300);
    // The tooltip starts 12 points right of the bubble's centre and 40 above it.
    EXPECT_EQ(BubbleGeometry::tooltipTopLeft(QPointF(100, 100), overlay), QPointF(112, 60));
    // 562 is held at 600 - 190 = 410, and further down 250 is held at 300 - 90 = 210. At the top
    // -30 becomes 0.
    EXPECT_DOUBLE_EQ(BubbleGeometry::tooltipTopLeft(QPointF(550, 100), overlay).x(), 410);
    EXPECT_DOUBLE_EQ(BubbleGeometry::tooltipTopLeft(QPointF(100, 10), overlay).y(), 0);
    EXPECT_DOUBLE_EQ(BubbleGeometry::tooltipTopLeft(QPointF(100, 290), overlay).y(), 210);
    // In an overlay narrower than 190 the right-hand limit wins, 100 - 190 = -90, even though that
    // lies left of the overlay.
    EXPECT_DOUBLE_EQ(BubbleGeometry::tooltipTopLeft(QPointF(10, 10), QSizeF(100, 50)).x(), -90);
}

TEST(BubbleGeometry, DetailLinesDropEmptyPieces)
{
    EXPECT_EQ(BubbleGeometry::detailLines("a\n\nb\n"), (QStringList{"a", "b"}));
    EXPECT_TRUE(BubbleGeometry::detailLines("").isEmpty());
}

TEST(BubbleGeometry, TheKeysReadTheBubblesInLinesFromTopToBottomEachFromLeftToRight)
{
    // Bubble 1 stands a little lower than bubble 0 but on its line, left of it; bubble 3 has no place.
    const std::vector<std::optional<QPointF>> centres{QPointF(50, 100), QPointF(10, 105), QPointF(30, 40),
                                                      std::nullopt,     QPointF(5, 200),  QPointF(90, 111.9)};
    // The heights 100, 105 and 111.9 lie within 12 points and form one line, read by x as 1, 0, 5.
    // Bubble 3 is left out, and the others keep their original indexes.
    EXPECT_EQ(BubbleGeometry::readingOrder(centres, 12), (std::vector<int>{2, 1, 0, 5, 4}));
    // Now no two bubbles share a line, so the order is by height alone.
    EXPECT_EQ(BubbleGeometry::readingOrder(centres, 1), (std::vector<int>{2, 0, 1, 5, 4})) << "lines one point high";
    EXPECT_TRUE(BubbleGeometry::readingOrder({std::nullopt}, 12).empty());
}

} // namespace
} // namespace vantrel
