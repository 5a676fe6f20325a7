#pragma once

#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartScales.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

// One reporting period of a period bar chart: one optional value per series, in series order.
struct PeriodBarPoint {
    qint64 id = 0;
    QString label;
    std::vector<std::optional<double>> values;
};

// One drawn bar: a present value of one series in one period.
struct PeriodBar {
    QString id; // the period's id in decimal, "#" and the series name
    QString period;
    qint64 periodID = 0;
    QString series;
    double value = 0.0;
};

namespace PeriodBarGeometry {

std::vector<PeriodBar> bars(const std::vector<QString>& seriesNames, const std::vector<PeriodBarPoint>& points);
// Full for the hovered period's bars (or every bar when nothing is hovered), faded otherwise.
double opacity(const PeriodBar& bar, std::optional<qint64> hovered);
// The first period whose id is `hovered`.
std::optional<int> hoveredPeriod(const std::vector<PeriodBarPoint>& points, std::optional<qint64> hovered);
// One line per series: its name, a space and the value's text, "—" for a missing value.
QStringList tooltipLines(const std::vector<QString>& seriesNames, const PeriodBarPoint& point,
                         const std::function<QString(double)>& valueLabel);
// The id of the first period labelled `category`, none when no period is.
std::optional<qint64> periodNamed(const std::vector<PeriodBarPoint>& points, const QString& category);

} // namespace PeriodBarGeometry

// Groups of side-by-side bars, one group per period label and one slot per series name.
struct PeriodBarLayout {
    static constexpr int desiredYTicks = 4;
    static constexpr double groupPadding = 0.25;
    static constexpr double maxBarWidth = 28.0;
    static constexpr double barGap = 2.0;

    QRectF plot;
    CategoryDomain periods;
    CategoryDomain seriesSlots;
    BandScale x;
    LinearScale y;
    NiceTicks yTicks;
    std::vector<QRectF> barRects; // one per bar, in bar order

    static NiceTicks yTicksFor(const std::vector<PeriodBar>& bars);
    static PeriodBarLayout compute(const std::vector<QString>& seriesNames, const std::vector<PeriodBarPoint>& points,
                                   const std::vector<PeriodBar>& bars, QRectF plot);

    std::optional<QString> categoryAt(double xPosition) const;
};

} // namespace vantrel
