/*
 * Draws a short series as one smoothed line: paintEvent() has the points worked out for the
 * widget's present size, and the setters only replace state and ask for a repaint.
 */
#include "ui/charts/SparkLine.h"

#include "ui/charts/HeatSparkGeometry.h"

#include <QPainter>

namespace vantrel {

namespace {

constexpr double strokeWidth = 1.5;

} // namespace

SparkLine::SparkLine(std::vector<double> values, Tint color, QWidget* parent)
    : QWidget(parent), values_(std::move(values)), color_(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void SparkLine::setValues(std::vector<double> values)
{
    values_ = std::move(values);
    update();
}

void SparkLine::setColor(Tint color)
{
    color_ = color;
    update();
}

QSize SparkLine::sizeHint() const
{
    return QSize(120, 32);
}

void SparkLine::paintEvent(QPaintEvent*)
{
    // Worked out in each paint, so a resize needs no handling of its own.
    const std::vector<QPointF> points = SparkLineGeometry::points(values_, QSizeF(size()));
    if (points.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is looked up here, so a repaint is enough after a theme change.
    painter.setPen(QPen(Theme::color(color_), strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

} // namespace vantrel
