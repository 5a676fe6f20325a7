#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

namespace vantrel::testing {

// Right-clicks `widget` at `at` (its middle when none) and returns the pop-up menu that opened, null
// when none did.
QMenu* rightClick(QWidget& widget, QPoint at = QPoint(-1, -1));

// The menu's entries, top to bottom; an entry that cannot be chosen is in brackets.
QStringList entries(const QMenu& menu);

// Clicks the menu's entry of that text; false when it has none.
bool choose(QMenu& menu, const QString& entry);

// The text the desktop's clipboard holds.
QString clipboardText();

} // namespace vantrel::testing
