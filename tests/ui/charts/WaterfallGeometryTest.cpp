#include "ui/charts/WaterfallGeometry.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

using Kind = WaterfallStep::Kind;
using Tone = WaterfallBar::Tone;

QString plain(double value)
{
    return QString::number(value, 'f', 0);
}

struct ExpectedBar {
    QString label;
    double start;
    double end;
    Tone tone;
    QString text;
};

void expectBars(const std::vector<WaterfallStep>& steps, const std::vector<ExpectedBar>& expected)
{
    const auto bars = WaterfallGeometry::bars(steps, plain);
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        EXPECT_EQ(bars[i].id, expected[i].label);
        EXPECT_EQ(bars[i].label, expected[i].label);
        EXPECT_EQ(bars[i].start, expected[i].start);
        EXPECT_EQ(bars[i].end, expected[i].end);
        EXPECT_EQ(bars[i].tone, expected[i].tone);
        EXPECT_EQ(bars[i].text, expected[i].text);
    }
}

TEST(WaterfallGeometry, TotalsStandOnZeroAndDeltasFloatFromTheRun)
{
    expectBars({{"净利润", 1e8, Kind::total}, {"应计", -2e7, Kind::delta}, {"经营现金流", 8e7, Kind::total},
                {"资本开支", -3e7, Kind::delta}, {"自由现金流", 5e7, Kind::total}},
               {{"净利润", 0, 1e8, Tone::total, "100000000"}, {"应计", 1e8, 8e7, Tone::fall, "-20000000"},
                {"经营现金流", 0, 8e7, Tone::total, "80000000"}, {"资本开支", 8e7, 5e7, Tone::fall, "-30000000"},
                {"自由现金流", 0, 5e7, Tone::total, "50000000"}});
    expectBars({{"a", 100, Kind::total}, {"b", 0, Kind::delta}}, {{"a", 0, 100, Tone::total, "100"}, {"b", 100, 100, Tone::rise, "+0"}});
    expectBars({{"a", 10, Kind::delta}, {"b", -4, Kind::delta}}, {{"a", 0, 10, Tone::rise, "+10"}, {"b", 10, 6, Tone::fall, "-4"}});
    expectBars({{"a", -500, Kind::total}}, {{"a", 0, -500, Tone::total, "-500"}});
    expectBars({}, {});
}

TEST(WaterfallGeometry, AMissingAmountBreaksTheRunUntilTheNextTotal)
{
    const std::vector<WaterfallStep> steps{
        {"a", std::nullopt, Kind::total}, {"b", 10, Kind::delta}, {"c", 20, Kind::delta}, {"d", 50, Kind::total}, {"e", 5, Kind::delta}};
    expectBars(steps, {{"d", 0, 50, Tone::total, "50"}, {"e", 50, 55, Tone::rise, "+5"}});
    expectBars({{"a", 10, Kind::total}, {"b", std::nullopt, Kind::delta}, {"c", 5, Kind::delta}}, {{"a", 0, 10, Tone::total, "10"}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    expectBars({{"a", 10, Kind::total}, {"b", nan, Kind::delta}, {"c", 5, Kind::delta}}, {{"a", 0, 10, Tone::total, "10"}});

    struct Row {
        QString category;
        QString text;
        bool missing;
    };
    const std::vector<Row> rows{{"a", "a(—)", true}, {"b", "b", false}, {"d", "d", false}, {"zz", "zz(—)", true}};
    for (const Row& row : rows) {
        const auto label = WaterfallGeometry::axisLabel(steps, row.category);
        EXPECT_EQ(label.text, row.text);
        EXPECT_EQ(label.missing, row.missing) << row.category.toStdString();
    }
}

TEST(WaterfallGeometry, TextGoesAboveRisingAndLevelBarsAndBelowFallingOnes)
{
    EXPECT_TRUE(WaterfallGeometry::textAbove({"a", "a", 0, 10, Tone::total, ""}));
    EXPECT_TRUE(WaterfallGeometry::textAbove({"a", "a", 100, 100, Tone::rise, ""}));
    EXPECT_FALSE(WaterfallGeometry::textAbove({"a", "a", 100, 80, Tone::fall, ""}));
    EXPECT_FALSE(WaterfallGeometry::textAbove({"a", "a", 0, -500, Tone::total, ""}));
}

TEST(WaterfallLayout, BarsSpanTheirStartAndEndOnOneScaleWithZeroInside)
{
    const std::vector<WaterfallStep> steps{{"a", 100, Kind::total}, {"gap", std::nullopt, Kind::total}, {"b", -150, Kind::total}};
    const auto bars = WaterfallGeometry::bars(steps, plain);
    const auto layout = WaterfallLayout::compute(steps, bars, QRectF(0, 0, 300, 200));
    EXPECT_EQ(layout.categories.count(), 3) << "a step without a bar keeps its slot";
    EXPECT_LE(layout.yTicks.low, -150);
    EXPECT_GE(layout.yTicks.high, 100);
    const double zero = layout.y.map(0);
    EXPECT_DOUBLE_EQ(layout.barRects[0].bottom(), zero);
    EXPECT_DOUBLE_EQ(layout.barRects[1].top(), zero);
    EXPECT_DOUBLE_EQ(layout.barRects[1].center().x(), 250);
    EXPECT_NEAR(layout.barRects[1].height() / layout.barRects[0].height(), 1.5, 1e-9);
}

}  // namespace
}  // namespace vantrel
