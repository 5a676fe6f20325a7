/*
 * Paints the parts charts share: bars, discs, rings, lines, grids, images and text. Larger shapes
 * are cut into pieces of about 30 rows to keep fills off the raster engine's thread pool, with the
 * cuts chosen so that joints do not show. Text goes through one helper that snaps its box to whole
 * device pixels. Axis labels are measured first into `ValueAxisLabels` or `CategoryLabelRow` and
 * then drawn from those. Most functions leave the pen, brush or font they set on the painter.
 */
#include "ui/charts/ChartPaint.h"

#include "ui/charts/ChartText.h"
#include "ui/style/Shapes.h"
#include "ui/text/TextFit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// The raster engine hands a fill of 96 spans or more to its thread pool and waits for it, which costs
// more than the fill; an antialiased shape makes up to three spans a row, so pieces stay within 30 rows.
constexpr double pieceRows = 30.0;

} // namespace

ValueAxisLabels ValueAxisLabels::of(const NiceTicks& ticks, const std::function<QString(double)>& label,
                                    const QFont& font, bool hasData)
{
    ValueAxisLabels labels;
    // Without data the width stays 0 and both lists stay empty, so `trailingLabels` draws nothing.
    if (!hasData)
        return labels;
    labels.values = ticks.values;
    for (const double value : ticks.values) {
        const QString text = label(value);
        // The widest text sets the width of the whole column. `texts` gets one entry per value in
        // the same order, which `trailingLabels` relies on when it pairs them by index.
        labels.width = std::max(labels.width, ChartText::width(font, text));
        labels.texts.push_back(text);
    }
    return labels;
}

