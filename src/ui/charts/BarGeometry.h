#pragma once

#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartScales.h"

#include <QRectF>

#include <vector>

namespace vantrel {

namespace BarGeometry {

// The value axis of a bar chart whose bars all start at zero: `map(v)` is the distance of `v` from the
// axis start. The scale is as large as it can be while every bar, `gap` and its annotation (of extent
// `annotationExtents[i]` along the axis, written past the bar's positive end or past zero for a negative
// bar) fit into `length`. Non-finite values count as zero; an all-zero list gives zero-length bars.
LinearScale fitValueAxis(const std::vector<double>& values, const std::vector<double>& annotationExtents, double length,
                         double gap);

// A value fit for drawing: non-finite values become zero.
double drawable(double value);

} // namespace BarGeometry

// Rows of a horizontal bar chart: category labels at the leading side, bars from zero to their value
// and the value written 4 points past the bar.
struct HorizontalBarsLayout {
    static constexpr double rowPitch = 22.0;
    static constexpr double verticalPadding = 10.0;
    static constexpr double barThickness = 14.0;
    static constexpr double labelGap = 8.0;
    static constexpr double annotationGap = 4.0;
    static constexpr double labelColumnShare = 0.4;
    // How far the label column may widen to hold a label's widest token whole.
    static constexpr double tokenColumnShare = 0.6;

    struct Row {
        QRectF labelRect; // the category label, right-aligned in it
        QRectF bar;
        QPointF annotation; // left end of the value text, on the row's centre line
    };

    std::vector<Row> rows;
    double height = 0.0; // the chart's own height, its rows' and the padding

    // The chart's own height: 22 points a row plus 10, each label on one line.
    static double heightFor(int count);
    // How wide the label column is for labels of these widths in a chart `width` wide: at most 40% of
    // it, or as wide as `tokenWidth` (the widest token, a name or an identifier, of any label) up to 60%,
    // so that a wrapped label breaks between its tokens rather than inside one.
    static double labelColumn(const std::vector<double>& labelWidths, double width, double tokenWidth = 0.0);
    // With `labelLines`, a label wrapped onto more lines (each `lineHeight` high) than its row holds
    // makes its row as tall as its lines and a little room.
    static HorizontalBarsLayout compute(const std::vector<double>& values, const std::vector<double>& labelWidths,
                                        const std::vector<double>& annotationWidths, double width,
                                        const std::vector<int>& labelLines = {}, double lineHeight = 0.0,
                                        double tokenWidth = 0.0);
};

// Columns of a vertical bar chart: category labels under the plot (on two lines where one does not fit
// a column, the plot then a line lower), bars from zero and the value written 2 points above each bar.
struct VerticalBarsLayout {
    static constexpr double bandPadding = 0.3;
    static constexpr double maxBarWidth = 56.0;
    static constexpr double annotationGap = 2.0;
    static constexpr double axisGap = 4.0;
    static constexpr double labelGap = 6.0;

    struct Column {
        QRectF bar;
        QPointF annotation; // bottom centre of the value text
        double centre = 0.0;
    };

    QRectF plot;
    std::vector<Column> columns;
    CategoryLabelRow labels; // one per column
    double labelTop = 0.0;

    static VerticalBarsLayout compute(const std::vector<double>& values, const std::vector<QString>& labels,
                                      const CategoryLabelRow::Measure& labelWidth, double annotationHeight,
                                      double labelHeight, QSizeF size);
};

} // namespace vantrel
