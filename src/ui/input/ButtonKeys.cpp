/*
 * Handles keys for buttons in two ways: an application-wide event filter turns Enter and Return
 * into a click, and moveAlongRow, called with a key, shifts the focus among sibling buttons.
 */
#include "ui/input/ButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace vantrel {

void ButtonKeys::install(QApplication& application)
{
    static ButtonKeys* installed = nullptr;
    if (installed)
        return;
    installed = new ButtonKeys(&application);
    application.installEventFilter(installed);
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that one is let through; a held key clicks
    // only once.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // An ignored key travels on to the parents, so a button that merely contains the focus must
    // not be pressed.
    if (!button || button != QApplication::focusWidget() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool moveAlongRow(QAbstractButton& button, const QKeyEvent& key)
{
    int step = 0;
    if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Up)
        step = -1;
    else if (key.key() == Qt::Key_Right || key.key() == Qt::Key_Down)
        step = 1;
    if (step == 0 || !button.parentWidget())
        return false;
    const QList<QAbstractButton*> row =
        button.parentWidget()->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Follows the parent's child list, skipping hidden and disabled buttons: of three, Right from
    // index 2 reaches 3 and moves nothing.
    for (qsizetype at = row.indexOf(&button) + step; at >= 0 && at < row.size(); at += step)
        if (QAbstractButton* neighbour = row[at]; neighbour->isVisible() && neighbour->isEnabled()) {
            neighbour->setFocus(Qt::OtherFocusReason);
            break;
        }
    return true;
}

} // namespace vantrel
