/*
 * Drives the interactive charts as a user would: each is shown in a real window, mouse events are
 * sent to it, and its hovered item, tooltip overlay and signals are read back. Fixtures hold the
 * chart, its host window and a signal spy. Positions to point at come from the chart's own
 * geometry, so they follow its data and size. Bubble charts are covered first, then period bars,
 * tooltip wrapping and the waterfall chart. One label test compares screenshots, since it concerns
 * what is really painted.
 */
#include "ui/charts/BubbleChart.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/LabelPlacement.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/charts/WaterfallChart.h"

#include "ChartTestHost.h"
#include "ChartTestPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::ChartHost;
using testing::shownPixels;

// The fixed 1.0 goes with the area(1.0) from which the label test works out a bubble's diameter;
// change both together.
BubbleItem industry(const QString& id, double x, double y, const QString& detail = {})
{
    return BubbleItem{id, id + "行业", x, y, 1.0, ThemeColor::up, detail};
}

class BubbleChartTest : public ::testing::Test {
protected:
    // Member order matters: the chart must exist before the host and the spy are built from it.
    // The host's layout makes the chart a child of the window, which deletes it, so the fixture
    // does not.
    BubbleChart* chart =
        new BubbleChart({industry("a", -4, 2, "涨幅 -4%\n\n动量 2%\n"), industry("b", 6, -3), industry("c", 1, 5)},
                        std::nullopt, QStringLiteral("涨幅"), QStringLiteral("动量"), 320);
    ChartHost host{chart};
    QSignalSpy spy{chart, &BubbleChart::selectionRequested};

    // Asks the chart anew on each call, so the position stays right after setItems. The item must
    // have a position, as the optional is dereferenced unchecked.
    QPointF centreOf(size_t index) const { return *chart->position(chart->items()[index]); }
};

TEST_F(BubbleChartTest, HoveringABubbleShowsItsDetailBesideIt)
{
    testing::hover(chart, centreOf(0) + QPointF(20, 0));
    EXPECT_EQ(chart->hovered(), QStringLiteral("a"));
    ASSERT_NE(chart->tooltipOverlay(), nullptr);
    // The detail text is split into lines and its blank ones dropped, including the one after the
    // final line break.
    EXPECT_EQ(chart->tooltipOverlay()->tooltip(), (ChartTooltip{"a行业", {"涨幅 -4%", "动量 2%"}}));
    const QPointF expected = BubbleGeometry::tooltipTopLeft(centreOf(0), QSizeF(chart->size()));
    // The overlay's position is in window coordinates, hence the mapping from the chart's.
    EXPECT_EQ(chart->tooltipOverlay()->pos(), chart->mapTo(&host.window, expected.toPoint()));

    testing::hover(chart, centreOf(0) + QPointF(28.5, 0));
    EXPECT_EQ(chart->hovered(), std::nullopt) << "more than 28 points away";
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);

    testing::hover(chart, centreOf(1));
    testing::leave(chart);
    EXPECT_EQ(chart->hovered(), std::nullopt);
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);
}

TEST_F(BubbleChartTest, ClicksReportTheBubbleUnderThePointerOrNone)
{
    // Setting the selection from code emits nothing: the spy counts just the three clicks that
    // follow.
    chart->setSelected(QStringLiteral("a"));
    testing::click(chart, centreOf(1) + QPointF(0, 10));
    testing::click(chart, centreOf(0));
    testing::click(chart, QPointF(2, 2));
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0].at(0).value<std::optional<QString>>(), QStringLiteral("b"));
    EXPECT_EQ(spy[1].at(0).value<std::optional<QString>>(), QStringLiteral("a")) << "deselection is the caller's";
    EXPECT_EQ(spy[2].at(0).value<std::optional<QString>>(), std::nullopt);
}

TEST_F(BubbleChartTest, ZeroStaysInsideBothAxesAndAxisLabelsArePercentages)
{
    const BubblePlot plot = chart->currentPlot();
    EXPECT_LE(plot.xTicks.low, -4);
    EXPECT_GE(plot.xTicks.high, 6);
    EXPECT_GE(plot.y.map(0), plot.plot.top());
    EXPECT_LE(plot.y.map(0), plot.plot.bottom());
    EXPECT_EQ(ChartText::percentAxis(-5), "-5%");
    EXPECT_EQ(ChartText::percentAxis(2.5), "2.5%");
}

