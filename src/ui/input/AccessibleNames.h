#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QEvent;
class QWidget;

namespace vantrel::AccessibleNames {

// Installs what the application's own controls tell a screen reader beyond Qt's own: the selected
// state of the items marked with setSelected, the name of a combo box (which Qt gives on Linux as
// its shown value) as its accessible name wherever one is set, and a tab bar's current tab as
// focused only while the bar has the focus (not its tab view beside it, nor while another control
// has it), and a scroll area's viewport never (the scroll area is). Once, before any window shows.
void install();

// For a button that shows only a glyph, the name a screen reader gives it: its tooltip, kept as the
// tooltip changes. Called from the button's event() with every event.
void followToolTip(QAbstractButton& button, const QEvent& event);

// A figure as a screen reader says it: the title of its column or tile, a space and the figure
// ("最大回撤 22.27%"); the figure alone where it has no title, empty when there is no figure.
QString figure(const QString& title, const QString& value);
// The figures of a table's row each with its column's title, in order: titles[i] goes with values[i].
QStringList figures(const QStringList& titles, const QStringList& values);

// The name of a pressable row: its name and its first figure ("博昌材料 +5.36亿"), the parts joined by
// a space, the empty ones left out.
QString row(std::initializer_list<QString> parts);
// The name of a row of a table: its identity (name and code, joined by a space) and then its figures
// in the order shown, each after a comma: "宁德时代 300750, 2024, 1.58×"; the empty ones left out.
QString row(const QStringList& identity, const QStringList& figures);

// Makes `item` (a key-figure tile) one that a screen reader reads as one text, its accessible name: the
// parts that paint it are not read again on their own.
void readAsText(QWidget& item);

// Makes `window` one that a screen reader hears as a dialog, named by its title.
void setDialog(QWidget& window);

// Makes `item` (a row, a chart) one that a screen reader reads as selectable, and selected or not.
// First called before the item is shown, as it is built; again whenever its selection changes.
void setSelected(QWidget& item, bool selected);

// Makes `item` one that a screen reader reads as an alert message, named by its accessible name. Called
// as it is built, before a screen reader has asked for it.
void setAlert(QWidget& item);

} // namespace vantrel::AccessibleNames
