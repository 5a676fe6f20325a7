/*
 * Drives line charts in a test window and reads back what they show. A simulated pointer position
 * is turned into the category under it; the dots of that category grow and a read-out is laid over
 * the window, until the pointer leaves or new points drop the category. The hover tests share a
 * fixture with a fresh chart of four days, while the axis label tests build their own charts.
 * Pointer positions are mostly taken from the chart's current layout, so they follow its geometry.
 */
#include "ui/charts/LineCharts.h"

#include "ChartTestHost.h"
#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::ChartHost;

std::vector<LinePoint> days(int count)
{
    std::vector<LinePoint> points;
    // The values repeat 10, 11, 12 and the day is padded to two digits, so days(4) ends with
    // 2024-03-04 at 10.
    for (int i = 0; i < count; ++i)
        points.push_back({QStringLiteral("2024-03-%1").arg(i + 1, 2, 10, QLatin1Char('0')), 10.0 + (i % 3)});
    return points;
}

QString withUnit(double value)
{
    return QString::number(value) + QStringLiteral(" 名");
}

class HoverLineSeriesTest : public ::testing::Test {
protected:
    // Must be declared before host, which is built from it. The chart sits inside host.window, so
    // Qt deletes it together with that window.
    HoverLineSeries* chart = new HoverLineSeries(days(4), ThemeColor::accent, 160, withUnit);
    ChartHost host{chart};

    // Asks for the layout on every call, so that the position is still right after setPoints().
    // The index must be below the number of points.
    QPointF pointOf(size_t index) const { return chart->currentLayout().positions[index]; }
};

TEST_F(HoverLineSeriesTest, PointerOverACategoryGrowsItsDotAndShowsTheReadOut)
{
    EXPECT_EQ(chart->width(), 600);
    EXPECT_EQ(chart->height(), 160);
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);

    // The pointer is 30 below the dot: its x alone picks the category, without touching the dot.
    testing::hover(chart, pointOf(1) + QPointF(0, 30));
    EXPECT_EQ(chart->hovered(), QStringLiteral("2024-03-02"));
    EXPECT_EQ(chart->dotArea(1), 60);
    EXPECT_EQ(chart->dotArea(0), 14);
    const ChartTooltipOverlay* overlay = chart->tooltipOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->tooltip(), (ChartTooltip{"2024-03-02", {"11 名"}}));
    EXPECT_EQ(overlay->parentWidget(), &host.window) << "drawn over the window, not clipped by the chart";
    // The overlay is a child of the window, so the chart's rectangle has to be brought into window
    // coordinates before the two can be compared.
    const QRect inWindow(chart->mapTo(&host.window, QPoint(0, 0)), chart->size());
    const double plotTop = inWindow.top() + chart->currentLayout().plot.top();
    // top() + height() is the real lower edge, as QRect::bottom() lies one less. The tolerance of
    // 1 allows for whole-pixel widget geometry.
    EXPECT_NEAR(overlay->geometry().top() + overlay->height(), plotTop - 2, 1.0) << "2 points above the rule";
    EXPECT_LT(overlay->geometry().top(), inWindow.top()) << "sticking out above the chart";
    EXPECT_NEAR(overlay->geometry().center().x(), inWindow.left() + pointOf(1).x(), 1.0);

    // Going straight to another category, with no leave between, must shrink the old dot again.
    testing::hover(chart, pointOf(2));
    EXPECT_EQ(chart->hovered(), QStringLiteral("2024-03-03"));
    EXPECT_EQ(chart->dotArea(1), 14);
    EXPECT_EQ(chart->tooltipOverlay()->tooltip().title, "2024-03-03");

    testing::leave(chart);
    EXPECT_EQ(chart->hovered(), std::nullopt);
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(chart->dotArea(i), 14);
}

TEST_F(HoverLineSeriesTest, TheReadOutFollowsTheChartWhenTheLayoutMovesIt)
{
    testing::hover(chart, pointOf(1));
    const ChartTooltipOverlay* overlay = chart->tooltipOverlay();
    ASSERT_NE(overlay, nullptr);
    const QPoint before = overlay->pos();
    // The top margin and the window both grow by 30, so the chart moves down without losing
    // height.
    host.window.layout()->setContentsMargins(20, ChartHost::roomAbove + 30, 20, 20);
    host.window.resize(host.window.width(), host.window.height() + 30);
    // The layout does its work on posted events, so they have to run before the new position is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(overlay->pos(), before + QPoint(0, 30)) << "not left behind where the chart was";
}

TEST_F(HoverLineSeriesTest, TheReadOutStaysWithinTheChartsWidth)
{
    testing::hover(chart, pointOf(3));
    const ChartTooltipOverlay* overlay = chart->tooltipOverlay();
    ASSERT_NE(overlay, nullptr);
    const QRect inWindow(chart->mapTo(&host.window, QPoint(0, 0)), chart->size());
    EXPECT_LE(overlay->geometry().right(), inWindow.right());
    EXPECT_GE(overlay->geometry().left(), inWindow.left());
}

TEST_F(HoverLineSeriesTest, RepeatedCategoriesDescribeTheFirstPointAndGrowBothDots)
{
    chart->setPoints({{"A", 1}, {"B", 5}, {"B", 3}});
    // The hover is held as a category and not as a point, so both dots named B grow, while the
    // read-out takes the first value, 5.
    testing::hover(chart, pointOf(1));
    EXPECT_EQ(chart->dotArea(1), 60);
    EXPECT_EQ(chart->dotArea(2), 60);
    ASSERT_NE(chart->tooltipOverlay(), nullptr);
    EXPECT_EQ(chart->tooltipOverlay()->tooltip(), (ChartTooltip{"B", {"5 名"}}));
}

TEST_F(HoverLineSeriesTest, AnEmptySeriesHasNoReadOut)
{
    chart->setPoints({});
    // With no points there is no position to ask for, so this is simply the middle of the 600 by
    // 160 chart.
    testing::hover(chart, QPointF(300, 80));
    EXPECT_EQ(chart->hovered(), std::nullopt);
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);
    EXPECT_TRUE(chart->shownTickLabels().isEmpty());
}

TEST_F(HoverLineSeriesTest, NewPointsWithoutTheHoveredCategoryHideTheReadOut)
{
    testing::hover(chart, pointOf(1));
    ASSERT_NE(chart->tooltipOverlay(), nullptr);
    chart->setPoints({{"X", 1}});
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);
}

TEST(LineSeries, LabelsAboutFiveDaysByTheirMonthAndDay)
{
    auto* chart = new LineSeries(days(20));
    ChartHost host(chart, 600);
    // Every fifth day from the first, and then the last day, although it is only four after the
    // 16th.
    EXPECT_EQ(chart->shownTickLabels(), (QStringList{"03-01", "03-06", "03-11", "03-16", "03-20"}));
    EXPECT_EQ(chart->valueAxisLabels().texts.front(), "10") << "NumberFormat's number is the default";

    // Categories that are not dates are shown whole.
    chart->setPoints({{"W12A", 1}, {"W13A", 2}});
    EXPECT_EQ(chart->shownTickLabels(), (QStringList{"W12A", "W13A"}));
}

TEST(LineSeries, ANarrowChartDropsLabelsThatWouldOverlap)
{
    auto* chart = new LineSeries(days(20));
    ChartHost host(chart, 110);
    const QStringList shown = chart->shownTickLabels();
    // Five labels do not fit into 110, so some must go, but the first one stays.
    EXPECT_LT(shown.size(), 5);
    EXPECT_EQ(shown.front(), "03-01");
}

} // namespace
} // namespace vantrel
