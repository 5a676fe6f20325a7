#pragma once

#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartScales.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

// One value of a line chart over a text category (a day, a week ...).
struct LinePoint {
    QString x;
    double y = 0.0;
    bool operator==(const LinePoint&) const = default;
};

// Where a line chart's points, ticks and baseline fall inside its plot rectangle. The x axis is
// categorical (one slot per distinct `x`, points at slot centres), the y axis spans about four readable
// ticks around the values without forcing zero in, upside down when `reversed`.
struct LineChartLayout {
    static constexpr int desiredYTicks = 4;

    QRectF plot;
    CategoryDomain categories;
    BandScale x;
    LinearScale y;
    NiceTicks yTicks;
    std::vector<QPointF> positions; // one per point, in point order
    std::vector<bool> drawn; // false for a point whose value is not finite

    static NiceTicks yTicksFor(const std::vector<LinePoint>& points);
    static LineChartLayout compute(const std::vector<LinePoint>& points, QRectF plot, bool reversed);

    // The category under a horizontal position, none outside the plot's width.
    std::optional<QString> categoryAt(double xPosition) const;
    // The y of the zero baseline, kept inside the plot when zero lies outside the domain.
    double baselineY() const;
    // The finite points in order, for the line and area paths.
    std::vector<QPointF> drawnPositions() const;
};

namespace LineHover {

// The first point whose category is `hovered`, none when nothing is hovered or no point matches.
std::optional<int> hoveredPoint(const std::vector<LinePoint>& points, const std::optional<QString>& hovered);

} // namespace LineHover

} // namespace vantrel
