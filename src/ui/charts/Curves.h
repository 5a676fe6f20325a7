#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace vantrel::Curves {

// A centripetal-style Catmull-Rom spline through every point (alpha 0.5 gives no cusps or self-loops).
QPainterPath catmullRom(const std::vector<QPointF>& points, double alpha = 0.5);

// A cubic through every point that is monotone in y between neighbours (no overshoot past a point),
// for points ordered by x.
QPainterPath monotone(const std::vector<QPointF>& points);

} // namespace vantrel::Curves
