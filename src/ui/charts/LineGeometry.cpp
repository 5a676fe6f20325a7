/*
 * Turns points into positions inside a plot rectangle and answers lookups on the result, without
 * painting anything. compute() settles the categories and the value ticks first, builds both
 * scales on them, and only then places the points.
 */
#include "ui/charts/LineGeometry.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

std::vector<double> valuesOf(const std::vector<LinePoint>& points)
{
    std::vector<double> values;
    values.reserve(points.size());
    for (const LinePoint& point : points)
        values.push_back(point.y);
    return values;
}

} // namespace

NiceTicks LineChartLayout::yTicksFor(const std::vector<LinePoint>& points)
{
    // Without an extent there is no range to divide, so the axis takes 0 to 1.
    const auto extent = ValueExtent::of(valuesOf(points));
    if (!extent)
        return NiceTicks::forRange(0.0, 1.0, desiredYTicks);
    return NiceTicks::forRange(extent->low, extent->high, desiredYTicks);
}

LineChartLayout LineChartLayout::compute(const std::vector<LinePoint>& points, QRectF plot, bool reversed)
{
    LineChartLayout layout;
    layout.plot = plot;
    std::vector<QString> xs;
    xs.reserve(points.size());
    for (const LinePoint& point : points)
        xs.push_back(point.x);
    layout.categories = CategoryDomain::of(xs);
    layout.x = BandScale{layout.categories.count(), plot.left(), plot.right(), 0.0};
    layout.yTicks = yTicksFor(points);
    // Pixel y grows downwards, so the low tick normally maps to the bottom. With ticks from 0 to
    // 100 in a plot from 10 to 110, the value 25 lands at 85, or at 35 when reversed.
    layout.y = reversed ? LinearScale{layout.yTicks.low, layout.yTicks.high, plot.top(), plot.bottom()}
                        : LinearScale{layout.yTicks.low, layout.yTicks.high, plot.bottom(), plot.top()};
    layout.positions.reserve(points.size());
    layout.drawn.reserve(points.size());
    for (const LinePoint& point : points) {
        const double centre = layout.x.centre(*layout.categories.indexOf(point.x));
        const bool finite = std::isfinite(point.y);
        // A value that is not finite gets a placeholder on the baseline and is flagged as not
        // drawn, so one index fits `points`, `positions` and `drawn` alike.
        layout.positions.emplace_back(centre, finite ? layout.y.map(point.y) : layout.baselineY());
        layout.drawn.push_back(finite);
    }
    return layout;
}

std::optional<QString> LineChartLayout::categoryAt(double xPosition) const
{
    const auto index = x.indexAt(xPosition);
    if (!index)
        return std::nullopt;
    return categories.labels[static_cast<size_t>(*index)];
}

double LineChartLayout::baselineY() const
{
    // With ticks from 50 to 100 in a plot from 10 to 110, zero maps to 210 and is pulled back to
    // 110. The plot's height must not be negative, as std::clamp needs its bounds in order.
    return std::clamp(y.map(0.0), plot.top(), plot.bottom());
}

std::vector<QPointF> LineChartLayout::drawnPositions() const
{
    std::vector<QPointF> result;
    result.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        if (drawn[i])
            result.push_back(positions[i]);
    return result;
}

namespace LineHover {

std::optional<int> hoveredPoint(const std::vector<LinePoint>& points, const std::optional<QString>& hovered)
{
    if (!hovered)
        return std::nullopt;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].x == *hovered)
            return static_cast<int>(i);
    return std::nullopt;
}

} // namespace LineHover

} // namespace vantrel
