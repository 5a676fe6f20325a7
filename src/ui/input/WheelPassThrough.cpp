#include "ui/input/WheelPassThrough.h"

#include <QEvent>
#include <QWidget>

namespace vantrel {

namespace {

// Ignoring the event, rather than eating it, lets Qt offer it to the control's parents in turn.
class WheelPassThrough : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        event->ignore();
        return true;
    }
};

QObject* sharedPassThrough()
{
    static auto* filter = new WheelPassThrough;
    return filter;
}

} // namespace

void passWheelToPage(QWidget* control)
{
    control->installEventFilter(sharedPassThrough());
    if (control->focusPolicy() == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
}

} // namespace vantrel
