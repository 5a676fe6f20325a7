/*
 * Builds the bar charts, heat cell and spark line as live widgets and compares what they report
 * about themselves with what they paint. Charts made with new go into a ChartHost before their
 * layout or hover text is read; the other widgets stand on the stack and are rendered straight to
 * an image. The heat cell and spark line tests set the appearance before they read a colour, since
 * the theme's colours depend on it. Several tests then change the same widget and read it again,
 * so stale heights, texts or pictures show up.
 */
#include "ui/charts/BarCharts.h"
#include "ui/charts/HeatCell.h"
#include "ui/charts/SparkLine.h"

#include "ChartTestHost.h"
#include "ChartTestPrinters.h"
#include "support-qt/QtTestHelpers.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::ChartHost;

TEST(HorizontalBars, SizesItselfToItsRowsAndKeepsTheGivenOrder)
{
    auto* chart = new HorizontalBars({{"B", 3}, {"A", 1}, {"C", 2}});
    ChartHost host(chart);
    // Three rows of 22 points and 10 points of margin give 76.
    EXPECT_EQ(chart->height(), 3 * 22 + 10);
    const auto layout = chart->currentLayout();
    ASSERT_EQ(layout.rows.size(), 3u);
    EXPECT_LT(layout.rows[0].labelRect.top(), layout.rows[1].labelRect.top());
    EXPECT_LT(layout.rows[1].labelRect.top(), layout.rows[2].labelRect.top());
    EXPECT_GT(layout.rows[0].bar.width(), layout.rows[2].bar.width()) << "B (3) is the top row, not sorted";

    // The height follows setItems at once, with no event loop in between: no rows leave the 10
    // points of margin, ten rows give 10 * 22 + 10 = 230.
    chart->setItems({});
    EXPECT_EQ(chart->height(), 10);
    chart->setItems(std::vector<BarItem>(10, BarItem{"x", 1}));
    EXPECT_EQ(chart->height(), 230);
}

TEST(HorizontalBars, ItemColoursOverrideTheChartColour)
{
    // Only "b" carries a tint of its own; "a" and "c" fall back to the colour given to the chart.
    auto* chart = new HorizontalBars({{"a", 1}, {"b", 2, Tint(ThemeColor::up)}, {"c", 3}}, ThemeColor::accent);
    EXPECT_EQ(chart->barColor(0), Tint(ThemeColor::accent));
    EXPECT_EQ(chart->barColor(1), Tint(ThemeColor::up));
    EXPECT_EQ(chart->barColor(2), Tint(ThemeColor::accent));
    ChartHost host(chart);
    // The picture has to hold both colours, so the item's tint must reach the painting and not
    // just barColor.
    const QImage image = testing::render(*chart, 600);
    EXPECT_TRUE(testing::containsColor(image, Theme::color(ThemeColor::up)));
    EXPECT_TRUE(testing::containsColor(image, Theme::color(ThemeColor::accent)));
}

TEST(HorizontalBars, ValuesUseTheSharedNumberFormatUnlessToldOtherwise)
{
    HorizontalBars chart({{"a", 1234.567}, {"b", 0.123456}});
    // The number of decimals depends on the size of the value: 1234.567 keeps two, 0.123456 keeps
    // four.
    EXPECT_EQ(chart.valueText(0), "1234.57");
    EXPECT_EQ(chart.valueText(1), "0.1235");

    // The label function captures this counter by reference, so it is declared before the chart
    // and outlives it.
    int calls = 0;
    HorizontalBars empty;
    empty.setValueLabel([&](double value) {
        ++calls;
        return QString::number(value);
    });
    testing::render(empty, 300);
    EXPECT_EQ(calls, 0) << "an empty chart formats nothing";
    // A label function set later replaces the shared format for items already there: 1234.567
    // rounds to 1235 before the suffix is added.
    chart.setValueLabel([](double value) { return QString::number(value, 'f', 0) + "只"; });
    EXPECT_EQ(chart.valueText(0), "1235只");
}

TEST(VerticalBars, AnnotatesWithTheSharedNumberFormatAndHasItsOwnHeight)
{
    auto* chart = new VerticalBars({{"一板", 12}, {"二板", 0.5}}, ThemeColor::accent, 140);
    ChartHost host(chart);
    EXPECT_EQ(chart->height(), 140);
    EXPECT_EQ(chart->valueText(0), "12");
    EXPECT_EQ(chart->valueText(1), "0.5");
    const auto layout = chart->currentLayout();
    EXPECT_LT(layout.columns[0].centre, layout.columns[1].centre);
    // y grows downwards, so the text's anchor stands 2 points above the top of the bar.
    EXPECT_EQ(layout.columns[0].annotation.y(), layout.columns[0].bar.top() - 2);

    // Without items the columns go but the given height of 140 stays, unlike HorizontalBars, whose
    // height follows its rows.
    chart->setItems({});
    EXPECT_TRUE(chart->currentLayout().columns.empty());
    EXPECT_EQ(chart->height(), 140);
}

