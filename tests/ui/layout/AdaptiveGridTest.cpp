/*
 * Checks how many columns the grid chooses for a width, where it then puts its cells and what
 * height it asks for. The column arithmetic is tested by itself first. The other tests build a
 * grid whose expected width stands in until it has a real one, then resize it and read columns,
 * geometry or height. Events are processed where a surrounding layout or the final positions
 * matter.
 */
#include "ui/layout/AdaptiveGrid.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AdaptiveGrid, ColumnsAsManyAsFit)
{
    // n columns need n * minimum + (n - 1) * 10: six of 150 take exactly 950, so 949 falls back to
    // five. One column remains even when the width is 0 or below the minimum.
    const struct {
        int width;
        int minimum;
        int columns;
    } rows[] = {{100, 150, 1}, {150, 150, 1}, {310, 150, 2}, {949, 150, 5},  {950, 150, 6}, {1052, 150, 6},
                {0, 160, 1},   {329, 160, 1}, {330, 160, 2}, {1152, 160, 6}, {269, 130, 1}, {270, 130, 2}};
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
    // Five columns take 840 and six would take 1010, so the expected width of 1000 gives five,
    // although there are just four cells.
    EXPECT_EQ(grid.columns(), 5);
    // Qt holds back the resize event of a hidden widget until it is shown, so the grid is shown
    // before its columns are read after a resize.
    grid.show();
    grid.resize(330, 100);
    EXPECT_EQ(grid.columns(), 2);
    grid.resize(700, 100);
    EXPECT_EQ(grid.columns(), 4);

    std::vector<QWidget*> few{new QWidget, new QWidget};
    AdaptiveGrid capped(few, 160, 10, 1000, 2);
    EXPECT_EQ(capped.columns(), 2);
    capped.show();
    // The cap of 2 is an upper bound: two columns need 330, so at 200 one is left.
    capped.resize(200, 100);
    EXPECT_EQ(capped.columns(), 1);
}

TEST(AdaptiveGrid, CellsOfARowShareTheirTop)
{
    auto* tall = new QWidget;
    tall->setFixedHeight(60);
    auto* low = new QWidget;
    low->setFixedHeight(40);
    // Both fit side by side in 400. Centred in the row, the lower cell would start 10 below the
    // taller one.
    AdaptiveGrid grid({tall, low}, 160, 10, 400);
    grid.show();
    grid.resize(400, 100);
    QApplication::processEvents();
    EXPECT_EQ(low->y(), tall->y());
}

TEST(AdaptiveGrid, ReflowsRowByRowWhenResized)
{
    std::vector<QWidget*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(new QLabel(QString::number(i)));
        cells.back()->setFixedHeight(30);
    }
    AdaptiveGrid grid(cells, 130, 10, 1000);
    EXPECT_EQ(grid.columns(), 7);

    grid.resize(420, 200); // three columns of 133 or 134 points
    grid.show();
    EXPECT_EQ(grid.columns(), 3);
    // The two gaps leave 400 for three columns: 133, 133 and the remaining pixel to the last, 134.
    // Columns start at 0, 143 and 286, and the second row at 30 + 10 = 40.
    const struct {
        int cell;
        QRect geometry;
    } places[] = {{0, {0, 0, 133, 30}}, {2, {286, 0, 134, 30}}, {3, {0, 40, 133, 30}}, {4, {143, 40, 133, 30}}};
    for (const auto& place : places)
        EXPECT_EQ(cells[place.cell]->geometry(), place.geometry) << place.cell;
}

QWidget* cell(int height)
{
    auto* result = new QLabel(QStringLiteral("cell"));
    result->setFixedHeight(height);
    return result;
}

TEST(AdaptiveGrid, HeightFollowsTheRowsOfTheWidth)
{
    AdaptiveGrid grid({cell(40), cell(40), cell(60), cell(40), cell(40)}, 130, 10, 1000);
    // A row is as high as its tallest cell. At 270 two columns give rows of 40, 60 and 40 plus two
    // gaps, 160; at 100 the cells stand in one column, 220 plus four gaps.
    const struct {
        int width;
        int height;
    } rows[] = {{690, 60}, {560, 60 + 10 + 40}, {420, 60 + 10 + 40}, {270, 40 + 10 + 60 + 10 + 40}, {100, 260}};
    for (const auto& row : rows)
        EXPECT_EQ(grid.heightForWidth(row.width), row.height) << row.width;
    EXPECT_EQ(AdaptiveGrid({}, 130, 10, 1000).heightForWidth(500), 0);
    EXPECT_EQ(grid.minimumSizeHint(), QSize(130, 60)) << "no taller than one row, whatever the width";
}

TEST(AdaptiveGrid, ALayoutNarrowedToMoreRowsGivesEveryCellItsHeight)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    std::vector<QWidget*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(cell(50));
    auto* grid = new AdaptiveGrid(cells, 130, 10, 1000);
    layout->addWidget(grid);
    layout->addStretch(1);
    page.resize(1000, 400);
    page.show();
    QApplication::processEvents();
    // Three columns need 410 and four 550, so the layout's margins can take up to 30 without
    // changing the count.
    page.resize(440, 400); // seven cells in three rows
    QApplication::processEvents();
    EXPECT_EQ(grid->columns(), 3);
    EXPECT_GE(grid->height(), 3 * 50 + 2 * 10);
    for (QWidget* each : cells)
        EXPECT_EQ(each->height(), 50);
    EXPECT_GE(cells.back()->geometry().top(), 2 * 60) << "the third row below the second";
}

} // namespace
} // namespace vantrel
