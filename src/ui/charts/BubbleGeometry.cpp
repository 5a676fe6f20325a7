/*
 * Computes where bubbles go and how they are ranked, sized and found, without drawing or keeping
 * widget state. Spots give the ticks, the ticks and a rectangle give the two scales, and the
 * scales give centres for the hit index and the reading order. Results refer to bubbles by their
 * index in the input list, so callers must keep their own list in the same order. Spots with a
 * non-finite coordinate get no centre but still count in the label ranking.
 */
#include "ui/charts/BubbleGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantrel {

namespace {

// Zero is handed in beside the values so that the range takes it in: values from 3 to 9 still give
// an axis that includes zero.
NiceTicks ticksWithZero(const std::vector<double>& values)
{
    const auto extent = ValueExtent::of(values, 0.0);
    return NiceTicks::forRange(extent->low, extent->high, BubblePlot::desiredTicks);
}

// Keeps NaN out of the ranking, where it would break the ordering that the sort depends on.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

NiceTicks BubblePlot::xTicksFor(const std::vector<BubbleSpot>& spots)
{
    std::vector<double> values;
    values.reserve(spots.size());
    for (const BubbleSpot& spot : spots)
        values.push_back(spot.x);
    return ticksWithZero(values);
}

NiceTicks BubblePlot::yTicksFor(const std::vector<BubbleSpot>& spots)
{
    std::vector<double> values;
    values.reserve(spots.size());
    for (const BubbleSpot& spot : spots)
        values.push_back(spot.y);
    return ticksWithZero(values);
}

BubblePlot BubblePlot::compute(const std::vector<BubbleSpot>& spots, QRectF plot)
{
    BubblePlot result;
    result.plot = plot;
    result.xTicks = xTicksFor(spots);
    result.yTicks = yTicksFor(spots);
    result.x = LinearScale{result.xTicks.low, result.xTicks.high, plot.left(), plot.right()};
    // Screen y grows downwards, so the low end maps to the bottom. With a domain of 0 to 100 and a
    // plot from y 10 to 210, the value 50 lands at 110 and 100 at 10.
    result.y = LinearScale{result.yTicks.low, result.yTicks.high, plot.bottom(), plot.top()};
    return result;
}

std::optional<QPointF> BubblePlot::position(double xValue, double yValue) const
{
    if (!std::isfinite(xValue) || !std::isfinite(yValue))
        return std::nullopt;
    return QPointF(x.map(xValue), y.map(yValue));
}

// The three arrays grow together and skip unplaced spots, so `items_` holds the original index:
// with spot 0 unplaced, entry 0 stands for spot 1.
BubbleHitIndex::BubbleHitIndex(const std::vector<BubbleSpot>& spots, const BubblePlot& plot)
{
    xs_.reserve(spots.size());
    ys_.reserve(spots.size());
    items_.reserve(spots.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        if (const auto position = plot.position(spots[i].x, spots[i].y)) {
            xs_.push_back(position->x());
            ys_.push_back(position->y());
            items_.push_back(static_cast<int>(i));
        }
    }
}

std::optional<int> BubbleHitIndex::nearest(QPointF pointer) const
{
    // Squared distances order the same way as distances, and 28 squared is exact.
    double best = hitRadius * hitRadius;
    int found = -1;
    const double px = pointer.x();
    const double py = pointer.y();
    for (size_t i = 0; i < xs_.size(); ++i) {
        const double dx = xs_[i] - px;
        const double dy = ys_[i] - py;
        const double distance = dx * dx + dy * dy;
        // The strict comparison keeps the earlier of two equally near bubbles. The second clause
        // lets in a first hit at exactly 28 points, where the squared distance equals the starting
        // 784.
        if (distance < best || (found < 0 && distance == best)) {
            best = distance;
            found = static_cast<int>(i);
        }
    }
    if (found < 0)
        return std::nullopt;
    return items_[static_cast<size_t>(found)];
}

namespace BubbleGeometry {

// For reaches 2, 7 and 3 the ranking is 1, 2, 0; with item 0 selected the result is 0, 1, 2. An
// item both selected and ranked appears once, at its earlier place.
std::vector<int> labelOrder(const std::vector<BubbleSpot>& spots, const std::optional<QString>& selected,
                            const std::optional<QString>& hovered)
{
    std::vector<int> ranked(spots.size());
    std::iota(ranked.begin(), ranked.end(), 0);
    const auto reach = [&](int index) {
        const BubbleSpot& spot = spots[static_cast<size_t>(index)];
        return std::abs(finiteOrZero(spot.x)) + std::abs(finiteOrZero(spot.y));
    };
    std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) { return reach(a) > reach(b); });
    // The cut comes before the selected and hovered items are added, so they join the top 12
    // rather than push any of them out.
    ranked.resize(std::min(ranked.size(), static_cast<size_t>(labelledCount)));
    std::vector<int> order;
    for (const auto& wanted : {selected, hovered}) {
        // The scan does not stop at the first match, so items sharing the wanted id are all
        // listed.
        for (size_t i = 0; wanted && i < spots.size(); ++i)
            if (spots[i].id == *wanted && std::find(order.begin(), order.end(), static_cast<int>(i)) == order.end())
                order.push_back(static_cast<int>(i));
    }
    for (const int index : ranked)
        if (std::find(order.begin(), order.end(), index) == order.end())
            order.push_back(index);
    return order;
}

