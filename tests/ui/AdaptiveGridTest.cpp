#include "ui/AdaptiveGrid.h"

#include <QGridLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AdaptiveGrid, ColumnsAsManyAsFit)
{
    const struct {
        int width;
        int minimum;
        int columns;
    } rows[] = {{100, 150, 1}, {150, 150, 1}, {310, 150, 2}, {949, 150, 5}, {950, 150, 6},
                {1052, 150, 6}, {0, 130, 1},  {270, 130, 2}, {269, 130, 1}, {690, 130, 5}};
    for (const auto& row : rows)
        EXPECT_EQ(AdaptiveGrid::columnsFor(row.width, row.minimum, 10), row.columns) << row.width;
}

TEST(AdaptiveGrid, ReflowsRowByRowWhenResized)
{
    std::vector<QWidget*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(new QLabel(QString::number(i)));
    AdaptiveGrid grid(cells, 130, 10, 1000);
    EXPECT_EQ(grid.columns(), 7);

    grid.resize(420, 200); // three columns
    grid.show();
    auto* layout = static_cast<QGridLayout*>(grid.layout());
    EXPECT_EQ(grid.columns(), 3);
    const struct {
        int cell;
        int row;
        int column;
    } places[] = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {4, 1, 1}};
    for (const auto& place : places) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(cells[place.cell]), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, place.row) << place.cell;
        EXPECT_EQ(column, place.column) << place.cell;
    }
    EXPECT_EQ(layout->columnStretch(3), 0) << "columns of a wider layout no longer stretch";
}

} // namespace
} // namespace vantrel
