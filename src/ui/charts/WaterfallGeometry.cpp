/*
 * Computes the bridge in two steps: `bars` walks the steps with a running amount and gives each
 * drawn one its start and end in yuan, then `WaterfallLayout::compute` maps these to rectangles in
 * the plot. Categories come from the steps and rectangles from the bars, joined by label, so both
 * arguments of `compute` must stem from the same list.
 */
#include "ui/charts/WaterfallGeometry.h"

#include "data/MoneyFormat.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace WaterfallGeometry {

namespace {

QString yuan(double amount)
{
    return QString::fromStdString(MoneyFormat::yuan(amount));
}

bool hasAmount(const WaterfallStep& step)
{
    return step.amount && std::isfinite(*step.amount);
}

} // namespace

std::vector<WaterfallBar> bars(const std::vector<WaterfallStep>& steps)
{
    // A total of 100, a delta of -30, a missing step, a delta of 20 and a total of 90 give bars 0
    // to 100, 100 to 70 and 0 to 90: the 20 is skipped because its base is unknown. Deltas before
    // the first total start from 0.
    std::vector<WaterfallBar> result;
    double running = 0.0;
    bool broken = false;
    for (const WaterfallStep& step : steps) {
        if (!hasAmount(step)) {
            broken = true;
            running = 0.0;
            continue;
        }
        const double amount = *step.amount;
        if (step.kind == WaterfallStep::Kind::total) {
            result.push_back({step.label, step.label, 0.0, amount, ThemeColor::accent, yuan(amount)});
            running = amount;
            broken = false;
        } else if (!broken) {
            // A delta of 0 counts as a rise and reads with a plus.
            const bool rises = amount >= 0.0;
            result.push_back({step.label, step.label, running, running + amount,
                              rises ? ThemeColor::up : ThemeColor::down,
                              rises ? QLatin1Char('+') + yuan(amount) : yuan(amount)});
            running += amount;
        }
    }
    return result;
}

// A negative total runs from 0 downwards, so its text goes below as well.
bool textAbove(const WaterfallBar& bar)
{
    return bar.start <= bar.end;
}

AxisLabel axisLabel(const std::vector<WaterfallStep>& steps, const QString& category)
{
    // The first step with this label decides; a category that no step has is marked as missing
    // too.
    const auto step = std::find_if(steps.begin(), steps.end(),
                                   [&](const WaterfallStep& candidate) { return candidate.label == category; });
    if (step == steps.end() || !hasAmount(*step))
        return {category + QStringLiteral("(—)"), true};
    return {category, false};
}

} // namespace WaterfallGeometry

NiceTicks WaterfallLayout::yTicksFor(const std::vector<WaterfallBar>& bars)
{
    std::vector<double> ends;
    ends.reserve(bars.size() * 2);
    // Both ends count, since a falling delta starts at its higher end.
    for (const WaterfallBar& bar : bars) {
        ends.push_back(bar.start);
        ends.push_back(bar.end);
    }
    const auto extent = ValueExtent::of(ends, 0.0);
    return NiceTicks::forRange(extent->low, extent->high, desiredYTicks);
}

WaterfallLayout WaterfallLayout::compute(const std::vector<WaterfallStep>& steps, const std::vector<WaterfallBar>& bars,
                                         QRectF plot)
{
    WaterfallLayout layout;
    layout.plot = plot;
    std::vector<QString> labels;
    // Steps without a bar are included, so a missing amount keeps its place on the axis.
    for (const WaterfallStep& step : steps)
        labels.push_back(step.label);
    layout.categories = CategoryDomain::of(labels);
    layout.x = BandScale{layout.categories.count(), plot.left(), plot.right(), bandPadding};
    layout.yTicks = yTicksFor(bars);
    // The low end maps to the plot's bottom because y grows downwards on screen.
    layout.y = LinearScale{layout.yTicks.low, layout.yTicks.high, plot.bottom(), plot.top()};
    const double barWidth = std::min(layout.x.bandwidth(), maxBarWidth);
    for (const WaterfallBar& bar : bars) {
        const double centre = layout.x.centre(*layout.categories.indexOf(bar.label));
        const double start = layout.y.map(bar.start);
        const double end = layout.y.map(bar.end);
        // A falling bar starts above its end, so the ends are sorted to keep the height from going
        // negative.
        layout.barRects.emplace_back(QPointF(centre - barWidth / 2.0, std::min(start, end)),
                                     QPointF(centre + barWidth / 2.0, std::max(start, end)));
    }
    return layout;
}

} // namespace vantrel
