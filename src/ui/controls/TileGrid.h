#pragma once

#include "ui/controls/KPITileValues.h"

#include <vector>

namespace vantrel {

class AdaptiveGrid;
class KPITile;

// How a grid of key-figure tiles lays them out: its columns as AdaptiveGrid takes them, by default
// the usual tile columns of at least 150 points, 10 apart.
struct TileGridLayout {
    int minimumColumn = 150;
    int gap = 10;
    int expectedWidth = 0;
    int maximumColumns = 0; // above 0: never more columns than this
    // Instead of `minimumColumn`: columns as narrow as the widest label or figure of the tiles allows
    // on one line, so that each is shown whole.
    bool fitsFigures = false;
    // Every tile keeps the line of its caption while it has none, so that one learned later (the data
    // time after a refresh) does not grow it; a caption is also its tile's tooltip.
    bool keepsCaptions = false;
};

// One KPITile a value, in their order, in an adaptive grid.
AdaptiveGrid* tileGrid(const std::vector<KPITileValues>& tiles, const TileGridLayout& layout);

// The tiles of such a grid, in order.
std::vector<KPITile*> tilesOf(const AdaptiveGrid& grid);

// Shows `tiles` in the tiles of such a grid, in place, when it holds as many; false, and the grid
// unchanged, when it holds another number.
bool refillTiles(AdaptiveGrid& grid, const std::vector<KPITileValues>& tiles);

} // namespace vantrel
