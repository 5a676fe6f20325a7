/*
 * Turns key-figure values into tiles, lays them out in an adaptive grid and later writes new
 * values into the same tiles. tilesOf and refillTiles work on a grid made by tileGrid: the first
 * looks for tiles among its direct children, the second goes through its cells by position.
 */
#include "ui/controls/TileGrid.h"

#include "ui/controls/KPITile.h"
#include "ui/layout/AdaptiveGrid.h"

#include <algorithm>

namespace vantrel {

namespace {

KPITile* keyFigureTile(const KPITileValues& values, bool keepsCaption)
{
    auto* result = new KPITile(values);
    if (keepsCaption) {
        result->keepCaptionPlace();
        if (values.caption)
            result->setToolTip(*values.caption);
    }
    return result;
}

// The least column that shows every tile's label and figure whole.
int figureColumn(const std::vector<KPITile*>& tiles)
{
    int widest = 0;
    for (const KPITile* tile : tiles)
        widest = std::max(widest, tile->figureWidth());
    return widest + 2 * KPITile::padding;
}

} // namespace

AdaptiveGrid* tileGrid(const std::vector<KPITileValues>& tiles, const TileGridLayout& layout)
{
    std::vector<KPITile*> made;
    for (const KPITileValues& values : tiles)
        made.push_back(keyFigureTile(values, layout.keepsCaptions));
    // The tiles have to exist before this line, since fitting columns are measured on them.
    const int minimumColumn = layout.fitsFigures ? figureColumn(made) : layout.minimumColumn;
    return new AdaptiveGrid({made.begin(), made.end()}, minimumColumn, layout.gap, layout.expectedWidth,
                            layout.maximumColumns);
}

std::vector<KPITile*> tilesOf(const AdaptiveGrid& grid)
{
    const auto children = grid.findChildren<KPITile*>(QString(), Qt::FindDirectChildrenOnly);
    return {children.begin(), children.end()};
}

bool refillTiles(AdaptiveGrid& grid, const std::vector<KPITileValues>& tiles)
{
    // The count is compared before the first write, so a mismatch leaves no tile half updated.
    if (grid.cells().size() != tiles.size())
        return false;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        static_cast<KPITile*>(grid.cells()[i])->setValues(tiles[i]);
    return true;
}

} // namespace vantrel
