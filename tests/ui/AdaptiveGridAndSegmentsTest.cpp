/*
 * Checks how many columns a grid takes for its width and how it places its cells again, then that
 * a segmented control reports a click but leaves the choice to its caller.
 */
#include "ui/AdaptiveGrid.h"
#include "ui/SegmentedControl.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AdaptiveGrid, ColumnsAsManyAsFit)
{
    // n columns need 150n + 10(n - 1): six need 950, so 949 still gives five. Below a single
    // minimum, as at 100, one column remains.
    const struct {
        int width;
        int columns;
    } rows[] = {{100, 1}, {150, 1}, {310, 2}, {949, 5}, {950, 6}, {1052, 6}};
    for (const auto& row : rows)
        EXPECT_EQ(AdaptiveGrid::columnsFitting(row.width, 150, 10), row.columns) << row.width;
}

TEST(AdaptiveGrid, RearrangesItsCellsRowByRowWhenResized)
{
    std::vector<QWidget*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(new QWidget);
    AdaptiveGrid grid(cells, 1192);
    // Seven fits a minimum of 150 and a gap of 10: it needs 1110, where eight would need 1270.
    EXPECT_EQ(grid.columns(), 7);
    grid.show();
    grid.resize(320, 200);
    EXPECT_EQ(grid.columns(), 2);
    auto* layout = static_cast<QGridLayout*>(grid.layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // Filled row by row in two columns, index 3 lands at row 3 / 2 = 1 and column 3 % 2 = 1.
    layout->getItemPosition(layout->indexOf(cells[3]), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
}

TEST(SegmentedControl, AClickReportsTheSegmentAndTheCallerKeepsTheChoice)
{
    SegmentedControl control;
    control.setSegments({"A", "B", "C"});
    control.setCurrentIndex(1);
    QSignalSpy picked(&control, &SegmentedControl::picked);
    control.show();

    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(control.currentIndex(), 1) << "only the caller moves the choice";
    EXPECT_TRUE(control.segment(1)->isChecked());
    EXPECT_FALSE(control.segment(2)->isChecked());

    // This click lands on the segment already checked, where a plain checkable button would toggle
    // itself off.
    QTest::mouseClick(control.segment(1), Qt::LeftButton);
    EXPECT_TRUE(control.segment(1)->isChecked()) << "clicking the chosen segment does not unchoose it";

    control.setCurrentIndex(7);
    EXPECT_EQ(control.currentIndex(), 1) << "no such segment";
    control.setSegments({"x", "y", "z"});
    EXPECT_EQ(control.segment(0)->text(), QStringLiteral("x"));
    EXPECT_EQ(control.currentIndex(), 1) << "new captions keep the choice";
}

} // namespace
} // namespace vantrel
