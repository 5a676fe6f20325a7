#pragma once

#include "screens/industry/IndustryMatrixPresentation.h"

#include <vector>

namespace vantrel {

class AdaptiveGrid;
class KPITile;

// The key-figure tiles of the industry screen in an adaptive grid. A caption too long for its tile
// first shrinks a little, then is cut; its tooltip keeps the whole text. Every tile keeps a place for
// its caption.
AdaptiveGrid* tileGrid(const std::vector<IndustryMatrixPresentation::Tile>& tiles, int expectedWidth);

// The tiles of such a grid, in order.
std::vector<KPITile*> tilesOf(const AdaptiveGrid& grid);

} // namespace vantrel
