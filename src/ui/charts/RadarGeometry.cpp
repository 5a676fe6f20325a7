/*
 * Computes where the radar's dots and names go, without painting anything. `placed` ranks the
 * points and gives each an angle, a radius and a size that do not depend on the widget; `dots`
 * scales these to a box and decides which dots are drawn. `dotAt` and `nameBoxes` then work on
 * that result, and everything stays indexed like the placed points.
 */
#include "ui/charts/RadarGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel {

namespace RadarGeometry {

namespace {

// A heat that is negative, infinite or not a number counts as 0. Adding 1 keeps the logarithm
// defined there: heat 0 gives 0 and heat 99 gives 2.
double heatLevel(double heat)
{
    const double usable = std::isfinite(heat) ? std::max(heat, 0.0) : 0.0;
    return std::log10(usable + 1.0);
}

} // namespace

std::vector<RadarPlacedPoint> placed(const std::vector<RadarPoint>& points)
{
    std::vector<RadarPlacedPoint> result;
    for (const RadarPoint& point : points)
        if (point.hotRank)
            result.push_back({point, 0.0, 0.0, 0.0});
    // A stable sort, so points of equal rank keep the order they were given in.
    std::stable_sort(result.begin(), result.end(), [](const RadarPlacedPoint& a, const RadarPlacedPoint& b) {
        return *a.point.hotRank < *b.point.hotRank;
    });

    double hi = std::log10(2.0);
    double lo = std::log10(2.0);
    if (!result.empty()) {
        // A negative `largest` marks that no heat has been seen yet; usable heats are never below
        // 0.
        double largest = -1.0;
        double smallest = 0.0;
        for (const RadarPlacedPoint& entry : result) {
            const double heat = std::isfinite(entry.point.heat) ? std::max(entry.point.heat, 0.0) : 0.0;
            smallest = largest < 0.0 ? heat : std::min(smallest, heat);
            largest = std::max(largest, heat);
        }
        hi = std::log10(std::max(largest, 1.0) + 1.0);
        lo = std::log10(std::max(smallest, 1.0) + 1.0);
    }
    // The floor avoids a division by zero when all heats are equal.
    const double spread = std::max(hi - lo, 0.0001);

    for (RadarPlacedPoint& entry : result) {
        // Ranks below 1 count as 1. Rank 1 gives k = 0, straight up at radius 0.22; rank 30 gives
        // k = 29 and 0.22 + 0.74 = 0.96, just inside the outer ring. From rank 32 on the radius
        // exceeds 1.
        const double k = std::max(*entry.point.hotRank, 1) - 1;
        entry.angle = 2.0 * std::numbers::pi * k / ranksPerTurn - std::numbers::pi / 2.0;
        entry.radius = 0.22 + 0.74 * k / 29.0;
        // Heats of 9 and 99 have levels 1 and 2, so their sizes are 0 and 1 and their diameters 6
        // and 18. A heat below 1 can give a negative size, as `lo` is never less than log10(2).
        entry.size = (heatLevel(entry.point.heat) - lo) / spread;
    }
    return result;
}

Frame frameFor(QSizeF box)
{
    // A box smaller than its margins gets radius 0 instead of a negative one.
    return {QPointF(box.width() / 2.0, box.height() / 2.0),
            std::max(std::min(box.width(), box.height()) / 2.0 - radarMargin, 0.0)};
}

QPointF dotCentre(const Frame& frame, const RadarPlacedPoint& placed)
{
    const double distance = frame.maxR * placed.radius;
    return frame.centre + QPointF(std::cos(placed.angle), std::sin(placed.angle)) * distance;
}

double dotDiameter(double size)
{
    return std::max(12.0 * size + 6.0, 0.0);
}

RadarDotGeometry dot(const Frame& frame, const RadarPlacedPoint& placed, QSizeF nameSize)
{
    RadarDotGeometry geometry;
    geometry.centre = dotCentre(frame, placed);
    geometry.diameter = dotDiameter(placed.size);
    const double mark = placed.point.resonance ? geometry.diameter + 8.0 : geometry.diameter;
    // The hit circle reaches the shorter side of the name when that exceeds the mark: a mark of 10
    // with a name of 40 by 14 gives min(40, 14) = 14, while a mark of 20 stays 20.
    geometry.hitDiameter = std::min(std::max(mark, nameSize.width()), std::max(mark, nameSize.height()));
    return geometry;
}

double markDiameter(const RadarPlacedPoint& placed, const RadarDotGeometry& dot)
{
    // The stroke straddles its circle, adding half its width on either side.
    return (placed.point.resonance ? dot.diameter + 8.0 : dot.diameter) + markWidth;
}

std::vector<RadarDotGeometry> dots(const std::vector<RadarPlacedPoint>& placed, const std::vector<QSizeF>& nameSizes,
                                   QSizeF box)
{
    const Frame frame = frameFor(box);
    const QRectF chart(QPointF(0, 0), box);
    std::vector<RadarDotGeometry> result;
    result.reserve(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        RadarDotGeometry geometry = dot(frame, placed[i], i < nameSizes.size() ? nameSizes[i] : QSizeF());
        const double half = markDiameter(placed[i], geometry) / 2.0;
        // The whole mark has to fit, not just the centre. Dots left out keep their entry, so
        // indexes still match `placed`.
        geometry.drawn = chart.contains(QRectF(geometry.centre - QPointF(half, half), QSizeF(2.0 * half, 2.0 * half)));
        result.push_back(geometry);
    }
    return result;
}

std::optional<int> dotAt(const std::vector<RadarDotGeometry>& dots, QPointF position)
{
    // Backwards, because later dots are painted over earlier ones and the topmost should answer.
    for (int i = static_cast<int>(dots.size()) - 1; i >= 0; --i) {
        const RadarDotGeometry& dot = dots[static_cast<size_t>(i)];
        if (!dot.drawn)
            continue;
        const QPointF offset = position - dot.centre;
        const double radius = dot.hitDiameter / 2.0;
        if (offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius)
            return i;
    }
    return std::nullopt;
}

// `dots` and `nameSizes` must be as long as `placed`. Only drawn dots are passed on, so `named`
// records where each came from: if dots 0 and 2 are drawn, the second box goes to result 2.
std::vector<std::optional<PlacedLabel>> nameBoxes(const std::vector<RadarPlacedPoint>& placed,
                                                  const std::vector<RadarDotGeometry>& dots,
                                                  const std::vector<QSizeF>& nameSizes,
                                                  const std::vector<QRectF>& obstacles, QSizeF box, double reach)
{
    std::vector<LabelObstacle> inTheWay;
    std::vector<ChartLabel> names;
    std::vector<size_t> named;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!dots[i].drawn)
            continue;
        const QPointF middle = dots[i].centre + QPointF(0, dots[i].diameter / 2.0 + nameDrop);
        // `inTheWay.size()` is the index this dot's own circle is about to take, so the name must
        // be made before the circle is added.
        ChartLabel name = LabelPlacement::centredOn(middle, nameSizes[i], inTheWay.size());
        name.mayLead = i < namedRanks;
        names.push_back(name);
        inTheWay.push_back(LabelObstacle::circle(dots[i].centre, markDiameter(placed[i], dots[i])));
        named.push_back(i);
    }
    // Appended after all the circles, so the indexes stored in the names stay valid.
    for (const QRectF& obstacle : obstacles)
        inTheWay.push_back({obstacle, false});
    const auto boxes = LabelPlacement::place(names, inTheWay, QRectF(QPointF(0, 0), box), reach);
    std::vector<std::optional<PlacedLabel>> result(placed.size());
    for (size_t k = 0; k < named.size(); ++k)
        result[named[k]] = boxes[k];
    return result;
}

// Any trend other than "up" or "down", an empty one included, is muted.
ThemeColor trendColor(const QString& trend)
{
    if (trend == QLatin1String("up"))
        return ThemeColor::up;
    if (trend == QLatin1String("down"))
        return ThemeColor::down;
    return ThemeColor::muted;
}

} // namespace RadarGeometry

} // namespace vantrel
