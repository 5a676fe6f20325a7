#pragma once

#include <QString>

#include <initializer_list>

class QAbstractButton;
class QEvent;

namespace vantrel::AccessibleNames {

// For a button that shows only a glyph, the name a screen reader gives it: its tooltip, kept as the
// tooltip changes. Called from the button's event() with every event.
void followToolTip(QAbstractButton& button, const QEvent& event);

// The name of a pressable row: its name and its first figure ("博昌材料 +5.36亿"), the parts joined by
// a space, the empty ones left out.
QString row(std::initializer_list<QString> parts);

} // namespace vantrel::AccessibleNames
