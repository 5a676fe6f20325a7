#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QEvent;
class QWidget;

namespace vantrel::AccessibleNames {

// Installs what the application's own controls tell a screen reader beyond Qt's own: the selected
// state of the items marked with setSelected, and the name of a combo box (which Qt gives on Linux as
// its shown value) as its accessible name wherever one is set. Once, before any window shows.
void install();

// For a button that shows only a glyph, the name a screen reader gives it: its tooltip, kept as the
// tooltip changes. Called from the button's event() with every event.
void followToolTip(QAbstractButton& button, const QEvent& event);

// The name of a pressable row: its name and its first figure ("博昌材料 +5.36亿"), the parts joined by
// a space, the empty ones left out.
QString row(std::initializer_list<QString> parts);
// The name of a row of a table: its identity (name and code, joined by a space) and then its figures
// in the order shown, each after a comma: "宁德时代 300750, 2024, 1.58×"; the empty ones left out.
QString row(const QStringList& identity, const QStringList& figures);

// Makes `item` (a row, a chart) one that a screen reader reads as selectable, and selected or not.
// First called before the item is shown, as it is built; again whenever its selection changes.
void setSelected(QWidget& item, bool selected);

// Makes `item` one that a screen reader reads as an alert message, named by its accessible name. Called
// as it is built, before a screen reader has asked for it.
void setAlert(QWidget& item);

} // namespace vantrel::AccessibleNames
