#pragma once

#include "ui/charts/ChartTooltipLayout.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

namespace vantrel {

// The hover read-out card of the line, bubble and period-bar charts: a bold title over a few lines. A
// line wider than the card wraps where a word or figure ends, so that its value always shows whole.
struct ChartTooltip {
    QString title;
    QStringList lines;

    bool operator==(const ChartTooltip&) const = default;

    static QFont titleFont();
    static QFont lineFont();

    ChartTooltipLayout layout() const;
    // What each row of the card shows, the title's first: the lines it is wrapped onto.
    std::vector<QStringList> shownRows() const;
    QSizeF size() const { return layout().size; }
    // Draws the card with its top-left corner at `topLeft`.
    void paint(QPainter& painter, QPointF topLeft) const;
};

// A borderless child of the chart's window that shows one tooltip card above everything else in that
// window, so a card that sticks out of its chart is not clipped by it. It lets every mouse event through.
class ChartTooltipOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ChartTooltipOverlay(QWidget* window);

    void setTooltip(const ChartTooltip& tooltip);
    const ChartTooltip& tooltip() const { return tooltip_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartTooltip tooltip_;
};

// The tooltip of one chart: creates its overlay on first use in the chart's current window, moves it
// there when the chart changes window, and removes it with the chart.
class ChartTooltipPopup {
public:
    explicit ChartTooltipPopup(QWidget* chart);
    ~ChartTooltipPopup();
    ChartTooltipPopup(const ChartTooltipPopup&) = delete;
    ChartTooltipPopup& operator=(const ChartTooltipPopup&) = delete;

    // Shows `tooltip` with its top-left corner at `topLeft` in the chart's coordinates.
    void show(const ChartTooltip& tooltip, QPointF topLeft);
    void hide();

    // The overlay while it shows a card, otherwise null.
    ChartTooltipOverlay* visibleOverlay() const;

private:
    void place();

    QWidget* chart_;
    QPointer<ChartTooltipOverlay> overlay_;
    QPoint inChart_;
    // Follows the chart when it or one of its ancestors moves (a page scrolled, a layout reflowed).
    std::unique_ptr<QObject> follower_;
};

} // namespace vantrel
