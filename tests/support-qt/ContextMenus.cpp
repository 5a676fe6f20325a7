#include "support-qt/ContextMenus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace vantrel::testing {

QMenu* rightClick(QWidget& widget, QPoint at)
{
    const QPoint point = at == QPoint(-1, -1) ? widget.rect().center() : at;
    // What the window does with a right press: the press, then the menu request to the widget under
    // the pointer, which hands it on to its parents until one takes it.
    QTest::mousePress(&widget, Qt::RightButton, {}, point);
    QWidget* under = widget.childAt(point);
    QWidget* target = under ? under : &widget;
    QContextMenuEvent request(QContextMenuEvent::Mouse, target->mapFrom(&widget, point), widget.mapToGlobal(point));
    QApplication::sendEvent(target, &request);
    QTest::mouseRelease(&widget, Qt::RightButton, {}, point);
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList entries(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            result << (action->isEnabled() ? action->text() : u'[' + action->text() + u']');
    return result;
}

bool choose(QMenu& menu, const QString& entry)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == entry) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

QString clipboardText()
{
    return QApplication::clipboard()->text();
}

} // namespace vantrel::testing
