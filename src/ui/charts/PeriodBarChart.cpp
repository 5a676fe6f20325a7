/*
 * Draws bars by period and series under a wrapping legend, with a value axis at the trailing side
 * and a rule and tooltip for the hovered period. The bars are built once when data is set;
 * painting, pointer lookup and tooltip then each compute the layout from them, the axis labels and
 * the widget's size. The hovered period is kept as a number rather than a position in the data,
 * and setHovered() is where it changes and is announced.
 */
#include "ui/charts/PeriodBarChart.h"

#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartText.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vantrel {

namespace {

constexpr double periodBarRadius = 2.0;
constexpr double swatchSide = 8.0;
constexpr double swatchGap = 4.0;
constexpr double legendSpacing = 12.0;
constexpr double legendGap = 6.0;

} // namespace

PeriodBarChart::PeriodBarChart(std::vector<Series> series, std::vector<Point> points, double height, QWidget* parent)
    : QWidget(parent), height_(height), valueLabel_(ChartText::yuan), popup_(this)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::round(height_)));
    Theme::onAppearanceChanged(this, [this] { update(); });
    // Runs last because it formats the axis with `valueLabel_`. The widget is not visible yet, so
    // the tooltip stays hidden.
    setData(std::move(series), std::move(points));
}

void PeriodBarChart::setData(std::vector<Series> series, std::vector<Point> points)
{
    series_ = std::move(series);
    points_ = std::move(points);
    // The bars must be rebuilt before refreshAxis(), which takes the tick range from them, and the
    // axis before the tooltip, whose position depends on the label width. The hovered period is
    // kept, and its tooltip goes if the new points lack it.
    bars_ = PeriodBarGeometry::bars(seriesNames(), points_);
    refreshAxis();
    refreshTooltip();
    update();
}

void PeriodBarChart::setChartHeight(double height)
{
    height_ = height;
    setFixedHeight(static_cast<int>(std::round(height_)));
    updateGeometry();
    refreshTooltip();
    update();
}

void PeriodBarChart::setValueLabel(std::function<QString(double)> valueLabel)
{
    valueLabel_ = std::move(valueLabel);
    refreshAxis();
    refreshTooltip();
    update();
}

void PeriodBarChart::setHovered(std::optional<qint64> hovered)
{
    // Besides saving repaints, this ends the round trip when a listener of hoveredChanged() passes
    // the same period back.
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    refreshTooltip();
    update();
    // Emitted last, so a listener finds the hover and the tooltip already up to date.
    emit hoveredChanged(hovered_);
}

std::vector<QString> PeriodBarChart::seriesNames() const
{
    std::vector<QString> names;
    for (const Series& entry : series_)
        names.push_back(entry.name);
    return names;
}

void PeriodBarChart::refreshAxis()
{
    yLabels_ = ValueAxisLabels::of(PeriodBarLayout::yTicksFor(bars_), valueLabel_, ChartText::axis(), !bars_.empty());
}

// Lays the entries out from left to right, starting a new line when one does not fit, and writes
// the space used to `height`, which must not be null. Without series that is zero and the plot
// gets the room. Two lines of 14 take 14 + 14 + 6 = 34.
std::vector<PeriodBarChart::LegendEntry> PeriodBarChart::legend(double* height) const
{
    const QFont font = ChartText::axis();
    const double line = ChartText::lineHeight(font);
    std::vector<LegendEntry> entries;
    double x = 0.0;
    double y = 0.0;
    for (size_t i = 0; i < series_.size(); ++i) {
        const double entryWidth = swatchSide + swatchGap + ChartText::width(font, series_[i].name);
        // In a width of 200, entries 90 wide start at 0 and 102; a third would start at 204 and
        // wraps. An entry wider than the chart stays on its line if it is the first there, so no
        // empty line arises.
        if (x > 0.0 && x + entryWidth > width()) {
            x = 0.0;
            y += line;
        }
        entries.push_back({QRectF(x, y + (line - swatchSide) / 2.0, swatchSide, swatchSide),
                           QPointF(x + swatchSide + swatchGap, y + line / 2.0), static_cast<int>(i)});
        x += entryWidth + legendSpacing;
    }
    *height = series_.empty() ? 0.0 : y + line + legendGap;
    return entries;
}

PeriodBarLayout PeriodBarChart::currentLayout() const
{
    double legendHeight = 0.0;
    // Called for the height alone. The plot's top follows the number of legend lines: a legend of
    // 34 and half a label line of 7 put it at 41.
    legend(&legendHeight);
    const double line = ChartText::lineHeight(ChartText::axis());
    const double top = legendHeight + line / 2.0;
    const QRectF plot(0.0, top, std::max(width() - yLabels_.width - ChartPaint::trailingAxisGap, 0.0),
                      std::max(height() - top - line - ChartPaint::bottomAxisGap, 0.0));
    return PeriodBarLayout::compute(seriesNames(), points_, bars_, plot);
}

