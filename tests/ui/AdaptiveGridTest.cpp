#include "ui/AdaptiveGrid.h"

#include <QGridLayout>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AdaptiveGrid, AsManyColumnsOfAtLeast150AsFit)
{
    const struct {
        int width;
        int columns;
    } rows[] = {{0, 1}, {100, 1}, {150, 1}, {309, 1}, {310, 2}, {949, 5}, {950, 6}, {1052, 6}};
    for (const auto& row : rows)
        EXPECT_EQ(AdaptiveGrid::columnsFor(row.width), row.columns) << row.width;
}

TEST(AdaptiveGrid, NarrowingReflowsTheCellsRowByRowInTheirOrder)
{
    std::vector<QWidget*> cells;
    for (int i = 0; i < 6; ++i)
        cells.push_back(new QWidget);
    AdaptiveGrid grid(cells, 1100);
    EXPECT_EQ(grid.columns(), 6);

    grid.resize(480, 200); // three columns
    grid.show();           // a hidden widget hears of its new size only when shown
    auto* layout = static_cast<QGridLayout*>(grid.layout());
    ASSERT_EQ(grid.columns(), 3);
    for (int i = 0; i < 6; ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(cells[static_cast<std::size_t>(i)]), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, i / 3) << i;
        EXPECT_EQ(column, i % 3) << i;
    }
    EXPECT_EQ(layout->columnStretch(3), 0) << "a column left over from the wider layout takes no room";
}

} // namespace
} // namespace vantrel