namespace ChartPaint {

void roundedBar(QPainter& painter, const QRectF& bar, double radius, const QColor& fill)
{
    // A bar without extent, or with a negative one, paints nothing.
    if (bar.width() <= 0.0 || bar.height() <= 0.0)
        return;
    painter.fillPath(continuousRoundedRect(bar, radius), fill);
}

void disc(QPainter& painter, QPointF centre, double diameter, const QColor& fill)
{
    if (diameter <= 0.0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const double radius = diameter / 2.0;
    // A disc this small already stays within one piece, so it is drawn without clipping.
    if (diameter <= pieceRows) {
        painter.drawEllipse(centre, radius, radius);
        return;
    }
    // A large disc in bands cut on whole rows, so that no pixel is shared and no seam shows.
    const double bottom = centre.y() + radius;
    // Each band ends at the next multiple of `pieceRows` or at the disc's bottom. With centre y 50
    // and diameter 80 the bands are 10 to 30, 30 to 60 and 60 to 90. Adding 1 before the floor
    // moves a top that already lies on a multiple to the following one, so the loop advances.
    for (double top = centre.y() - radius; top < bottom;) {
        const double next = std::min(std::floor(top / pieceRows + 1.0) * pieceRows, bottom);
        painter.save();
        // The clip is one unit wider on both sides to leave the antialiased edge whole, and
        // intersecting keeps any clip the caller set. Without the save and restore around it, each
        // band would be intersected with the one before and come out empty.
        painter.setClipRect(QRectF(centre.x() - radius - 1.0, top, diameter + 2.0, next - top), Qt::IntersectClip);
        painter.drawEllipse(centre, radius, radius);
        painter.restore();
        top = next;
    }
}

void ring(QPainter& painter, QPointF centre, double diameter, double lineWidth, const QColor& stroke)
{
    if (diameter <= 0.0 || stroke.alpha() == 0)
        return;
    // Half the line lies outside the diameter: a ring of 10 with a line of 2 reaches 12 across.
    painter.setPen(QPen(stroke, lineWidth));
    painter.setBrush(Qt::NoBrush);
    // The stroke straddles the outline, as a stroked circle of that diameter does.
    painter.drawEllipse(centre, diameter / 2.0, diameter / 2.0);
}

namespace {

void textAt(QPainter& painter, const QRectF& box, int flags, const QString& text, const QFont& font,
            const QColor& color)
{
    painter.setFont(font);
    painter.setPen(color);
    // Only the corner is moved; the size stays as measured, so the alignment flags work in the
    // same room. A line break in the text is drawn as a space.
    painter.drawText(QRectF(onWholePixel(painter, box.topLeft()), box.size()), flags | Qt::TextSingleLine, text);
}

} // namespace

QPointF onWholePixel(const QPainter& painter, QPointF point)
{
    const QTransform& toDevice = painter.deviceTransform();
    // Without an inverse there is no way back from device pixels, so the point stays as it is.
    if (!toDevice.isInvertible())
        return point;
    // Rounding happens in device space, because a whole logical coordinate need not be a whole
    // pixel and the reverse. Under a scale of 2, x 10.3 maps to 20.6, rounds to 21 and comes back
    // as 10.5.
    const QPointF device = toDevice.map(point);
    return toDevice.inverted().map(QPointF(std::round(device.x()), std::round(device.y())));
}

void textAbove(QPainter& painter, QPointF anchor, const QString& text, const QFont& font, const QColor& color)
{
    // The anchor is the middle of the text's bottom edge.
    const QSizeF size = ChartText::size(font, text);
    textAt(painter, QRectF(anchor.x() - size.width() / 2.0, anchor.y() - size.height(), size.width(), size.height()),
           Qt::AlignCenter, text, font, color);
}

void textBelow(QPainter& painter, QPointF anchor, const QString& text, const QFont& font, const QColor& color)
{
    // The anchor is the middle of the text's top edge.
    const QSizeF size = ChartText::size(font, text);
    textAt(painter, QRectF(anchor.x() - size.width() / 2.0, anchor.y(), size.width(), size.height()), Qt::AlignCenter,
           text, font, color);
}

void textFrom(QPainter& painter, QPointF anchor, const QString& text, const QFont& font, const QColor& color)
{
    // The anchor is the middle of the text's left edge, so the text runs to the right of it.
    const QSizeF size = ChartText::size(font, text);
    textAt(painter, QRectF(anchor.x(), anchor.y() - size.height() / 2.0, size.width(), size.height()),
           Qt::AlignLeft | Qt::AlignVCenter, text, font, color);
}

void strokeInPieces(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    constexpr int segmentsPerPiece = 12;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Pieces overlap at their joints. Opaque round caps hide that, but a translucent colour would
    // show darker spots there and other caps would leave notches at bends, so such pens draw the
    // path whole.
    if (pen.color().alpha() != 255 || pen.capStyle() != Qt::RoundCap) {
        painter.drawPath(path);
        return;
    }
    QPainterPath piece;
    int segments = 0;
    double top = 0.0;
    double bottom = 0.0;
    // The next piece starts at the point where the last one ended, and its row range starts from
    // that point alone.
    const auto startAt = [&](QPointF point) {
        piece = QPainterPath(point);
        segments = 0;
        top = bottom = point.y();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            startAt(element);
            continue;
        }
        if (element.isLineTo()) {
            piece.lineTo(element);
        } else if (element.isCurveTo()) {
            // A curve takes three path elements: this one and the two that follow, which hold the
            // second control point and the end point.
            piece.cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
            // A cubic curve stays within the hull of its start, control and end points, so their
            // range covers its rows without evaluating the curve. It may overstate the height,
            // which only ends the piece sooner.
            for (int k = 0; k < 3; ++k) {
                top = std::min(top, path.elementAt(i + k).y);
                bottom = std::max(bottom, path.elementAt(i + k).y);
            }
            // Skips the two data elements just read; the loop's own increment then reaches the
            // next segment.
            i += 2;
        }
        top = std::min(top, piece.currentPosition().y());
        bottom = std::max(bottom, piece.currentPosition().y());
        // A piece ends with its twelfth segment or with the one that takes it past `pieceRows`,
        // whichever comes first. A segment is not divided, so a steep one is drawn in one go.
        if (++segments == segmentsPerPiece || bottom - top > pieceRows) {
            painter.drawPath(piece);
            startAt(piece.currentPosition());
        }
    }
    // If the last segment closed a piece, the new one holds just its starting point and there is
    // nothing to draw.
    if (segments > 0)
        painter.drawPath(piece);
}

void imageInStrips(QPainter& painter, const QImage& image)
{
    constexpr int stripRows = 30;
    // The source is counted in image pixels and the target in logical units, so the target is
    // divided by the ratio. An image of 100 rows at ratio 2 gives strips of 30, 30, 30 and 10
    // rows, drawn 15, 15, 15 and 5 high from the painter's origin.
    const qreal ratio = image.devicePixelRatio();
    for (int top = 0; top < image.height(); top += stripRows) {
        const QRect source(0, top, image.width(), std::min(stripRows, image.height() - top));
        painter.drawImage(
            QRectF(source.x() / ratio, source.y() / ratio, source.width() / ratio, source.height() / ratio), image,
            source);
    }
}

void verticalLine(QPainter& painter, double x, double top, double bottom)
{
    // A line from 10 to 70 is drawn as 10 to 30, 30 to 60 and 60 to 70. The pen is the caller's; a
    // flat cap keeps the pieces from overlapping.
    double from = top;
    while (from < bottom) {
        // Pieces end on whole rows, so that they meet without a seam.
        const double to = std::min(std::floor(from / pieceRows + 1.0) * pieceRows, bottom);
        painter.drawLine(QPointF(x, from), QPointF(x, to));
        from = to;
    }
}

void horizontalGrid(QPainter& painter, const QRectF& plot, const std::vector<double>& values, const LinearScale& y,
                    const QColor& color)
{
    // The flat cap ends the lines exactly at the plot's edges, where a square one would stick out
    // by half the line's width.
    painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap));
    for (const double value : values) {
        const double at = y.map(value);
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    }
}

