#pragma once

#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartScales.h"
#include "ui/style/Theme.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

// One step of a bridge: a level drawn from zero, or a change drawn from where the run stands.
struct WaterfallStep {
    enum class Kind { total, delta };

    QString label;
    std::optional<double> amount; // yuan; none when missing
    Kind kind = Kind::total;
};

struct WaterfallBar {
    QString id;
    QString label;
    double start = 0.0;
    double end = 0.0;
    ThemeColor color = ThemeColor::accent; // accent for a total, rise red or fall green for a delta
    QString text;
};

namespace WaterfallGeometry {

// Totals stand on zero and set the run; deltas float from the run and move it. A missing amount (or one
// that is not finite) draws nothing and breaks the run until the next total with an amount. Each bar
// carries its amount in yuan, a delta's with its sign.
std::vector<WaterfallBar> bars(const std::vector<WaterfallStep>& steps);
// The amount text goes above a bar that rises (or stays level) and below one that falls.
bool textAbove(const WaterfallBar& bar);

struct AxisLabel {
    QString text;
    bool missing = false; // drawn in the disabled colour
};
// The axis label of a category: the category, with "(—)" appended when its step has no amount.
AxisLabel axisLabel(const std::vector<WaterfallStep>& steps, const QString& category);

} // namespace WaterfallGeometry

struct WaterfallLayout {
    static constexpr int desiredYTicks = 4;
    static constexpr double bandPadding = 0.3;
    static constexpr double maxBarWidth = 56.0;

    QRectF plot;
    CategoryDomain categories;
    BandScale x;
    LinearScale y;
    NiceTicks yTicks;
    std::vector<QRectF> barRects; // one per bar, in bar order
    CategoryLabelRow labels; // the axis labels, one per category; the chart measures and fits them

    static NiceTicks yTicksFor(const std::vector<WaterfallBar>& bars);
    static WaterfallLayout compute(const std::vector<WaterfallStep>& steps, const std::vector<WaterfallBar>& bars,
                                   QRectF plot);
};

} // namespace vantrel
