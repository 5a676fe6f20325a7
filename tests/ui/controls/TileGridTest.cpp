/*
 * Builds grids of KPI tiles from lists of values and reads back what the tiles show. The first
 * test keeps the tile pointers of its grid while it refills with lists of equal and of smaller
 * length, so later checks through those pointers also show that the tiles were reused. The second
 * builds the same values under different options and compares size hints and tooltips. Neither
 * shows a window.
 */
#include "ui/controls/TileGrid.h"

#include "ui/controls/KPITile.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantrel {
namespace {

// Joins label and figure of a tile as "label=value", so one list comparison covers the number of
// tiles, their order and both texts.
QStringList shownValues(const AdaptiveGrid& grid)
{
    QStringList values;
    for (const KPITile* tile : tilesOf(grid))
        values << tile->labelText()->text() + QLatin1Char('=') + tile->valueText()->text();
    return values;
}

TEST(TileGrid, TilesInTheirOrderRefilledInPlaceWhileTheirNumberHolds)
{
    const std::vector<KPITileValues> first{{"涨停", "86", ThemeColor::up, QString("较昨日 +12")},
                                           {"跌停", "7", ThemeColor::down},
                                           {"封板率", "81%", ThemeColor::text}};
    // Five columns of 160 with gaps of 12 would fit in 1000 (5 * 160 + 4 * 12 = 848), so the
    // result of 2 comes from maximumColumns.
    std::unique_ptr<AdaptiveGrid> grid(
        tileGrid(first, {.minimumColumn = 160, .gap = 12, .expectedWidth = 1000, .maximumColumns = 2}));
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(shownValues(*grid), (QStringList{"涨停=86", "跌停=7", "封板率=81%"}));
    const std::vector<KPITile*> tiles = tilesOf(*grid);
    EXPECT_EQ(tiles[0]->captionText()->text(), QStringLiteral("较昨日 +12"));
    EXPECT_TRUE(tiles[1]->captionText()->isHidden());

    // The caption moves from the first tile to the second, so the refill has to hide one line and
    // bring back another.
    const std::vector<KPITileValues> next{{"首板", "40", ThemeColor::text},
                                          {"连板", "9", ThemeColor::up, QString("最高 5 板")},
                                          {"炸板", "19", ThemeColor::muted}};
    EXPECT_TRUE(refillTiles(*grid, next));
    EXPECT_EQ(tilesOf(*grid), tiles) << "the same tiles";
    EXPECT_EQ(shownValues(*grid), (QStringList{"首板=40", "连板=9", "炸板=19"}));
    EXPECT_TRUE(tiles[0]->captionText()->isHidden());
    EXPECT_EQ(tiles[1]->captionText()->text(), QStringLiteral("最高 5 板"));
    EXPECT_EQ(tiles[2]->valueText()->color(), Tint(ThemeColor::muted));

    // Two values for three tiles: the refill is refused as a whole instead of filling the first
    // two.
    EXPECT_FALSE(refillTiles(*grid, {next.begin(), next.begin() + 2}));
    EXPECT_EQ(shownValues(*grid), (QStringList{"首板=40", "连板=9", "炸板=19"})) << "another number changes nothing";
}

TEST(TileGrid, KeptCaptionsAndColumnsThatFitTheFigures)
{
    const std::vector<KPITileValues> values{{"数据时间", "—", ThemeColor::text},
                                            {"行业数", "90", ThemeColor::text, QString("同花顺行业")}};
    std::unique_ptr<AdaptiveGrid> plain(tileGrid(values, {.expectedWidth = 1000}));
    std::unique_ptr<AdaptiveGrid> kept(tileGrid(values, {.expectedWidth = 1000, .keepsCaptions = true}));
    EXPECT_EQ(plain->minimumSizeHint().width(), 150) << "the usual column";
    EXPECT_GT(tilesOf(*kept)[0]->sizeHint().height(), tilesOf(*plain)[0]->sizeHint().height())
        << "a line kept for a caption to come";
    // With keepsCaptions the caption also becomes the tile's tooltip; a tile without a caption
    // gets none.
    EXPECT_EQ(tilesOf(*kept)[1]->toolTip(), QStringLiteral("同花顺行业"));
    EXPECT_TRUE(tilesOf(*kept)[0]->toolTip().isEmpty());
    EXPECT_TRUE(tilesOf(*plain)[1]->toolTip().isEmpty());

    std::unique_ptr<AdaptiveGrid> fitted(tileGrid(values, {.expectedWidth = 1000, .fitsFigures = true}));
    // The column must hold the widest label or figure of the whole grid plus padding on both
    // sides; captions do not count towards it.
    int widest = 0;
    for (const KPITile* tile : tilesOf(*fitted))
        widest = std::max({widest, tile->labelText()->sizeHint().width(), tile->valueText()->sizeHint().width()});
    EXPECT_EQ(fitted->minimumSizeHint().width(), widest + 2 * KPITile::padding);
}

} // namespace
} // namespace vantrel