TEST_F(BubbleChartTest, ReplacedItemsDropTheTooltipOfAVanishedBubble)
{
    // The tooltip goes because its bubble is gone, though the pointer has not moved and no leave
    // event came.
    testing::hover(chart, centreOf(2));
    ASSERT_NE(chart->tooltipOverlay(), nullptr);
    chart->setItems({industry("z", 1, 1)});
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);
    EXPECT_TRUE(chart->labeled().contains("c")) << "the stale hovered id is still labelled, harmlessly";

    chart->setItems({});
    // With no items left, the next pointer move clears the stale hovered id, and a click still
    // reports, with no bubble.
    testing::hover(chart, QPointF(300, 150));
    testing::click(chart, QPointF(300, 150));
    EXPECT_EQ(chart->hovered(), std::nullopt);
    EXPECT_EQ(spy.back().at(0).value<std::optional<QString>>(), std::nullopt);
}

TEST_F(BubbleChartTest, ALabelInTheWayOfABubbleAboveStaysByItsOwnBubble)
{
    // The lower bubble, the more extreme, is labelled first; the one just above it stands where its label
    // would go. Only the lower one's label has a text, so that what it draws can be told apart.
    const auto items = [](const QString& lowerLabel) {
        BubbleItem lower = industry("lower", 8, -9);
        lower.label = lowerLabel;
        BubbleItem upper = industry("upper", 8, -8);
        upper.label.clear();
        return std::vector<BubbleItem>{lower, upper, industry("far", -9, 9)};
    };
    // Two shots with the same bubbles, differing only in the lower label's text, so every changed
    // pixel near them belongs to that label. The far bubble stretches both axes, which brings the
    // other two close together.
    chart->setItems(items({}));
    const QImage without = shownPixels(host.window);
    chart->setItems(items(QStringLiteral("医药商业")));
    const QImage with = shownPixels(host.window);
    ASSERT_EQ(with.size(), without.size());
    const QPointF lower = centreOf(0);
    const QPointF upper = centreOf(1);
    const double diameter = circleDiameterForArea(BubbleGeometry::area(1.0));
    ASSERT_LT(lower.y() - upper.y(), 20) << "the bubbles stand close, one above the other";
    // Looks from 60 above the upper bubble to 60 below the lower one and 80 to either side, wide
    // enough to catch the label beside either of them.
    const QRect drawn =
        testing::changedPixels(without, with, chart,
                               QRect(QPoint(static_cast<int>(lower.x()) - 80, static_cast<int>(upper.y()) - 60),
                                     QPoint(static_cast<int>(lower.x()) + 80, static_cast<int>(lower.y()) + 60)));
    ASSERT_FALSE(drawn.isEmpty()) << "the lower bubble keeps its label";
    const QRectF text(drawn);
    EXPECT_FALSE(LabelObstacle::circle(upper, diameter).intersects(text)) << "over the bubble above";
    // Not overlapping is not enough: a label closer to the other bubble would be read as that
    // bubble's name.
    EXPECT_LT(LabelPlacement::clearance(text, lower, diameter), LabelPlacement::clearance(text, upper, diameter))
        << "nearer the bubble above than its own";
}

// Each period lists its values in this order; they are matched to the series by position.
const std::vector<PeriodBarSeries> periodSeries{
    {"净利润", ThemeColor::accent}, {"经营现金流", ThemeColor::up}, {"自由现金流", ThemeColor::down}};

class PeriodBarChartTest : public ::testing::Test {
protected:
    PeriodBarChart* chart = new PeriodBarChart(
        periodSeries,
        {{2022, "2022", {1.5e8, -2.5e4, 3e7}}, {2023, "2023", {2.5e8, std::nullopt}}, {2024, "2024", {1e8, 2e8, 5e7}}},
        220);
    ChartHost host{chart};
    QSignalSpy spy{chart, &PeriodBarChart::hoveredChanged};

    // The label must be one of the chart's periods, since the index is dereferenced unchecked.
    double centreOf(const QString& label) const
    {
        const auto layout = chart->currentLayout();
        return layout.x.centre(*layout.periods.indexOf(label));
    }
};

TEST_F(PeriodBarChartTest, HoveringAPeriodHighlightsItAndListsEverySeries)
{
    testing::hover(chart, QPointF(centreOf("2023"), 100));
    EXPECT_EQ(chart->hovered(), 2023);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0].at(0).value<std::optional<qint64>>(), 2023);
    ASSERT_NE(chart->tooltipOverlay(), nullptr);
    // 2023 has an empty second value and no third at all; both read as a dash, so every series
    // keeps its line.
    EXPECT_EQ(chart->tooltipOverlay()->tooltip(),
              (ChartTooltip{"2023", {"净利润 2.5亿", "经营现金流 —", "自由现金流 —"}}));

    testing::leave(chart);
    EXPECT_EQ(chart->hovered(), std::nullopt);
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);
}

