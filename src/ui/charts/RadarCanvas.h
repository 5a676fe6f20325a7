#pragma once

#include "ui/charts/ChartHover.h"
#include "ui/charts/ChartKeys.h"
#include "ui/charts/RadarGeometry.h"

#include <QLineF>
#include <QRectF>
#include <QWidget>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

// The hot-list radar: every stock with a hot rank is a dot on a spiral from rank 1 just above the centre
// outwards, fifteen ranks a turn; its size follows its heat, its colour its rank trend, an accent ring
// marks a stock on both lists and an outline the selected one. Only a dot whose marks lie wholly inside
// the chart is drawn. Names stand under their dots, over every dot, by rank where they find room clear of
// the dots, the rank marks and each other inside the chart, else at a free side of their dot, each nearer
// its own dot than any other; the hottest few that find no such room stand off, a leader line joining
// them to their dots. A dot without its name has it in its hover text. A click asks for that stock to be selected, or for
// no selection when it is the selected one; the chart keeps no selection itself. From the keyboard, the
// arrows step through the dots by rank and Space or Enter presses the one reached.
class RadarCanvas : public QWidget {
    Q_OBJECT
public:
    explicit RadarCanvas(std::vector<RadarPoint> points = {}, std::optional<QString> selected = std::nullopt,
                         QWidget* parent = nullptr);

    void setPoints(std::vector<RadarPoint> points);
    void setSelected(std::optional<QString> selected);
    const std::optional<QString>& selected() const { return selected_; }
    ChartKeys& keys() { return keys_; }

    const std::vector<RadarPlacedPoint>& placed() const { return placed_; }
    // The dots at the current size, in drawing order, those that lie partly outside it not drawn.
    std::vector<RadarDotGeometry> dots() const;
    // The names drawn, by placed index, with their boxes (the text and a little room around it).
    std::vector<std::pair<std::size_t, QRectF>> labelBoxes() const;
    // The leader lines of the names that stand off their dots, from the dot's edge to the name.
    std::vector<std::pair<std::size_t, QLineF>> leaders() const;
    // The boxes of the "#1" and "#30" marks.
    std::vector<QRectF> rankMarkBoxes() const;
    // The word the hover texts name the heat by, in the interface language: 热度 until told.
    void setHeatTitle(const QString& title);
    // The dot's hover text, which is also its name for a screen reader: name, the heat's title, the heat,
    // and " · " with the anomaly tag when there is one ("贵州茅台 热度 98 · 涨停").
    QString helpText(const RadarPoint& point) const;
    // The hover text of the dot under a point of the chart.
    std::optional<QString> helpTextAt(QPointF position) const;

    QSize sizeHint() const override;

signals:
    void selectionRequested(std::optional<QString> thscode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<int> dotAt(QPointF position) const;
    // The placed indexes of the dots drawn at the current size, by rank: the ones the arrows step through.
    std::vector<std::size_t> drawnDots() const;
    // What dot `index` paints at `dot`: its disc with either ring, and its name where it has one.
    QRect paintedBounds(std::size_t index, const RadarDotGeometry& dot) const;
    // Each placed point's name box, none where its name found no room.
    const std::vector<std::optional<PlacedLabel>>& labelPlaces() const;
    // Repaints only the dots of these codes: a new selection changes their outlines and names alone.
    void updateDots(std::initializer_list<std::optional<QString>> thscodes);
    void paintGrid(QPainter& painter, const RadarGeometry::Frame& frame) const;

    std::vector<RadarPlacedPoint> placed_;
    std::vector<QSizeF> nameSizes_;
    // The names' places at the current size, worked out when first asked for.
    mutable std::optional<std::vector<std::optional<PlacedLabel>>> labels_;
    std::optional<QString> selected_;
    QString heatTitle_ = QStringLiteral("热度");
    ChartTap tap_;
    ChartKeys keys_;
};

} // namespace vantrel
