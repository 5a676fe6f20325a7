#include "support-qt/WheelTurns.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

namespace vantrel::testing {

void turnWheel(QWidget& widget, QPoint at, const WheelTurn& turn)
{
    QWidget* window = widget.window();
    const QPoint inWindow = widget.mapTo(window, at);
    QWidget* under = window->childAt(inWindow);
    if (!under)
        under = window;
    QWheelEvent event(under->mapFrom(window, QPointF(inWindow)), window->mapToGlobal(QPointF(inWindow)), turn.pixels,
                      turn.angle, Qt::NoButton, turn.modifiers, Qt::NoScrollPhase, false);
    // As the window hands it on: sendEvent would mark it as the program's own, which Qt offers to no parent.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(under, &event);
}

void turnWheel(QWidget& widget, const WheelTurn& turn)
{
    turnWheel(widget, widget.rect().center(), turn);
}

} // namespace vantrel::testing
