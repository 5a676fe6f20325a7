/*
 * Draws the logo from proportions of a single side length, so it scales to any size. geometry
 * turns the side into rectangles, the static paint draws them at the painter's origin, and the
 * widget centres that drawing within itself. Colours are looked up on each paint, so an appearance
 * change needs only a repaint.
 */
#include "app/BrandMark.h"

#include "ui/style/Shapes.h"
#include "ui/style/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

BrandMark::Candle candle(qreal size, qreal centre, qreal bodyTop, qreal bodyBottom, qreal wickTop, qreal wickBottom)
{
    // For size 100 the body is 14 wide and the wick 3.36; a centre of 0.36 puts the body between x
    // 29 and 43. Vertical fractions count downwards from the top.
    const qreal body = 0.14 * size;
    const qreal wick = 0.24 * body;
    const qreal c = centre * size;
    return {QRectF(QPointF(c - 0.5 * body, bodyTop * size), QPointF(c + 0.5 * body, bodyBottom * size)),
            QRectF(QPointF(c - 0.5 * wick, wickTop * size), QPointF(c + 0.5 * wick, wickBottom * size))};
}

QPainterPath candlePath(const BrandMark::Candle& candle)
{
    QPainterPath path;
    // Body and wick overlap, and the default odd-even rule would leave a hole there.
    path.setFillRule(Qt::WindingFill);
    path.addRect(candle.body);
    path.addRect(candle.wick);
    return path;
}

} // namespace

BrandMark::Geometry BrandMark::geometry(qreal size)
{
    const qreal inset = 0.06 * size;
    // At size 100 the frame runs from 6 to 94 with a 6-wide line; the stroke reaches 3 beyond the
    // frame and stays inside the square.
    return {QRectF(0, 0, size, size).adjusted(inset, inset, -inset, -inset), 0.22 * size, std::max(0.06 * size, 1.0),
            candle(size, 0.36, 0.30, 0.66, 0.20, 0.76), candle(size, 0.64, 0.42, 0.62, 0.34, 0.72)};
}

void BrandMark::paint(QPainter& painter, qreal size, bool filled)
{
    const Geometry shape = geometry(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath frame = continuousRoundedRect(shape.frame, shape.cornerRadius);
    if (filled)
        painter.fillPath(frame, Theme::color(Tint(ThemeColor::accent, 0.16)));
    painter.strokePath(frame, QPen(Theme::color(ThemeColor::accent), shape.lineWidth));
    painter.fillPath(candlePath(shape.rising), Theme::color(ThemeColor::up));
    painter.fillPath(candlePath(shape.falling), Theme::color(ThemeColor::down));
    painter.restore();
}

BrandMark::BrandMark(qreal size, bool filled, QWidget* parent) : QWidget(parent), size_(size), filled_(filled)
{
    // Rounding up keeps a fractional size from being clipped; 22.5 gets a 23-pixel widget and a
    // 0.25 offset when painted.
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Vantrel"));
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void BrandMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate((width() - size_) / 2, (height() - size_) / 2);
    paint(painter, size_, filled_);
}

} // namespace vantrel
