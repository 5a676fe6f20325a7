#include "ui/charts/ChartHover.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace vantrel {

std::optional<int> ChartTap::release(std::optional<int> item)
{
    const std::optional<int> pressed = pressed_;
    pressed_.reset();
    if (pressed && item == pressed) {
        return item;
    }
    return std::nullopt;
}

void showItemToolTip(QWidget* chart, const QHelpEvent* event, const std::optional<QString>& text)
{
    if (!text) {
        QToolTip::hideText();
        return;
    }
    // Escaped rich text is the one form QToolTip never re-interprets.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(*text, Qt::WhiteSpaceNoWrap), chart);
}

}  // namespace vantrel
