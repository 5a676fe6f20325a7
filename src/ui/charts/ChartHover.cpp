#include "ui/charts/ChartHover.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace vantrel {

std::optional<int> ChartTap::release(std::optional<int> item)
{
    const std::optional<int> pressed = pressed_;
    missed_ = pressing_ && !pressed && !item;
    pressed_.reset();
    pressing_ = false;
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

bool answerItemToolTip(QWidget* chart, QEvent* event, const std::function<std::optional<QString>(QPointF)>& textAt)
{
    if (event->type() != QEvent::ToolTip) {
        return false;
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    showItemToolTip(chart, help, textAt(help->pos()));
    return true;
}

std::optional<QString> tappedSelection(const std::optional<QString>& selected, const QString& id)
{
    if (selected == id) {
        return std::nullopt;
    }
    return id;
}

}  // namespace vantrel