// A line wider than the card wraps where a word ends; its value is never cut, nor is the card widened.
TEST(ChartTooltip, ALongLineWrapsAndKeepsItsValueWhole)
{
    const ChartTooltip tooltip{
        "2024Q3",
        {QString::fromUtf8("Operating cash flow(Single quarter) -1,234.56亿"), QString::fromUtf8("净利润 2.5亿")}};
    // One entry per tooltip line, title first, each holding the pieces that line was wrapped into.
    const std::vector<QStringList> rows = tooltip.shownRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList{"2024Q3"});
    ASSERT_GE(rows[1].size(), 2);
    // Joining the pieces with spaces gives the line back, so breaks fall only at spaces and no
    // text is lost.
    EXPECT_EQ(rows[1].join(u' '), tooltip.lines[0]);
    EXPECT_TRUE(rows[1].back().endsWith(QString::fromUtf8("-1,234.56亿"))) << rows[1].join(u'|').toStdString();
    EXPECT_EQ(rows[2], QStringList{QString::fromUtf8("净利润 2.5亿")});
    const ChartTooltipLayout card = tooltip.layout();
    EXPECT_LE(card.size.width(), ChartTooltipLayout::widestCard);
    // The layout keeps one row per tooltip line; a wrapped one is made taller, here by exactly two
    // text lines.
    EXPECT_DOUBLE_EQ(card.rows[1].height(), 2 * ChartText::lineHeight(ChartTooltip::lineFont()));
}

TEST_F(PeriodBarChartTest, APointerOutsideEveryPeriodKeepsTheHighlight)
{
    // Two pixels from the right edge is over the value axis, still inside the chart. Only leaving
    // the chart clears the highlight.
    testing::hover(chart, QPointF(centreOf("2022"), 100));
    testing::hover(chart, QPointF(chart->width() - 2, 100));
    EXPECT_EQ(chart->hovered(), 2022) << "over the value axis there is no period";
}

TEST_F(PeriodBarChartTest, TheCallerCanMoveTheHighlightWithoutAPointer)
{
    chart->setHovered(2024);
    EXPECT_EQ(chart->hovered(), 2024);
    ASSERT_NE(chart->tooltipOverlay(), nullptr);
    // Amounts from 1e8 are written in 亿 and smaller ones in 万: 5e7 / 1e4 = 5000万.
    EXPECT_EQ(chart->tooltipOverlay()->tooltip().lines,
              (QStringList{"净利润 1亿", "经营现金流 2亿", "自由现金流 5000万"}));
    // The unknown id is still kept as hovered, so no bar matches it and the bars fade to 0.3.
    chart->setHovered(99);
    EXPECT_EQ(chart->tooltipOverlay(), nullptr) << "an unknown period shows no read-out";
    EXPECT_EQ(PeriodBarGeometry::opacity(chart->bars()[0], chart->hovered()), 0.3);
}

TEST_F(PeriodBarChartTest, DefaultValueLabelsAreYuan)
{
    const auto& bars = chart->bars();
    // Three series over three periods would make nine bars; 2023 lacks two values, which leaves
    // seven.
    ASSERT_EQ(bars.size(), 7u);
    EXPECT_EQ(chart->shownTooltip(), std::nullopt);
    chart->setHovered(2022);
    // -2.5e4 is -2.5万, which rounds to -3.
    EXPECT_EQ(chart->shownTooltip()->lines[1], "经营现金流 -3万")
        << "the 万 unit takes whole units, halves away from zero";
}

TEST(WaterfallChart, LabelsItsValueAxisInYuanAndKeepsASlotForEveryStep)
{
    // The step without a value gets no bar but keeps its slot, so bar and slot indices part after
    // it: bar 2 is the fourth step and stands at centre 3.
    auto* chart = new WaterfallChart({{"净利润", 1e8, WaterfallStep::Kind::total},
                                      {"应计", -2e7, WaterfallStep::Kind::delta},
                                      {"资本开支", std::nullopt, WaterfallStep::Kind::delta},
                                      {"自由现金流", 5e7, WaterfallStep::Kind::total}},
                                     220);
    ChartHost host(chart);
    EXPECT_EQ(chart->height(), 220);
    EXPECT_EQ(chart->bars().size(), 3u);
    for (const QString& label : chart->valueAxisLabels().texts)
        EXPECT_TRUE(label == "0" || label.endsWith("万") || label.endsWith("亿")) << label.toStdString();
    const auto layout = chart->currentLayout();
    EXPECT_EQ(layout.categories.count(), 4);
    EXPECT_DOUBLE_EQ(layout.barRects[2].center().x(), layout.x.centre(3));
}

} // namespace
} // namespace vantrel
