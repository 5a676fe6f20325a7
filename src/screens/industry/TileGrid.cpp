#include "screens/industry/TileGrid.h"

#include "ui/layout/AdaptiveGrid.h"
#include "ui/controls/KPITile.h"

namespace vantrel {

namespace {

constexpr int minimumColumn = 150;
constexpr int gap = 10;

} // namespace

AdaptiveGrid* tileGrid(const std::vector<IndustryMatrixPresentation::Tile>& tiles, int expectedWidth)
{
    std::vector<QWidget*> cells;
    for (const auto& tile : tiles) {
        auto* cell = new KPITile(tile.label, tile.value, tile.color, tile.caption);
        // The data time's caption comes with the first refresh of a report read from the cache.
        cell->keepCaptionPlace();
        if (tile.caption)
            cell->setToolTip(*tile.caption);
        cells.push_back(cell);
    }
    return new AdaptiveGrid(std::move(cells), minimumColumn, gap, expectedWidth);
}

std::vector<KPITile*> tilesOf(const AdaptiveGrid& grid)
{
    const auto children = grid.findChildren<KPITile*>(QString(), Qt::FindDirectChildrenOnly);
    return {children.begin(), children.end()};
}

} // namespace vantrel
