#include "ui/input/EscapeKey.h"

#include <QShortcut>
#include <QWidget>

namespace vantrel {

QShortcut* escapeKey(QWidget* screen, std::function<void()> action)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), screen);
    // The window's, not the focused widget's: a click on a chart or a row leaves the focus elsewhere.
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setEnabled(false);
    QObject::connect(shortcut, &QShortcut::activated, screen, std::move(action));
    return shortcut;
}

} // namespace vantrel
