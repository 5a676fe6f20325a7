/*
 * Shows a given text in full as the tooltip of a widget when Qt asks for one.
 */
#include "ui/HoverText.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace vantrel::HoverText {

bool answer(QEvent* event, QWidget* widget, const QString& fullText)
{
    if (event->type() != QEvent::ToolTip || fullText.isEmpty())
        return false;
    // With the widget's rectangle given, Qt hides the tip once the cursor leaves it.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), fullText, widget, widget->rect());
    return true;
}

} // namespace vantrel::HoverText
