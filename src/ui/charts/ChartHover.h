#pragma once

#include <QMouseEvent>
#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QHelpEvent;
class QRect;
class QWidget;

namespace vantrel {

// A press and release on the same item of a chart that draws its items itself, the way a plain button
// takes a click: pressing on one item and releasing on another (or beside every item) is no tap.
class ChartTap {
public:
    void press(std::optional<int> item)
    {
        pressed_ = item;
        pressing_ = true;
    }
    // The item tapped by a release over `item`, if the press began on it.
    std::optional<int> release(std::optional<int> item);
    // Whether the last release and its press were both beside every item: a click on the empty chart.
    bool missedEveryItem() const { return missed_; }

    // The same from a chart's own mouse events, `itemAt` finding the item under the pointer; only the
    // left button taps.
    template <class ItemAt>
    void press(const QMouseEvent& event, ItemAt&& itemAt)
    {
        if (event.button() == Qt::LeftButton)
            press(itemAt(event.position()));
    }
    template <class ItemAt>
    std::optional<int> release(const QMouseEvent& event, ItemAt&& itemAt)
    {
        if (event.button() != Qt::LeftButton) {
            missed_ = false;
            return std::nullopt;
        }
        return release(itemAt(event.position()));
    }

private:
    std::optional<int> pressed_;
    bool pressing_ = false;
    bool missed_ = false;
};

// A chart item's tooltip text as the escaped markup QToolTip shows without reading it as markup or
// breaking it again: one line, or, wider than a tooltip may be, lines ending where a token ends.
QString itemToolTipMarkup(const QString& text);

// Shows `text` as the platform's hover tooltip for an item of a chart, always as plain text: names and
// reasons come from outside and are never read as markup. No text hides the tooltip.
void showItemToolTip(QWidget* chart, const QHelpEvent* event, const std::optional<QString>& text);

// Answers a tooltip event of the chart with the text `textAt` gives for its position; false, doing
// nothing, for every other event.
bool answerItemToolTip(QWidget* chart, QEvent* event, const std::function<std::optional<QString>(QPointF)>& textAt);

// The selection a tap on the item `id` asks for: none when it is the selected one, else the item.
std::optional<QString> tappedSelection(const std::optional<QString>& selected, const QString& id);

} // namespace vantrel
