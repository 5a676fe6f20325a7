/*
 * Checks the numbers behind a waterfall chart, with no widget involved. Steps go into
 * WaterfallGeometry::bars, which carries a running level from step to step and gives back a start,
 * end, colour and text for each bar it makes; expectBars compares that result with a literal
 * table. The layout test passes the same steps, together with the bars made from them, to
 * WaterfallLayout::compute and checks the resulting rectangles.
 */
#include "ui/charts/WaterfallGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace waterfall_geometry_test {

using Kind = WaterfallStep::Kind;

struct ExpectedBar {
    QString label;
    double start;
    double end;
    ThemeColor color;
    QString text;
};

void expectBars(const std::vector<WaterfallStep>& steps, const std::vector<ExpectedBar>& expected)
{
    const auto bars = WaterfallGeometry::bars(steps);
    // The assertion returns from this helper before the loop can index past the shorter list. It
    // leaves only the helper, so the calling test still runs its next case.
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        // A bar's id is the label of its step, so one expected value serves both checks.
        EXPECT_EQ(bars[i].id, expected[i].label);
        EXPECT_EQ(bars[i].label, expected[i].label);
        EXPECT_EQ(bars[i].start, expected[i].start);
        EXPECT_EQ(bars[i].end, expected[i].end);
        EXPECT_EQ(bars[i].color, expected[i].color);
        EXPECT_EQ(bars[i].text, expected[i].text);
    }
}

TEST(WaterfallGeometry, TotalsStandOnZeroAndDeltasFloatFromTheRun)
{
    // The run goes 1e8, then 1e8 - 2e7 = 8e7, then 8e7 - 3e7 = 5e7. A delta bar spans the level
    // before and after it, while a total starts from zero again.
    expectBars({{"净利润", 1e8, Kind::total},
                {"应计", -2e7, Kind::delta},
                {"经营现金流", 8e7, Kind::total},
                {"资本开支", -3e7, Kind::delta},
                {"自由现金流", 5e7, Kind::total}},
               {{"净利润", 0, 1e8, ThemeColor::accent, "1亿"},
                {"应计", 1e8, 8e7, ThemeColor::down, "-2000万"},
                {"经营现金流", 0, 8e7, ThemeColor::accent, "8000万"},
                {"资本开支", 8e7, 5e7, ThemeColor::down, "-3000万"},
                {"自由现金流", 0, 5e7, ThemeColor::accent, "5000万"}});
    // A delta of zero still gets a bar, with no height, and counts as a rise in both colour and
    // sign.
    expectBars({{"a", 100, Kind::total}, {"b", 0, Kind::delta}},
               {{"a", 0, 100, ThemeColor::accent, "100"}, {"b", 100, 100, ThemeColor::up, "+0"}});
    // With no total in front, the run starts at zero: 0 to 10, then 10 to 6.
    expectBars({{"a", 10, Kind::delta}, {"b", -4, Kind::delta}},
               {{"a", 0, 10, ThemeColor::up, "+10"}, {"b", 10, 6, ThemeColor::down, "-4"}});
    expectBars({{"a", -500, Kind::total}}, {{"a", 0, -500, ThemeColor::accent, "-500"}});
    // The text is rounded but the run is not: 15000 prints as 2万, yet the next bar starts at 15000
    // and ends at 24999. 9999 is below one 万 and prints in full.
    expectBars({{"a", 1.5e4, Kind::delta}, {"b", 9999, Kind::delta}},
               {{"a", 0, 1.5e4, ThemeColor::up, "+2万"}, {"b", 1.5e4, 24999, ThemeColor::up, "+9999"}});
    expectBars({}, {});
}

TEST(WaterfallGeometry, AMissingAmountBreaksTheRunUntilTheNextTotal)
{
    // The empty total leaves the level unknown, so b and c get no bar although they have amounts.
    // d sets the level to 50 and e goes on from there to 55.
    const std::vector<WaterfallStep> steps{{"a", std::nullopt, Kind::total},
                                           {"b", 10, Kind::delta},
                                           {"c", 20, Kind::delta},
                                           {"d", 50, Kind::total},
                                           {"e", 5, Kind::delta}};
    expectBars(steps, {{"d", 0, 50, ThemeColor::accent, "50"}, {"e", 50, 55, ThemeColor::up, "+5"}});
    expectBars({{"a", 10, Kind::total}, {"b", std::nullopt, Kind::delta}, {"c", 5, Kind::delta}},
               {{"a", 0, 10, ThemeColor::accent, "10"}});
    // NaN breaks the run just as an empty amount does.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    expectBars({{"a", 10, Kind::total}, {"b", nan, Kind::delta}, {"c", 5, Kind::delta}},
               {{"a", 0, 10, ThemeColor::accent, "10"}});

    struct Row {
        QString category;
        QString text;
        bool missing;
    };
    // The mark follows the step's own amount, not whether it got a bar: b has no bar but keeps its
    // plain label. A category that is no step at all, zz, is marked as missing.
    const std::vector<Row> rows{{"a", "a(—)", true}, {"b", "b", false}, {"d", "d", false}, {"zz", "zz(—)", true}};
    for (const Row& row : rows) {
        const auto label = WaterfallGeometry::axisLabel(steps, row.category);
        EXPECT_EQ(label.text, row.text);
        EXPECT_EQ(label.missing, row.missing) << row.category.toStdString();
    }
}

TEST(WaterfallGeometry, TextGoesAboveRisingAndLevelBarsAndBelowFallingOnes)
{
    EXPECT_TRUE(WaterfallGeometry::textAbove({"a", "a", 0, 10, ThemeColor::accent, ""}));
    EXPECT_TRUE(WaterfallGeometry::textAbove({"a", "a", 100, 100, ThemeColor::up, ""}));
    EXPECT_FALSE(WaterfallGeometry::textAbove({"a", "a", 100, 80, ThemeColor::down, ""}));
    EXPECT_FALSE(WaterfallGeometry::textAbove({"a", "a", 0, -500, ThemeColor::accent, ""}));
}

TEST(WaterfallLayout, BarsSpanTheirStartAndEndOnOneScaleWithZeroInside)
{
    const std::vector<WaterfallStep> steps{
        {"a", 100, Kind::total}, {"gap", std::nullopt, Kind::total}, {"b", -150, Kind::total}};
    const auto bars = WaterfallGeometry::bars(steps);
    const auto layout = WaterfallLayout::compute(steps, bars, QRectF(0, 0, 300, 200));
    EXPECT_EQ(layout.categories.count(), 3) << "a step without a bar keeps its slot";
    EXPECT_LE(layout.yTicks.low, -150);
    EXPECT_GE(layout.yTicks.high, 100);
    const double zero = layout.y.map(0);
    // Screen y grows downwards, so the positive bar touches the zero line with its bottom and the
    // negative one with its top.
    EXPECT_DOUBLE_EQ(layout.barRects[0].bottom(), zero);
    EXPECT_DOUBLE_EQ(layout.barRects[1].top(), zero);
    // Rectangles are indexed by bar, slots by step: barRects[1] is b, which stands in the third
    // slot. Three slots of 300 / 3 = 100 put its centre at 250.
    EXPECT_DOUBLE_EQ(layout.barRects[1].center().x(), 250);
    EXPECT_NEAR(layout.barRects[1].height() / layout.barRects[0].height(), 1.5, 1e-9);
}

} // namespace waterfall_geometry_test
} // namespace vantrel
