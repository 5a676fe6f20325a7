/*
 * Computes where bars, labels and value texts go, without painting anything. Both layouts take
 * their scale from fitValueAxis, which makes the bars as long as they can be while each value text
 * still fits past the end of its bar. Label space is settled first, as a column on the left or as
 * lines at the bottom, and the bars share what remains. Values that are not finite count as zero
 * throughout, so one bad number cannot spoil the scale of the others.
 */
#include "ui/charts/BarGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel {

namespace BarGeometry {

double drawable(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

LinearScale fitValueAxis(const std::vector<double>& values, const std::vector<double>& annotationExtents, double length,
                         double gap)
{
    // Starting from zero keeps the zero line on the axis even when all values are positive.
    double lowest = 0.0;
    for (const double value : values)
        lowest = std::min(lowest, drawable(value));
    // unit is the length given to a value of one, set by the tightest bar. For values 10 and -5,
    // extents of 20, length 174 and gap 4, lowest is -5 and the reaches are 15 and 5. They allow
    // 150 / 15 = 10 and 150 / 5 = 30, so unit is 10.
    double unit = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < values.size(); ++i) {
        const double extent = i < annotationExtents.size() ? annotationExtents[i] : 0.0;
        // A negative bar ends at zero on the side where its text stands, so its reach is only the
        // distance from lowest to zero.
        const double reach = std::max(drawable(values[i]), 0.0) - lowest;
        if (reach > 0.0)
            unit = std::min(unit, (length - gap - extent) / reach);
    }
    // Still infinite when there are no values or all are zero; the bars then have no length.
    if (!std::isfinite(unit))
        unit = 0.0;
    // Negative when the texts alone need more than the length; the bars collapse rather than turn
    // round.
    unit = std::max(unit, 0.0);
    return LinearScale{lowest, lowest + 1.0, 0.0, unit};
}

} // namespace BarGeometry

double HorizontalBarsLayout::heightFor(int count)
{
    return std::max(count, 0) * rowPitch + verticalPadding;
}

double HorizontalBarsLayout::labelColumn(const std::vector<double>& labelWidths, double width, double tokenWidth)
{
    const double widest = labelWidths.empty() ? 0.0 : *std::max_element(labelWidths.begin(), labelWidths.end());
    const double room = std::max(width, 0.0);
    // A long token may push the limit above the usual share, but not beyond tokenColumnShare.
    // Under a limit of 80, a widest label of 50 gets a column of 50 and one of 120 gets 80.
    const double limit = std::max(room * labelColumnShare, std::min(tokenWidth, room * tokenColumnShare));
    return std::clamp(widest, 0.0, limit);
}

HorizontalBarsLayout HorizontalBarsLayout::compute(const std::vector<double>& values,
                                                   const std::vector<double>& labelWidths,
                                                   const std::vector<double>& annotationWidths, double width,
                                                   const std::vector<int>& labelLines, double lineHeight,
                                                   double tokenWidth)
{
    HorizontalBarsLayout layout;
    // This height stands only for an empty chart; otherwise the sum of the rows replaces it below.
    layout.height = heightFor(static_cast<int>(values.size()));
    if (values.empty())
        return layout;
    const double column = labelColumn(labelWidths, width, tokenWidth);
    const double plotLeft = column + labelGap;
    const double plotWidth = std::max(width - plotLeft, 0.0);
    const LinearScale axis = BarGeometry::fitValueAxis(values, annotationWidths, plotWidth, annotationGap);
    const double zero = plotLeft + axis.map(0.0);

    double rowTop = verticalPadding / 2.0;
    for (size_t i = 0; i < values.size(); ++i) {
        const int lines = i < labelLines.size() ? labelLines[i] : 1;
        // Only a label of several lines can make its row taller, and no row is lower than
        // rowPitch.
        const double pitch = lines > 1 ? std::max(rowPitch, lines * lineHeight + labelGap / 2.0) : rowPitch;
        const double middle = rowTop + pitch / 2.0;
        const double end = plotLeft + axis.map(BarGeometry::drawable(values[i]));
        Row row;
        row.labelRect = QRectF(0.0, rowTop, column, pitch);
        // Ordering the two ends keeps the width positive: with zero at 100 and a negative value
        // ending at 70, the bar runs from 70 to 100 and its text starts to the right of 100.
        row.bar = QRectF(QPointF(std::min(zero, end), middle - barThickness / 2.0),
                         QPointF(std::max(zero, end), middle + barThickness / 2.0));
        row.annotation = QPointF(row.bar.right() + annotationGap, middle);
        layout.rows.push_back(row);
        rowTop += pitch;
    }
    layout.height = rowTop + verticalPadding / 2.0;
    return layout;
}

VerticalBarsLayout VerticalBarsLayout::compute(const std::vector<double>& values, const std::vector<QString>& labels,
                                               const CategoryLabelRow::Measure& labelWidth, double annotationHeight,
                                               double labelHeight, QSizeF size)
{
    VerticalBarsLayout layout;
    const double width = std::max(size.width(), 0.0);
    const BandScale bands{static_cast<int>(values.size()), 0.0, width, bandPadding};
    std::vector<double> centres;
    for (size_t i = 0; i < values.size(); ++i)
        centres.push_back(bands.centre(static_cast<int>(i)));
    // Fitted before the plot is sized, because the number of label lines decides the plot's
    // height.
    layout.labels = CategoryLabelRow::fit(labels, centres, labelGap, labelWidth);
    // At least one line is reserved, so a chart without labels keeps its label strip.
    const double labelLines = std::max(layout.labels.lineCount(), 1);
    layout.plot = QRectF(0.0, 0.0, width, std::max(size.height() - labelLines * labelHeight - axisGap, 0.0));
    layout.labelTop = layout.plot.bottom() + axisGap;
    // The plot and labelTop are already set here, so callers can use them for an empty chart too.
    if (values.empty())
        return layout;
    const double barWidth = std::min(bands.bandwidth(), maxBarWidth);
    const std::vector<double> annotationExtents(values.size(), annotationHeight);
    const LinearScale axis = BarGeometry::fitValueAxis(values, annotationExtents, layout.plot.height(), annotationGap);
    // Heights are subtracted from the bottom because y grows downwards.
    const double zero = layout.plot.bottom() - axis.map(0.0);

    for (size_t i = 0; i < values.size(); ++i) {
        const double end = layout.plot.bottom() - axis.map(BarGeometry::drawable(values[i]));
        Column column;
        column.centre = centres[i];
        column.bar = QRectF(QPointF(centres[i] - barWidth / 2.0, std::min(zero, end)),
                            QPointF(centres[i] + barWidth / 2.0, std::max(zero, end)));
        // For a negative value the bar's top is the zero line, so the text stands above zero and
        // not at the bar's lower end.
        column.annotation = QPointF(centres[i], column.bar.top() - annotationGap);
        layout.columns.push_back(column);
    }
    return layout;
}

} // namespace vantrel
