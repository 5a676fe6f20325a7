#include "ui/charts/BarGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

// The ten points are two margins of five: the first row starts at 5 and five more follow the last
// row.
TEST(HorizontalBarsLayout, HeightIsTwentyTwoPointsARowPlusTen)
{
    struct Row {
        int count;
        double height;
    };
    for (const Row& row : std::vector<Row>{{0, 10}, {1, 32}, {10, 230}})
        EXPECT_EQ(HorizontalBarsLayout::heightFor(row.count), row.height) << row.count;
}

TEST(HorizontalBarsLayout, RowsKeepTheGivenOrderAndTheLongestBarLeavesRoomForItsText)
{
    // 300 wide, labels 40 wide: the plot starts at 48 and is 252 wide.
    const auto layout = HorizontalBarsLayout::compute({20, 50, 10}, {40, 30, 40}, {20, 30, 20}, 300);
    ASSERT_EQ(layout.rows.size(), 3u);
    // The first margin is 5 points and the rows follow 22 apart, whatever their values.
    const double tops[] = {5, 27, 49};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(layout.rows[i].labelRect.top(), tops[i]);
        EXPECT_DOUBLE_EQ(layout.rows[i].labelRect.width(), 40);
        EXPECT_DOUBLE_EQ(layout.rows[i].bar.left(), 48);
        EXPECT_DOUBLE_EQ(layout.rows[i].bar.center().y(), tops[i] + 11);
        EXPECT_DOUBLE_EQ(layout.rows[i].annotation.x(), layout.rows[i].bar.right() + 4);
    }
    // The widest reach (50 with a 30-point text) sets the scale: 50 * unit + 4 + 30 = 252.
    const double unit = (252.0 - 34.0) / 50.0;
    // unit is 218 / 50 = 4.36, so the bars are 218 and 87.2 points long. The other rows' texts end
    // well before the edge and have no say in the scale.
    EXPECT_DOUBLE_EQ(layout.rows[1].bar.width(), 50 * unit);
    EXPECT_DOUBLE_EQ(layout.rows[0].bar.width(), 20 * unit);
    // The longest bar ends at 48 + 218 = 266 and its text runs from 270 to 300, exactly the edge,
    // hence the small allowance for rounding.
    EXPECT_LE(layout.rows[1].annotation.x() + 30, 300.0 + 1e-9);
}

TEST(HorizontalBarsLayout, NegativeBarsGrowLeftOfZeroAndDegenerateValuesDrawNothing)
{
    const auto mixed = HorizontalBarsLayout::compute({-10, 10}, {0, 0}, {10, 10}, 208);
    // Span -10 .. 10 over 200 points less the gap and the text.
    const double zero = mixed.rows[1].bar.left();
    // Both bars touch the zero line, one with its right end and one with its left, and equal
    // amounts give equal lengths on either side.
    EXPECT_DOUBLE_EQ(mixed.rows[0].bar.right(), zero);
    EXPECT_DOUBLE_EQ(mixed.rows[0].bar.width(), mixed.rows[1].bar.width());
    // With labels of no width the plot starts at 8, so zero must lie inside it to leave room for
    // the negative bar.
    EXPECT_GT(zero, 8.0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With nothing but zeros and NaN there is no span to divide by. The bars must come out with no
    // width at the plot's left edge, 10 + 8 = 18, and the NaN must not spread to the other rows.
    const auto flat = HorizontalBarsLayout::compute({0, nan, 0}, {10, 10, 10}, {5, 5, 5}, 200);
    for (const auto& row : flat.rows) {
        EXPECT_EQ(row.bar.width(), 0.0);
        EXPECT_DOUBLE_EQ(row.bar.left(), 18.0);
    }
    EXPECT_TRUE(HorizontalBarsLayout::compute({}, {}, {}, 200).rows.empty());
}

TEST(HorizontalBarsLayout, LongLabelsTakeAtMostTwoFifthsOfTheWidth)
{
    // The label asks for 500 points but gets 300 * 2 / 5 = 120, and the plot starts 8 points after
    // it.
    const auto layout = HorizontalBarsLayout::compute({1}, {500}, {10}, 300);
    EXPECT_DOUBLE_EQ(layout.rows[0].labelRect.width(), 120);
    EXPECT_DOUBLE_EQ(layout.rows[0].bar.left(), 128);
}

// A label's widest token widens the column up to three fifths of the width, so it is never split.
TEST(HorizontalBarsLayout, TheLabelColumnHoldsTheWidestTokenWhole)
{
    // The limit is the larger of 120 (two fifths of 300) and the token's width, the latter held at
    // 180 (three fifths). A token of 100 changes nothing, 150 widens the column to 150, and 250
    // stops at 180.
    const struct {
        double tokenWidth;
        double column;
    } rows[] = {{0, 120}, {100, 120}, {150, 150}, {250, 180}};
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(HorizontalBarsLayout::labelColumn({500}, 300, row.tokenWidth), row.column) << row.tokenWidth;
        // compute has to arrive at the same column as labelColumn, or text wrapped for one width
        // would be laid out in another.
        const auto layout = HorizontalBarsLayout::compute({1}, {500}, {10}, 300, {2}, 14, row.tokenWidth);
        EXPECT_DOUBLE_EQ(layout.rows[0].labelRect.width(), row.column) << row.tokenWidth;
    }
    EXPECT_DOUBLE_EQ(HorizontalBarsLayout::labelColumn({90}, 300, 150), 90) << "never wider than the labels";
}

