/*
 * Fills a rounded shape over the whole widget and strokes the optional outline on top, looking up
 * both colours at each paint.
 */
#include "ui/controls/RoundedPanel.h"

#include "ui/style/Shapes.h"

#include <QPainter>

namespace vantrel {

RoundedPanel::RoundedPanel(Tint fill, std::optional<Tint> outline, qreal radius, QWidget* parent)
    : QWidget(parent), fill_(fill), outline_(outline), radius_(radius)
{
    Theme::onAppearanceChanged(
        this, [this] { update(); });
}

void RoundedPanel::setFill(Tint fill)
{
    fill_ = fill;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    painter.fillPath(continuousRoundedRect(bounds, radius_), Theme::color(fill_));
    if (outline_) {
        QPen pen(Theme::color(*outline_), 1);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The stroke is centred on its path, so half its width is taken off each side to keep it
        // inside the widget. A radius of 8 becomes 7.5, following the fill's corner.
        painter.drawPath(continuousRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5));
    }
}

} // namespace vantrel
