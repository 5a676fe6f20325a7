/*
 * Turns the reporting periods and series names of a grouped bar chart into bars and then into
 * rectangles on the plot. `bars` flattens the points into the values that are present, and
 * `PeriodBarLayout::compute` places those bars, so both must be given the same names and points.
 * Pointer positions travel the other way: `categoryAt` gives the label under an x position and
 * `periodNamed` turns that label into a period id. The functions keep no state.
 */
#include "ui/charts/PeriodBarGeometry.h"

#include "ui/charts/BarGeometry.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace PeriodBarGeometry {

// The result runs period by period and, within one, in series order. Names and values pair up by
// index; whichever list is longer has its tail ignored, so with three names and two values the
// third series gets no bar.
std::vector<PeriodBar> bars(const std::vector<QString>& seriesNames, const std::vector<PeriodBarPoint>& points)
{
    std::vector<PeriodBar> result;
    for (const PeriodBarPoint& point : points) {
        for (size_t i = 0; i < seriesNames.size() && i < point.values.size(); ++i) {
            if (point.values[i]) {
                result.push_back({QString::number(point.id) + QLatin1Char('#') + seriesNames[i], point.label, point.id,
                                  seriesNames[i], *point.values[i]});
            }
        }
    }
    return result;
}

double opacity(const PeriodBar& bar, std::optional<qint64> hovered)
{
    return !hovered || bar.periodID == *hovered ? 1.0 : 0.3;
}

std::optional<int> hoveredPeriod(const std::vector<PeriodBarPoint>& points, std::optional<qint64> hovered)
{
    if (!hovered)
        return std::nullopt;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].id == *hovered)
            return static_cast<int>(i);
    return std::nullopt;
}

// `valueLabel` is called only for values that are present. A point with fewer values than there
// are series still yields a line for each series, so the lines keep the order and number of the
// names.
QStringList tooltipLines(const std::vector<QString>& seriesNames, const PeriodBarPoint& point,
                         const std::function<QString(double)>& valueLabel)
{
    QStringList lines;
    for (size_t i = 0; i < seriesNames.size(); ++i) {
        const bool present = i < point.values.size() && point.values[i];
        lines.push_back(seriesNames[i] + QLatin1Char(' ') +
                        (present ? valueLabel(*point.values[i]) : QStringLiteral("—")));
    }
    return lines;
}

// Where two periods share a label the earlier one answers, since they also share one group in the
// layout.
std::optional<qint64> periodNamed(const std::vector<PeriodBarPoint>& points, const QString& category)
{
    for (const PeriodBarPoint& point : points)
        if (point.label == category)
            return point.id;
    return std::nullopt;
}

} // namespace PeriodBarGeometry

NiceTicks PeriodBarLayout::yTicksFor(const std::vector<PeriodBar>& bars)
{
    std::vector<double> values;
    values.reserve(bars.size());
    for (const PeriodBar& bar : bars)
        values.push_back(bar.value);
    const auto extent = ValueExtent::of(values, 0.0);
    return NiceTicks::forRange(extent->low, extent->high, desiredYTicks);
}

// Every bar's period and series must occur in `points` and `seriesNames`, because the lookups
// below are dereferenced without a test. `barRects` keeps the order of `bars`, so one index serves
// both.
PeriodBarLayout PeriodBarLayout::compute(const std::vector<QString>& seriesNames,
                                         const std::vector<PeriodBarPoint>& points, const std::vector<PeriodBar>& bars,
                                         QRectF plot)
{
    PeriodBarLayout layout;
    layout.plot = plot;
    std::vector<QString> labels;
    for (const PeriodBarPoint& point : points)
        labels.push_back(point.label);
    layout.periods = CategoryDomain::of(labels);
    layout.seriesSlots = CategoryDomain::of(seriesNames);
    layout.x = BandScale{layout.periods.count(), plot.left(), plot.right(), groupPadding};
    layout.yTicks = yTicksFor(bars);
    // The low end maps to the bottom of the plot and the high end to the top, since y grows
    // downwards on screen.
    layout.y = LinearScale{layout.yTicks.low, layout.yTicks.high, plot.bottom(), plot.top()};

    // At least one slot, so that a chart without series does not divide by zero.
    const int slotCount = std::max(layout.seriesSlots.count(), 1);
    const double slotWidth = std::min(layout.x.bandwidth() / slotCount, maxBarWidth + barGap);
    // With three series and a band of 150, a slot is min(50, 30) = 30 wide and its bar 28. In a
    // slot of 3 the gap would leave only 1, so the bar takes half the slot, 1.5.
    const double barWidth = std::max(slotWidth - barGap, slotWidth * 0.5);
    const double zero = layout.y.map(0.0);
    layout.barRects.reserve(bars.size());
    for (const PeriodBar& bar : bars) {
        // The slots are centred on the band as a block: three slots of 30 start 45 left of its
        // centre, and the first bar 1 further in, half the gap.
        const double groupLeft = layout.x.centre(*layout.periods.indexOf(bar.period)) - slotWidth * slotCount / 2.0;
        const double left =
            groupLeft + slotWidth * *layout.seriesSlots.indexOf(bar.series) + (slotWidth - barWidth) / 2.0;
        const double end = layout.y.map(BarGeometry::drawable(bar.value));
        // A negative value ends below the zero line, so the smaller y is taken as the top to keep
        // the height from turning negative.
        layout.barRects.emplace_back(QPointF(left, std::min(zero, end)), QPointF(left + barWidth, std::max(zero, end)));
    }
    return layout;
}

// The index fits `periods.labels` because `x` was built with that domain's count.
std::optional<QString> PeriodBarLayout::categoryAt(double xPosition) const
{
    const auto index = x.indexAt(xPosition);
    if (!index)
        return std::nullopt;
    return periods.labels[static_cast<size_t>(*index)];
}

} // namespace vantrel