TEST(VerticalBars, AShortenedLabelShowsItsWholeTextOnHover)
{
    const QString whole = QStringLiteral("Turnover of the hundred largest companies");
    auto* chart = new VerticalBars({{whole, 3}, {"B", 1}, {"C", 2}, {"D", 2}}, ThemeColor::accent, 140);
    // Four columns share 200 points, about 50 each, which is far too little for a label of 41
    // characters, so the first one must be shortened.
    ChartHost host(chart, 200);
    const auto layout = chart->currentLayout();
    ASSERT_EQ(layout.labels.labels.size(), 4U);
    ASSERT_TRUE(layout.labels.labels[0].shortened);
    // Four points below labelTop lies inside the row of labels rather than on its edge.
    const QPointF onLabel(layout.columns[0].centre, layout.labelTop + 4);
    EXPECT_EQ(chart->helpTextAt(onLabel), whole);
    EXPECT_EQ(chart->helpTextAt(QPointF(layout.columns[1].centre, layout.labelTop + 4)), std::nullopt)
        << "a whole label";
    // Same column, but at mid-height of the plot: the whole text is offered over the label alone.
    EXPECT_EQ(chart->helpTextAt(QPointF(layout.columns[0].centre, layout.plot.center().y())), std::nullopt)
        << "over the bar";
    // Sending the help event directly skips the hover delay and is handled before sendEvent
    // returns, so the tooltip's text can be read on the next line.
    QHelpEvent event(QEvent::ToolTip, onLabel.toPoint(), chart->mapToGlobal(onLabel.toPoint()));
    QApplication::sendEvent(chart, &event);
    EXPECT_TRUE(QToolTip::text().contains(whole)) << QToolTip::text().toStdString();
}

TEST(HeatCell, TintsByValueAgainstTheScale)
{
    testing::ScopedAppearance dark(Appearance::dark);
    struct Row {
        double value;
        ThemeColor base;
        double opacity;
        bool whiteText;
    };
    // Opacity is 0.12 + 0.75 * min(|value| / scale, 1). With a scale of 0.04, 0.022 gives a ratio
    // of 0.55 and so 0.5325, while -0.08 gives 2, held at 1, and so 0.87. Zero takes the rising
    // colour. The text turns white on the strong fills and keeps the theme's colour at 0.5325.
    const std::vector<Row> rows{{0, ThemeColor::up, 0.12, false},
                                {0.04, ThemeColor::up, 0.87, true},
                                {-0.08, ThemeColor::down, 0.87, true},
                                {0.022, ThemeColor::up, 0.12 + 0.75 * 0.55, false}};
    for (const Row& row : rows) {
        HeatCell cell(row.value, 0.04, QStringLiteral("+1%"));
        const QColor expected = Theme::color(Tint(row.base, row.opacity));
        // rgb() leaves the alpha out, so the opacity needs its own check below, with room for
        // rounding to an 8-bit alpha.
        EXPECT_EQ(cell.fillColor().rgb(), expected.rgb()) << row.value;
        EXPECT_NEAR(cell.fillColor().alphaF(), row.opacity, 0.003) << row.value;
        EXPECT_EQ(cell.textColor(), row.whiteText ? QColor(Qt::white) : Theme::color(ThemeColor::text)) << row.value;
    }
}

TEST(HeatCell, FollowsTheAppearance)
{
    // Built before an appearance is set and then read under two of them, so a colour stored at
    // construction would fail here.
    HeatCell cell(0.04, 0.04);
    testing::ScopedAppearance light(Appearance::light);
    EXPECT_EQ(cell.fillColor().rgb() & 0xFFFFFF, 0xE5303Fu);
    Theme::forceAppearance(Appearance::dark);
    EXPECT_EQ(cell.fillColor().rgb() & 0xFFFFFF, 0xF6465Du);
}

TEST(HeatCell, ADrawnTileFollowsItsValueTextAndAppearance)
{
    testing::ScopedAppearance light(Appearance::light);
    HeatCell cell(0.04, 0.04, QStringLiteral("+4%"));
    cell.resize(48, 18);
    // A pixel of the fill beside the text on white, against the cell's colour now over white.
    const auto showsItsFill = [&cell] {
        QImage drawn(cell.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        cell.render(&drawn);
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        // The temporary painter ends with this statement, so the pixel is finished before it is
        // read.
        QPainter(&expected).fillRect(0, 0, 1, 1, cell.fillColor());
        return testing::containsColor(drawn.copy(1, 9, 1, 1), expected.pixelColor(0, 0));
    };
    EXPECT_TRUE(showsItsFill());
    const QImage rising = testing::render(cell);

    cell.setValue(-0.04);
    EXPECT_TRUE(showsItsFill()) << "green once it falls";
    // The text is still "+4%" and the strength is the same, so the fill alone makes the
    // difference.
    EXPECT_NE(testing::render(cell), rising);

    // Taken again after the change of value, so that only the missing text can tell the next
    // picture apart.
    const QImage withText = testing::render(cell);
    cell.setText(std::nullopt);
    EXPECT_NE(testing::render(cell), withText) << "the text is gone";

    Theme::forceAppearance(Appearance::dark);
    EXPECT_TRUE(showsItsFill()) << "in the dark appearance's colour";
}

TEST(SparkLine, DrawsOnlyWithTwoValuesOrMore)
{
    testing::ScopedAppearance dark(Appearance::dark);
    SparkLine line({}, ThemeColor::up);
    line.resize(100, 20);
    EXPECT_FALSE(testing::containsColor(testing::render(line, 100), Theme::color(ThemeColor::up), 40));
    // The same widget and the same colour search as above, so the line found here shows that the
    // empty one really drew nothing.
    line.setValues({1, 3, 2});
    EXPECT_TRUE(testing::containsColor(testing::render(line, 100), Theme::color(ThemeColor::up), 40));
}

} // namespace
} // namespace vantrel
