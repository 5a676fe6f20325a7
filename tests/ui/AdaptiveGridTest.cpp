#include "ui/AdaptiveGrid.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AdaptiveGrid, ColumnsAsManyAsFit)
{
    const struct {
        int width;
        int minimum;
        int columns;
    } rows[] = {{100, 150, 1}, {150, 150, 1}, {310, 150, 2}, {949, 150, 5}, {950, 150, 6}, {1052, 150, 6},
                {0, 160, 1},   {329, 160, 1}, {330, 160, 2}, {1152, 160, 6}};
    for (const auto& row : rows)
        EXPECT_EQ(AdaptiveGrid::columnsFitting(row.width, row.minimum, 10), row.columns)
            << row.width << " / " << row.minimum;
}

TEST(AdaptiveGrid, FollowsItsWidth)
{
    std::vector<QWidget*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(new QWidget);
    AdaptiveGrid grid(cells, 160, 10, 1000);
    EXPECT_EQ(grid.columns(), 5);
    grid.show();
    grid.resize(330, 100);
    EXPECT_EQ(grid.columns(), 2);
    grid.resize(700, 100);
    EXPECT_EQ(grid.columns(), 4);

    std::vector<QWidget*> few{new QWidget, new QWidget};
    AdaptiveGrid capped(few, 160, 10, 1000, 2);
    EXPECT_EQ(capped.columns(), 2);
    capped.show();
    capped.resize(200, 100);
    EXPECT_EQ(capped.columns(), 1);
}

} // namespace
} // namespace vantrel