// 22 points is the least a row can have: a single line would need only 14 + 4 = 18 and still gets
// 22.
TEST(HorizontalBarsLayout, AWrappedLabelMakesItsRowTallAndMovesTheRowsBelow)
{
    // The middle label on three lines of 14 points: a row of 3 * 14 + 4 = 46 instead of 22.
    const auto layout = HorizontalBarsLayout::compute({1, 2, 3}, {40, 500, 40}, {10, 10, 10}, 300, {1, 3, 1}, 14);
    ASSERT_EQ(layout.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(layout.rows[0].labelRect.top(), 5);
    EXPECT_DOUBLE_EQ(layout.rows[1].labelRect.top(), 27);
    EXPECT_DOUBLE_EQ(layout.rows[1].labelRect.height(), 46);
    // The bar stays centred on its label, half of 46 below the row's top.
    EXPECT_DOUBLE_EQ(layout.rows[1].bar.center().y(), 27 + 23);
    // The tall row ends at 27 + 46 = 73, and the next one starts there.
    EXPECT_DOUBLE_EQ(layout.rows[2].labelRect.top(), 73);
    EXPECT_DOUBLE_EQ(layout.height, 73 + 22 + 5);
    // Left out, the line counts mean one line a row, so the wide label is not wrapped here and the
    // height is 76.
    EXPECT_DOUBLE_EQ(HorizontalBarsLayout::compute({1, 2, 3}, {40, 500, 40}, {10, 10, 10}, 300).height,
                     HorizontalBarsLayout::heightFor(3))
        << "labels on one line keep 22 points a row";
}

// Six points a character.
double sixEach(const QString& text)
{
    // A fixed width stands in for font metrics, so the results are the same on every machine.
    return 6.0 * static_cast<double>(text.size());
}

TEST(VerticalBarsLayout, ColumnsStandOnTheAxisWithTheirTextAbove)
{
    // The 12 is the height of the value text and the 14 the height of one label line.
    const auto layout = VerticalBarsLayout::compute({4, 8, 2}, {"a", "b", "c"}, sixEach, 12, 14, QSizeF(300, 120));
    // Plot 120 - 14 - 4 = 102 high; the tallest column and its 2 + 12 points of text fill it.
    EXPECT_DOUBLE_EQ(layout.plot.height(), 102);
    ASSERT_EQ(layout.columns.size(), 3u);
    // The tallest column leaves 12 + 2 points free and is 88 high, so the value 4 gives a column
    // of 44.
    EXPECT_DOUBLE_EQ(layout.columns[1].bar.top(), 14);
    EXPECT_DOUBLE_EQ(layout.columns[1].annotation.y(), 12);
    EXPECT_DOUBLE_EQ(layout.columns[0].bar.height(), layout.columns[1].bar.height() / 2);
    for (size_t i = 0; i < 3; ++i) {
        // Three columns share 300 points: each is centred in its own 100.
        EXPECT_DOUBLE_EQ(layout.columns[i].centre, 50 + 100.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(layout.columns[i].bar.bottom(), 102);
    }
    EXPECT_EQ(layout.labels.labels.size(), 3u);
    EXPECT_EQ(layout.labels.lineCount(), 1);
    EXPECT_DOUBLE_EQ(layout.labelTop, 106);
}

TEST(VerticalBarsLayout, CrowdedLabelsTakeTwoLinesUnderALowerPlotAndEmptyDataLeavesAnEmptyPlot)
{
    // Ten columns on 200 points stand 20 apart, and a gap of 6 leaves 14. Two characters take 12,
    // while the whole label would need 30.
    std::vector<double> values(10, 1.0);
    // Columns 20 apart leave each label 14 points: "AB CD" goes onto two lines of two.
    const auto crowded =
        VerticalBarsLayout::compute(values, std::vector<QString>(10, "AB CD"), sixEach, 12, 14, QSizeF(200, 100));
    ASSERT_EQ(crowded.labels.labels.size(), 10u);
    for (const auto& label : crowded.labels.labels)
        EXPECT_EQ(label.lines, (QStringList{"AB", "CD"}));
    // The second label line comes out of the plot: 68 points instead of 82, with the labels
    // starting 4 points below it at 72.
    EXPECT_DOUBLE_EQ(crowded.plot.height(), 100 - 2 * 14 - 4);
    EXPECT_DOUBLE_EQ(crowded.labelTop, 72);

    const auto empty = VerticalBarsLayout::compute({}, {}, sixEach, 12, 14, QSizeF(200, 100));
    EXPECT_TRUE(empty.columns.empty());
    // Without data one label line stays reserved: 100 - 14 - 4 = 82.
    EXPECT_DOUBLE_EQ(empty.plot.height(), 82);
}

} // namespace
} // namespace vantrel
