/*
 * Turns a press and release on a self-drawn chart into the item tapped or a miss, and a hover into
 * a platform tooltip. A tooltip event goes through `answerItemToolTip` and the chart's `textAt` to
 * `showItemToolTip`, which hides the tooltip or shows escaped markup with its lines already
 * broken.
 */
#include "ui/charts/ChartHover.h"

#include "ui/text/LineLimitedText.h"

#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

namespace vantrel {

std::optional<int> ChartTap::release(std::optional<int> item)
{
    // Copied before the state is cleared, since a release uses up its press. `pressing_` tells a
    // press beside every item from no press at all: both leave `pressed_` empty.
    const std::optional<int> pressed = pressed_;
    missed_ = pressing_ && !pressed && !item;
    pressed_.reset();
    pressing_ = false;
    if (pressed && item == pressed)
        return item;
    return std::nullopt;
}

QString itemToolTipMarkup(const QString& text)
{
    // Escaped rich text is the one form QToolTip never re-interprets; a rich tooltip wraps wherever
    // the platform's line breaking allows (between any two ideographs), so the lines are broken here.
    constexpr int widestLine = 360;
    // Escaping follows the layout, so that widths are measured on the text as seen, not on its
    // escape sequences.
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n'))
        for (const QString& line :
             LineLimitedText::layoutLines(paragraph, QToolTip::font(), widestLine, LineLimitedText::unlimited))
            lines << line.toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) +
        QStringLiteral("</p>");
}

void showItemToolTip(QWidget* chart, const QHelpEvent* event, const std::optional<QString>& text)
{
    if (!text) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event->globalPos(), itemToolTipMarkup(*text), chart);
}

bool answerItemToolTip(QWidget* chart, QEvent* event, const std::function<std::optional<QString>(QPointF)>& textAt)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    showItemToolTip(chart, help, textAt(help->pos()));
    return true;
}

std::optional<QString> tappedSelection(const std::optional<QString>& selected, const QString& id)
{
    // An empty selection equals no id, so a tap then selects the item.
    if (selected == id)
        return std::nullopt;
    return id;
}

} // namespace vantrel
