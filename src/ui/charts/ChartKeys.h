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
// radar's dots): the chart takes Tab; while it has the focus the arrows step from item to item in the
// items' order, Space and Enter press the item reached as a tap would, and Esc puts away the tooltip
// the arrows brought up. The item reached shows its hover text as its tooltip and carries the focus
// mark (the whole chart does before the first step), and a screen reader names it by that text and
// hears whether it is the selected one.
class ChartKeys {
public:
    struct Items {
        std::function<int()> count;
        std::function<QRectF(int)> bounds; // where the item is drawn, in the chart
        std::function<QString(int)> text;  // its hover text
        std::function<void(int)> press;
        std::function<bool(int)> selected = {}; // whether it is the chart's selection; none when the chart has none
    };

    ChartKeys(QWidget& chart, Items items);

    // The chart's name for a screen reader while no item is reached.
    void setTitle(const QString& title);
    // Forgets the item reached: the chart's items changed.
    void reset();

    // From the chart's event(): true when the event was a key that the chart's items take.
    bool handle(QEvent* event);
    // At the end of the chart's paintEvent: the focus mark, while the keyboard focused the chart.
    void paintMark(QPainter& painter) const;

private:
    void step(int by);
    void showCurrent();
    void tellSelected();

    QWidget& chart_;
    Items items_;
    QString title_;
    std::optional<int> current_;
};

} // namespace vantrel
