#pragma once

#include "ui/style/Theme.h"

#include <QPointF>
#include <QSizeF>

#include <vector>

namespace vantrel {

namespace HeatCellGeometry {

// |value| against the magnitude of full tint, at most 1; 0 for a value that is not finite, full for any
// non-zero value when the scale is not positive.
double intensity(double value, double scale);
// Rise red for zero and above, fall green below.
ThemeColor baseColor(double value);
double fillOpacity(double intensity);
// White text only on a strongly tinted tile.
bool whiteText(double intensity);

} // namespace HeatCellGeometry

namespace SparkLineGeometry {

// The polyline of a spark line in a box: first and last values at the side edges, the largest value at
// the top and the smallest at the bottom (a flat series along the bottom). Empty for fewer than two
// values. Values that are not finite are skipped; the others keep their place along the width.
std::vector<QPointF> points(const std::vector<double>& values, QSizeF box);

} // namespace SparkLineGeometry

} // namespace vantrel
