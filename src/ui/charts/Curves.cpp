/*
 * Builds smooth paths through a list of points, piece by piece between neighbours. Both curves
 * estimate a tangent at each point and turn it into Bezier control points a third of the way along
 * the piece. Fewer than three points leave nothing to bend, so both leave these to
 * straightOrEmpty, which also keeps the empty list away from front() and n - 1.
 */
#include "ui/charts/Curves.h"

#include <cmath>

namespace vantrel::Curves {

namespace {

QPainterPath straightOrEmpty(const std::vector<QPointF>& points)
{
    QPainterPath path;
    if (!points.empty()) {
        path.moveTo(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
    }
    return path;
}

double knotDistance(QPointF a, QPointF b, double alpha)
{
    const double d = std::hypot(b.x() - a.x(), b.y() - a.y());
    // Alpha sets how far distance spreads the knots: at 0.5, points 16 apart get knots 4 apart; at
    // 1 the full distance counts.
    return std::pow(d, alpha);
}

} // namespace

QPainterPath catmullRom(const std::vector<QPointF>& points, double alpha)
{
    if (points.size() < 3)
        return straightOrEmpty(points);
    QPainterPath path(points.front());
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        // Mirror the neighbours at the ends so the curve starts and ends along its end segments.
        const QPointF p0 = i > 0 ? points[i - 1] : p1 * 2 - p2;
        const QPointF p3 = i + 2 < n ? points[i + 2] : p2 * 2 - p1;
        const double d1 = knotDistance(p0, p1, alpha);
        const double d2 = knotDistance(p1, p2, alpha);
        const double d3 = knotDistance(p2, p3, alpha);
        // Coincident points would divide by zero in both tangents below.
        if (d2 == 0.0) {
            path.lineTo(p2);
            continue;
        }
        // Barry-Goldman tangents turned into Bezier control points.
        QPointF c1 = p1 + (p2 - p1) / 3.0;
        // When p0 equals p1 there is no d1 to divide by, and the control point stays a third along
        // the straight line.
        if (d1 > 0.0) {
            // The factor d2 converts the tangent from knot spacing to the piece's own 0 to 1
            // parameter, which the division by 3 relies on.
            const QPointF tangent = ((p1 - p0) / d1 - (p2 - p0) / (d1 + d2) + (p2 - p1) / d2) * d2;
            c1 = p1 + tangent / 3.0;
        }
        QPointF c2 = p2 - (p2 - p1) / 3.0;
        if (d3 > 0.0) {
            const QPointF tangent = ((p2 - p1) / d2 - (p3 - p1) / (d2 + d3) + (p3 - p2) / d3) * d2;
            c2 = p2 - tangent / 3.0;
        }
        path.cubicTo(c1, c2, p2);
    }
    return path;
}

QPainterPath monotone(const std::vector<QPointF>& points)
{
    const size_t n = points.size();
    if (n < 3)
        return straightOrEmpty(points);
    std::vector<double> slopes(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dx = points[i + 1].x() - points[i].x();
        // Neighbours with the same x have no finite slope and count as flat.
        slopes[i] = dx != 0.0 ? (points[i + 1].y() - points[i].y()) / dx : 0.0;
    }
    // Fritsch-Carlson tangents: zero at a local extremum, otherwise a harmonic-style mean limited so
    // that no segment overshoots.
    std::vector<double> tangents(n);
    tangents.front() = slopes.front();
    tangents.back() = slopes.back();
    for (size_t i = 1; i + 1 < n; ++i) {
        const double before = slopes[i - 1];
        const double after = slopes[i];
        // Besides a change of direction this catches a zero slope on either side, which the mean
        // below would divide by.
        if (before * after <= 0.0) {
            tangents[i] = 0.0;
            continue;
        }
        const double h0 = points[i].x() - points[i - 1].x();
        const double h1 = points[i + 1].x() - points[i].x();
        const double w0 = 2.0 * h1 + h0;
        const double w1 = h1 + 2.0 * h0;
        // The mean leans towards the flatter side: with equal spacing of 1 and slopes 1 and 3, it
        // is 6 / (3 / 1 + 3 / 3) = 1.5, not 2.
        tangents[i] = (w0 + w1) / (w0 / before + w1 / after);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (slopes[i] == 0.0) {
            tangents[i] = 0.0;
            tangents[i + 1] = 0.0;
        }
    }
    QPainterPath path(points.front());
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF a = points[i];
        const QPointF b = points[i + 1];
        // Control points at thirds of the x distance make x advance evenly along the piece, so the
        // tangents act as plain dy/dx slopes.
        const double third = (b.x() - a.x()) / 3.0;
        path.cubicTo(QPointF(a.x() + third, a.y() + tangents[i] * third),
                     QPointF(b.x() - third, b.y() - tangents[i + 1] * third), b);
    }
    return path;
}

} // namespace vantrel::Curves
