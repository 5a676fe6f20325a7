#pragma once

#include <QString>

class QEvent;
class QWidget;

namespace vantrel::HoverText {

// Answers a tooltip request on `widget` with `fullText`: how a text shortened to fit gives back what it
// leaves out. False for any other event, which then takes its ordinary course.
bool answer(QEvent* event, QWidget* widget, const QString& fullText);

// Makes `row`, a pressable line whose content takes no mouse events, pass each tooltip request it gets
// on to the content under the pointer, so that a shortened text inside it still opens. The request then
// takes its ordinary course up from there, through the row and its parents.
void reachContent(QWidget* row);

} // namespace vantrel::HoverText
