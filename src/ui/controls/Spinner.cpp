/*
 * Turns a timer tick every 80 ms into one step of a fading wheel, a full turn taking 12 steps or
 * 960 ms.
 */
#include "ui/controls/Spinner.h"

#include "ui/style/Theme.h"

#include <QPainter>

namespace vantrel {
namespace {
constexpr int spokes = 12;
}

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
    timer_.setInterval(80);
    connect(
        &timer_, &QTimer::timeout, this,
        [this] {
            step_ = (step_ + 1) % spokes;
            update();
        });
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen;
    pen.setWidthF(side / 9);
    pen.setCapStyle(Qt::RoundCap);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // How many steps ago the wheel's head stood on this spoke; adding `spokes` keeps the
        // remainder from going negative. At step 2, spoke 2 has age 0 and tint 1.0, while spoke 3
        // has age 11 and about 0.27.
        const int age = (step_ - spoke + spokes) % spokes;
        pen.setColor(Theme::color(Tint(ThemeColor::muted, 1.0 - 0.8 * age / spokes)));
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.44));
        painter.rotate(360.0 / spokes);
    }
}

void Spinner::showEvent(QShowEvent*)
{
    timer_.start();
}

void Spinner::hideEvent(QHideEvent*)
{
    timer_.stop();
}

} // namespace vantrel
