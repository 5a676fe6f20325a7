#pragma once

#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartScales.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
class QImage;
class QPainterPath;
class QPen;

namespace vantrel {

// The labels of a value axis: one text per tick and the width the widest needs.
struct ValueAxisLabels {
    std::vector<double> values;
    QStringList texts;
    double width = 0.0;

    // The labels of `ticks`, or none at all when `hasData` is false: an axis without data says nothing.
    static ValueAxisLabels of(const NiceTicks& ticks, const std::function<QString(double)>& label, const QFont& font,
                              bool hasData = true);
};

// One category label under a plot.
struct CategoryLabel {
    double centre = 0.0;
    QString text;
    QColor color;
};

// Drawing of the marks and axes every chart shares.
namespace ChartPaint {

constexpr double trailingAxisGap = 6.0;
constexpr double bottomAxisGap = 4.0;

// A bar with continuous corners; a bar without area draws nothing.
void roundedBar(QPainter& painter, const QRectF& bar, double radius, const QColor& fill);
void disc(QPainter& painter, QPointF centre, double diameter, const QColor& fill);
void ring(QPainter& painter, QPointF centre, double diameter, double lineWidth, const QColor& stroke);
// The device pixel nearest to `point`, in the painter's coordinates. A text started there draws each
// glyph at the place within a pixel where its font's caches hold it already, rendered once for every
// such text, rather than at a fraction of a pixel that renders the glyph again.
QPointF onWholePixel(const QPainter& painter, QPointF point);
// A one-line text whose bottom centre is `anchor`, started on a whole pixel (as are the two below).
void textAbove(QPainter& painter, QPointF anchor, const QString& text, const QFont& font, const QColor& color);
// A one-line text whose top centre is `anchor`.
void textBelow(QPainter& painter, QPointF anchor, const QString& text, const QFont& font, const QColor& color);
// A one-line text vertically centred on `anchor.y()`, starting at `anchor.x()`.
void textFrom(QPainter& painter, QPointF anchor, const QString& text, const QFont& font, const QColor& color);

// Strokes a path made of one move and then lines or cubics in pieces of a few segments each. The raster
// engine hands every fill taller than about a hundred scanlines to its thread pool and waits; short
// pieces stay on this thread and draw in half the time. With an opaque pen the round caps where the
// pieces meet cannot be seen; a translucent pen strokes the path whole.
void strokeInPieces(QPainter& painter, const QPainterPath& path, const QPen& pen);

// Draws an image at the origin in strips of rows, for the same reason.
void imageInStrips(QPainter& painter, const QImage& image);

// A vertical line of the painter's pen, drawn in short pieces for the same reason.
void verticalLine(QPainter& painter, double x, double top, double bottom); // the pen should have flat caps

// Horizontal grid lines across the plot at each value.
void horizontalGrid(QPainter& painter, const QRectF& plot, const std::vector<double>& values, const LinearScale& y,
                    const QColor& color);
// Vertical grid lines across the plot at each value.
void verticalGrid(QPainter& painter, const QRectF& plot, const std::vector<double>& values, const LinearScale& x,
                  const QColor& color);
// Value labels on the trailing side of the plot, each centred on its tick.
void trailingLabels(QPainter& painter, const QRectF& plot, const ValueAxisLabels& labels, const LinearScale& y,
                    const QFont& font, const QColor& color);
// Labels under the plot, top at `top`, each centred on its position and cut to `maxWidth`; a label at
// either end is moved inwards to stay between `left` and `right`.
void categoryLabels(QPainter& painter, const std::vector<CategoryLabel>& labels, double top, double maxWidth,
                    double left, double right, const QFont& font);
// The labels of a bar chart's columns, the first line's top at `top`, each line centred on its column
// and kept between `left` and `right`; `color` gives a label's colour by its column.
void categoryLabelRow(QPainter& painter, const CategoryLabelRow& row, double top, double left, double right,
                      const QFont& font, const std::function<QColor(size_t)>& color);

} // namespace ChartPaint

} // namespace vantrel