std::optional<ChartTooltip> PeriodBarChart::shownTooltip() const
{
    const auto index = PeriodBarGeometry::hoveredPeriod(points_, hovered_);
    if (!index)
        return std::nullopt;
    const Point& point = points_[static_cast<size_t>(*index)];
    return ChartTooltip{point.label, PeriodBarGeometry::tooltipLines(seriesNames(), point, valueLabel_)};
}

QSize PeriodBarChart::sizeHint() const
{
    return QSize(480, static_cast<int>(std::round(height_)));
}

void PeriodBarChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PeriodBarLayout layout = currentLayout();
    const QFont font = ChartText::axis();
    const QColor muted = Theme::color(ThemeColor::muted);
    const QColor border = Theme::color(ThemeColor::border);

    double legendHeight = 0.0;
    for (const LegendEntry& entry : legend(&legendHeight)) {
        ChartPaint::roundedBar(painter, entry.swatch, periodBarRadius,
                               Theme::color(series_[static_cast<size_t>(entry.series)].color));
        ChartPaint::textFrom(painter, entry.text, series_[static_cast<size_t>(entry.series)].name, font, muted);
    }
    ChartPaint::horizontalGrid(painter, layout.plot, yLabels_.values, layout.y, border);
    ChartPaint::trailingLabels(painter, layout.plot, yLabels_, layout.y, font, muted);

    // There is one slot per period, in order, so the indices that nonOverlapping() returns also
    // serve for the periods' centres and labels.
    std::vector<AxisLabelSlot> labelSlots;
    for (int i = 0; i < layout.periods.count(); ++i) {
        labelSlots.push_back(
            {layout.x.centre(i), ChartText::width(font, layout.periods.labels[static_cast<size_t>(i)])});
    }
    std::vector<CategoryLabel> labels;
    for (const int index : CategoryAxis::nonOverlapping(labelSlots, categoryLabelGap))
        labels.push_back({layout.x.centre(index), layout.periods.labels[static_cast<size_t>(index)], muted});
    ChartPaint::categoryLabels(painter, labels, layout.plot.bottom() + ChartPaint::bottomAxisGap, width(), 0.0, width(),
                               font);

    for (size_t i = 0; i < bars_.size(); ++i) {
        // `bars_` and `barRects` share their index. The slot doubles as an index into `series_`,
        // which requires the layout to keep the series in the order of seriesNames().
        const int slot = *layout.seriesSlots.indexOf(bars_[i].series);
        const Tint color = series_[static_cast<size_t>(slot)].color;
        ChartPaint::roundedBar(
            painter, layout.barRects[i], periodBarRadius,
            Theme::color(Tint(color.color, color.opacity * PeriodBarGeometry::opacity(bars_[i], hovered_))));
    }
    if (const auto index = PeriodBarGeometry::hoveredPeriod(points_, hovered_)) {
        // The slot is looked up by label, because a point's index need not be the index of its
        // period on the axis.
        const double x = layout.x.centre(*layout.periods.indexOf(points_[static_cast<size_t>(*index)].label));
        painter.setPen(QPen(border, 1, Qt::SolidLine, Qt::FlatCap));
        ChartPaint::verticalLine(painter, x, layout.plot.top(), layout.plot.bottom());
    }
}

void PeriodBarChart::mouseMoveEvent(QMouseEvent* event)
{
    // Where the pointer meets no category the last hover stays, until leaveEvent() clears it.
    if (const auto category = currentLayout().categoryAt(event->position().x()))
        setHovered(PeriodBarGeometry::periodNamed(points_, *category));
}

void PeriodBarChart::leaveEvent(QEvent*)
{
    setHovered(std::nullopt);
}

void PeriodBarChart::showEvent(QShowEvent*)
{
    // Brings back the tooltip of a period that stayed hovered, or was set, while the chart was
    // hidden.
    refreshTooltip();
}

void PeriodBarChart::hideEvent(QHideEvent*)
{
    // Only the popup goes; `hovered_` is kept for showEvent().
    popup_.hide();
}

void PeriodBarChart::resizeEvent(QResizeEvent*)
{
    // A new width can rewrap the legend and so move the plot's top as well as the periods'
    // centres.
    refreshTooltip();
}

void PeriodBarChart::refreshTooltip()
{
    const auto tooltip = shownTooltip();
    // The hover can be set while the chart is hidden, and no popup may appear then.
    if (!tooltip || !isVisible()) {
        popup_.hide();
        return;
    }
    const PeriodBarLayout layout = currentLayout();
    // Succeeds whenever shownTooltip() gave a tooltip, as both ask hoveredPeriod() with the same
    // data.
    const auto index = PeriodBarGeometry::hoveredPeriod(points_, hovered_);
    const double x = layout.x.centre(*layout.periods.indexOf(points_[static_cast<size_t>(*index)].label));
    // Over the rule while the card stays within the chart; otherwise beside it, clear of the controls above.
    const QPointF above = TooltipPlacement::aboveRule(x, layout.plot.top(), tooltip->size(), width());
    popup_.show(*tooltip,
                above.y() >= 0 ? above : TooltipPlacement::besideRule(x, layout.plot.top(), tooltip->size(), width()));
}

} // namespace vantrel