QSet<QString> labeled(const std::vector<BubbleSpot>& spots, const std::optional<QString>& selected,
                      const std::optional<QString>& hovered)
{
    QSet<QString> result;
    for (const int index : labelOrder(spots, selected, hovered))
        result.insert(spots[static_cast<size_t>(index)].id);
    // The wanted ids are added even when no spot carries them, so this set can hold an id that
    // `labelOrder` has no index for.
    for (const auto& wanted : {selected, hovered})
        if (wanted)
            result.insert(*wanted);
    return result;
}

double area(double size)
{
    // NaN is tested first because `std::clamp` would pass it through. Infinity clamps normally: it
    // counts as 3 and gives an area of 200, while the smallest area is about 50.7.
    const double clamped = std::isnan(size) ? 0.2 : std::clamp(size, 0.2, 3.0);
    return 40.0 + clamped * 160.0 / 3.0;
}

double opacity(const QString& id, const std::optional<QString>& selected, const std::optional<QString>& hovered)
{
    return (selected && *selected == id) || (hovered && *hovered == id) ? 0.95 : 0.5;
}

QPointF tooltipTopLeft(QPointF bubble, QSizeF overlay)
{
    // For a bubble at (300, 20) in a 480 x 320 overlay, x goes from 312 back to 290, and y from
    // -20 up to 0.
    return QPointF(std::min(std::max(bubble.x() + 12.0, 0.0), overlay.width() - 190.0),
                   std::min(std::max(bubble.y() - 40.0, 0.0), overlay.height() - 90.0));
}

QStringList detailLines(const QString& detail)
{
    return detail.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Sorts by height, cuts the result into lines, then sorts each line by x. One comparison doing
// both would not be transitive, as a bubble can be near two others that are not near each other.
// `lineHeight` must be above zero, or a line would be empty and the loop would not advance.
std::vector<int> readingOrder(const std::vector<std::optional<QPointF>>& centres, double lineHeight)
{
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(centres.size()); ++i)
        if (centres[static_cast<size_t>(i)])
            order.push_back(i);
    const auto at = [&](int index) { return *centres[static_cast<size_t>(index)]; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return at(a).y() < at(b).y(); });
    for (auto line = order.begin(); line != order.end();) {
        const double top = at(*line).y();
        // The limit is measured from the line's top, not from the previous bubble, so close
        // neighbours cannot stretch a line. With a height of 12, centres at y 10, 18 and 23 form
        // the lines {10, 18} and {23}.
        const auto end = std::find_if(
            line, order.end(), [&](int index) { return at(index).y() >= top + lineHeight; });
        std::stable_sort(line, end, [&](int a, int b) { return at(a).x() < at(b).x(); });
        line = end;
    }
    return order;
}

} // namespace BubbleGeometry

} // namespace vantrel
