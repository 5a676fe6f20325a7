#pragma once

#include <QString>

class QEvent;
class QRect;
class QWidget;

namespace vantrel::HoverText {

// Answers a tooltip request on `widget` with `fullText`: how a text shortened to fit gives back what it
// leaves out. The tip stays while the pointer stays in `area` (in the widget's coordinates: where it
// paints that text), the whole widget unless told. False for any other event, or an empty text, which
// then takes its ordinary course.
bool answer(const QEvent* event, QWidget* widget, const QString& fullText);
bool answer(const QEvent* event, QWidget* widget, const QString& fullText, const QRect& area);

// Makes `row`, a pressable line whose content takes no mouse events, pass each tooltip request it gets
// on to the content under the pointer, so that a shortened text inside it still opens. The request then
// takes its ordinary course up from there, through the row and its parents.
void reachContent(QWidget* row);

} // namespace vantrel::HoverText
