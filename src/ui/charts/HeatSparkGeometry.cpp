/*
 * Turns values into tile tints and spark line points by pure calculation; a tile's intensity feeds
 * both its fill opacity and its choice of text colour.
 */
#include "ui/charts/HeatSparkGeometry.h"

#include "ui/charts/ChartScales.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace HeatCellGeometry {

double intensity(double value, double scale)
{
    // Tested before the scale, so zero stays untinted even when the scale is not positive.
    if (!std::isfinite(value) || value == 0.0)
        return 0.0;
    if (!(scale > 0.0))
        return 1.0;
    return std::min(std::abs(value) / scale, 1.0);
}

ThemeColor baseColor(double value)
{
    return value < 0.0 ? ThemeColor::down : ThemeColor::up;
}

double fillOpacity(double intensity)
{
    // Runs from 0.12 to 0.87, so a zero tile remains visible.
    return 0.12 + 0.75 * intensity;
}

bool whiteText(double intensity)
{
    return intensity > 0.55;
}

} // namespace HeatCellGeometry

namespace SparkLineGeometry {

std::vector<QPointF> points(const std::vector<double>& values, QSizeF box)
{
    std::vector<QPointF> result;
    const auto extent = ValueExtent::of(values);
    if (values.size() < 2 || !extent)
        return result;
    // A flat series would divide by zero; a span of 1 puts it at the bottom.
    const double span = extent->high > extent->low ? extent->high - extent->low : 1.0;
    const double last = static_cast<double>(values.size() - 1);
    for (size_t i = 0; i < values.size(); ++i) {
        if (std::isfinite(values[i])) {
            result.emplace_back(box.width() * static_cast<double>(i) / last,
                                box.height() * (1.0 - (values[i] - extent->low) / span));
        }
    }
    // One finite value makes no line.
    if (result.size() < 2)
        result.clear();
    return result;
}

} // namespace SparkLineGeometry

} // namespace vantrel