void verticalGrid(QPainter& painter, const QRectF& plot, const std::vector<double>& values, const LinearScale& x,
                  const QColor& color)
{
    painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap));
    for (const double value : values) {
        const double at = x.map(value);
        verticalLine(painter, at, plot.top(), plot.bottom());
    }
}

void trailingLabels(QPainter& painter, const QRectF& plot, const ValueAxisLabels& labels, const LinearScale& y,
                    const QFont& font, const QColor& color)
{
    const double height = ChartText::lineHeight(font);
    for (size_t i = 0; i < labels.values.size(); ++i) {
        // The box is centred on the value's grid line and starts `trailingAxisGap` to the right of
        // the plot. All boxes share the widest label's width, so the texts line up on their left.
        const QRectF box(plot.right() + trailingAxisGap, y.map(labels.values[i]) - height / 2.0, labels.width, height);
        textAt(painter, box, Qt::AlignLeft | Qt::AlignVCenter, labels.texts[static_cast<int>(i)], font, color);
    }
}

void categoryLabels(QPainter& painter, const std::vector<CategoryLabel>& labels, double top, double maxWidth,
                    double left, double right, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double height = ChartText::lineHeight(font);
    for (const CategoryLabel& label : labels) {
        const QString shown = TextFit::elided(font, label.text, maxWidth);
        // Measured after shortening, so the label is centred by what is drawn.
        const double width = std::ceil(metrics.horizontalAdvance(shown));
        // The right edge is applied first and the left one last, so a label wider than the room
        // starts at `left`. Between 0 and 100, a label 40 wide centred on 90 would start at 70 and
        // is moved to 60.
        const double x = std::max(std::min(label.centre - width / 2.0, right - width), left);
        textAt(painter, QRectF(x, top, width, height), Qt::AlignCenter, shown, font, label.color);
    }
}

void categoryLabelRow(QPainter& painter, const CategoryLabelRow& row, double top, double left, double right,
                      const QFont& font, const std::function<QColor(size_t)>& color)
{
    const double height = ChartText::lineHeight(font);
    // Goes line by line instead of label by label, so each pass hands `categoryLabels` one common
    // top.
    for (int line = 0; line < row.lineCount(); ++line) {
        std::vector<CategoryLabel> labels;
        for (size_t i = 0; i < row.labels.size(); ++i) {
            const CategoryLabelRow::Label& label = row.labels[i];
            if (line >= label.firstLine && line - label.firstLine < label.lines.size())
                labels.push_back({row.centres[i], label.lines[line - label.firstLine], color(i)});
        }
        // Each line is fitted to its column already.
        categoryLabels(painter, labels, top + line * height, right - left, left, right, font);
    }
}

} // namespace ChartPaint

} // namespace vantrel
