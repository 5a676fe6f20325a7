#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vantrel {

// A rounded rectangle with continuous (smooth-curvature) corners: each corner curve starts about
// 1.53 radii from the corner, so the straight edge flows into the bend without a visible kink.
// A radius too large for the rectangle is reduced to fit.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

} // namespace vantrel
