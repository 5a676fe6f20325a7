#include "ui/style/Shapes.h"

#include <algorithm>

namespace vantrel {
namespace {

// Corner figures in units of the radius, measured from the corner along and across the edge.
constexpr qreal reach = 1.52866483;
constexpr qreal c1 = 1.08849323;
constexpr qreal c2 = 0.86840689;
constexpr qreal p1x = 0.66993427, p1y = 0.06549600;
constexpr qreal p2x = 0.63149399, p2y = 0.07491100;
constexpr qreal m1x = 0.37282392, m1y = 0.16905899;

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2 / reach);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    // The top-right corner in local coordinates (x along the edge away from the corner, y inward);
    // each corner is this figure rotated.
    struct Frame {
        QPointF corner;
        QPointF along; // towards the corner along the incoming edge
        QPointF inward;
    };
    const Frame frames[] = {
        {rect.topRight(), {1, 0}, {0, 1}},
        {rect.bottomRight(), {0, 1}, {-1, 0}},
        {rect.bottomLeft(), {-1, 0}, {0, -1}},
        {rect.topLeft(), {0, -1}, {1, 0}},
    };
    const auto at = [r](const Frame& f, qreal back, qreal in) {
        return f.corner - f.along * back * r + f.inward * in * r;
    };
    // Mirror of a point across the corner's diagonal: swaps "back along" with "inward down the next edge".
    const auto mirrored = [r](const Frame& f, qreal back, qreal in) {
        return f.corner - f.along * in * r + f.inward * back * r;
    };
    path.moveTo(at(frames[0], reach, 0));
    for (const Frame& f : frames) {
        path.lineTo(at(f, reach, 0));
        path.cubicTo(at(f, c1, 0), at(f, c2, 0), at(f, p1x, p1y));
        path.lineTo(at(f, p2x, p2y));
        path.cubicTo(at(f, m1x, m1y), mirrored(f, m1x, m1y), mirrored(f, p2x, p2y));
        path.lineTo(mirrored(f, p1x, p1y));
        path.cubicTo(mirrored(f, c2, 0), mirrored(f, c1, 0), mirrored(f, reach, 0));
    }
    path.closeSubpath();
    return path;
}

} // namespace vantrel
