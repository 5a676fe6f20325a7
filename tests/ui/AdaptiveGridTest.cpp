/*
 * Checks the arithmetic that turns a width into a number of columns, and a grid that places its
 * cells again when its width allows another number.
 */
#include "ui/AdaptiveGrid.h"

#include <QGridLayout>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AdaptiveGrid, ColumnsAsManyAsFit)
{
    // n columns need n * minimum + (n - 1) * gap: two of 160 with a gap of 10 need 330, so 329
    // gives one. A width of 0 still gives one column.
    const struct {
        int width;
        int minimum;
        int gap;
        int columns;
    } rows[] = {{100, 150, 10, 1}, {150, 150, 10, 1}, {310, 150, 10, 2}, {949, 150, 10, 5}, {950, 150, 10, 6},
                {1052, 150, 10, 6}, {329, 160, 10, 1}, {330, 160, 10, 2}, {670, 160, 10, 4}, {0, 280, 14, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(adaptiveColumns(row.width, row.minimum, row.gap), row.columns) << row.width << " / " << row.minimum;
}

TEST(AdaptiveGrid, RefillsRowByRowWhenTheWidthChanges)
{
    std::vector<QWidget*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(new QWidget);
    AdaptiveGrid grid(cells, 160, 10, 1000);
    EXPECT_EQ(grid.columns(), 5);
    auto* layout = static_cast<QGridLayout*>(grid.layout());
    grid.resize(340, 200);
    grid.show(); // a hidden widget gets its resize event only when shown
    EXPECT_EQ(grid.columns(), 2);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // In two columns index 4 starts the third row: 4 / 2 = 2 and 4 % 2 = 0.
    layout->getItemPosition(layout->indexOf(cells[4]), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 0);
    layout->getItemPosition(layout->indexOf(cells[3]), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    // The cells were made without a parent; as children of the grid they are deleted with it, so
    // the test doesn't delete them.
    for (QWidget* cell : cells)
        EXPECT_EQ(cell->parentWidget(), &grid);
}

} // namespace
} // namespace vantrel
