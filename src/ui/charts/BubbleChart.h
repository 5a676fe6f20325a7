#pragma once

#include "ui/charts/BubbleGeometry.h"
#include "ui/charts/ChartKeys.h"
#include "ui/charts/ChartPaint.h"
#include "ui/charts/ChartTooltip.h"
#include "ui/style/Theme.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace vantrel {

// One bubble: two signed percentages, a relative size (0.2 to 3 are told apart), the caller's colour and
// a few lines of detail for the tooltip.
struct BubbleItem {
    QString id;
    QString label;
    double x = 0.0;
    double y = 0.0;
    double size = 1.0;
    Tint color = ThemeColor::accent;
    QString detail; // lines separated by line feeds
};

// A scatter of bubbles on two percentage axes with zero rules. The most extreme bubbles (and the
// selected and hovered ones) carry their label; the bubble under the pointer shows its detail; a click
// asks for the bubble under the pointer (or none) to be selected. The selection is the caller's. From
// the keyboard, the arrows step through the bubbles in reading order, each showing its detail as the
// pointer would, and Space or Enter asks for the one reached.
class BubbleChart : public QWidget {
    Q_OBJECT
public:
    using Item = BubbleItem;

    explicit BubbleChart(std::vector<Item> items = {}, std::optional<QString> selected = std::nullopt,
                         QString xLabel = {}, QString yLabel = {}, double height = 320, QWidget* parent = nullptr);

    void setItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return items_; }
    void setSelected(std::optional<QString> selected);
    void setXLabel(QString xLabel);
    void setYLabel(QString yLabel);
    void setChartHeight(double height);

    ChartKeys& keys() { return keys_; }
    // The indexes of the items the arrows step through, in their order: every bubble placed.
    const std::vector<int>& keyOrder() const { return scene().reading; }
    // The bubble's name and detail on one line: what a screen reader says of the bubble reached.
    static QString helpText(const Item& item);

    const std::optional<QString>& hovered() const { return hovered_; }
    QSet<QString> labeled() const;
    // The labels drawn, by item index, with their boxes (the text and a little room around it): none
    // overlaps another or a bubble, and each stands nearer its own bubble than any other.
    std::vector<std::pair<size_t, QRectF>> labelBoxes() const;
    BubblePlot currentPlot() const;
    // A bubble's centre in the chart, none when it cannot be placed.
    std::optional<QPointF> position(const Item& item) const;
    // The bubble under a point of the chart (within 28 points).
    std::optional<int> nearest(QPointF point) const;
    std::optional<ChartTooltip> shownTooltip() const;
    ChartTooltipOverlay* tooltipOverlay() const { return popup_.visibleOverlay(); }

    QSize sizeHint() const override;

signals:
    void selectionRequested(std::optional<QString> id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Scene {
        BubblePlot plot;
        BubbleHitIndex hits;
        ValueAxisLabels xLabels;
        ValueAxisLabels yLabels;
        std::vector<int> reading;
    };

    static double diameter(const Item& item);
    QRectF bubbleBounds(const Item& item) const;
    const Scene& scene() const;
    void invalidate();
    void setHovered(std::optional<QString> hovered);
    void refreshTooltip();
    std::optional<size_t> hoveredItem() const;
    void paintAxes(QPainter& painter, const Scene& scene) const;

    std::vector<Item> items_;
    std::vector<BubbleSpot> spots_;
    std::optional<QString> selected_;
    QString xLabel_;
    QString yLabel_;
    double height_;
    std::optional<QString> hovered_;
    mutable std::optional<Scene> scene_;
    ChartTooltipPopup popup_;
    ChartKeys keys_;
};

} // namespace vantrel
