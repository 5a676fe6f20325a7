#pragma once

#include <QString>

class QEvent;
class QWidget;

namespace vantrel::HoverText {

// Answers a tooltip request on `widget` with `fullText`: how a text shortened to fit gives back what it
// leaves out. False for any other event, which then takes its ordinary course.
bool answer(QEvent* event, QWidget* widget, const QString& fullText);

} // namespace vantrel::HoverText
