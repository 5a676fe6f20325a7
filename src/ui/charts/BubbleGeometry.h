#pragma once

#include "ui/charts/ChartScales.h"

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

// What the bubble chart's geometry reads of an item: identity, the two coordinates and the size.
struct BubbleSpot {
    QString id;
    double x = 0.0;
    double y = 0.0;
    double size = 0.0;
};

// The plot of a bubble chart: two linear percentage axes fitted to every bubble and to zero.
struct BubblePlot {
    static constexpr int desiredTicks = 6;

    QRectF plot;
    LinearScale x;
    LinearScale y;
    NiceTicks xTicks;
    NiceTicks yTicks;

    static NiceTicks xTicksFor(const std::vector<BubbleSpot>& spots);
    static NiceTicks yTicksFor(const std::vector<BubbleSpot>& spots);
    static BubblePlot compute(const std::vector<BubbleSpot>& spots, QRectF plot);

    // A bubble's centre in the chart's coordinates; none when a coordinate is not finite.
    std::optional<QPointF> position(double xValue, double yValue) const;
};

// The bubble centres in flat arrays, for the pointer look-up that runs on every mouse move.
class BubbleHitIndex {
public:
    static constexpr double hitRadius = 28.0;

    BubbleHitIndex() = default;
    BubbleHitIndex(const std::vector<BubbleSpot>& spots, const BubblePlot& plot);

    // The item nearest `pointer` within 28 points (28 included); of two at the same distance the earlier.
    std::optional<int> nearest(QPointF pointer) const;

private:
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<int> items_;
};

namespace BubbleGeometry {

constexpr int labelledCount = 12;

// The ids that get a text label: the 12 items with the largest |x| + |y| (ties in input order), the
// selected one and the hovered one.
QSet<QString> labeled(const std::vector<BubbleSpot>& spots, const std::optional<QString>& selected,
                      const std::optional<QString>& hovered);
// The indexes of the same items, the one a label matters most to first: the selected, the hovered,
// then the rest by |x| + |y|, largest first.
std::vector<int> labelOrder(const std::vector<BubbleSpot>& spots, const std::optional<QString>& selected,
                            const std::optional<QString>& hovered);
// The bubble's area in square points: 40 + size * 160 / 3, the size clamped to 0.2 ... 3 (a size that is
// not a number counts as 0.2).
double area(double size);
double opacity(const QString& id, const std::optional<QString>& selected, const std::optional<QString>& hovered);
// The tooltip's top-left: 12 points right of and 40 above the bubble, pushed back inside a 190 x 90
// margin at the right and bottom edges of the overlay.
QPointF tooltipTopLeft(QPointF bubble, QSizeF overlay);
// The detail text cut at line feeds, empty pieces dropped.
QStringList detailLines(const QString& detail);
// The bubbles that have a centre in reading order: in lines from top to bottom, a line holding the
// bubbles whose centres lie less than `lineHeight` below its topmost one, each line from left to right.
std::vector<int> readingOrder(const std::vector<std::optional<QPointF>>& centres, double lineHeight);

} // namespace BubbleGeometry

} // namespace vantrel
