#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QPainter;
class QWidget;

namespace vantrel {

// The keyboard's way to the items a chart draws itself and the mouse can press (a graph's nodes, a
// radar's dots, a scatter's bubbles): the chart takes Tab; while it has the focus the arrows step from
// item to item, Space and Enter press the item reached as a tap would, and Esc puts away the read-out
// the arrows brought up. The item reached comes into view on the page, shows its read-out and carries
// the focus mark, beside the chart's own that tells where the focus is, and a screen reader names it by
// its text and hears whether it is the selected one.
class ChartKeys {
public:
    struct Items {
        std::function<int()> count;
        std::function<QRectF(int)> bounds; // where the item is drawn, in the chart, marks round it included
        std::function<QString(int)> text; // its hover text
        std::function<void(int)> press;
        // The item an arrow key (Qt::Key_Left, _Right, _Up or _Down) leads to from the one reached, none
        // before the first step; none keeps the item reached. Without it Left and Up step back through the
        // items' order and Right and Down on, stopping at either end.
        std::function<std::optional<int>(std::optional<int> from, int arrow)> arrow = {};
        // Shows the read-out of an item in the chart's own tooltip card, none putting it away. Without it
        // the platform's tooltip shows the item's text under the item.
        std::function<void(std::optional<int>)> readOut = {};
        std::function<bool(int)> selected = {}; // whether it is the chart's selection; none when the chart has none
    };

    ChartKeys(QWidget& chart, Items items);

    // The chart's name for a screen reader while no item is reached.
    void setTitle(const QString& title);
    // Forgets the item reached: the chart's items changed.
    void reset();
    // The item the arrows reached, while it still is one of the chart's.
    std::optional<int> current() const;

    // From the chart's event(): true when the event was a key that the chart's items take.
    bool handle(QEvent* event);
    // At the end of the chart's paintEvent: the focus marks, while the keyboard focused the chart.
    void paintMark(QPainter& painter) const;

private:
    std::optional<int> target(int arrow) const;
    void reach(int item);
    void showReadOut(int item);
    bool hideReadOut();
    void bringIntoView(const QRectF& bounds) const;
    void tellSelected();

    QWidget& chart_;
    Items items_;
    QString title_;
    std::optional<int> current_;
    bool readOutShown_ = false;
};

} // namespace vantrel
