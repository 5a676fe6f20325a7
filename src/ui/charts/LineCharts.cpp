/*
 * Draws one series of values over text categories as a smooth line, in two forms that share axes,
 * grid and layout and differ in how they paint their marks. The base widget stores the points and
 * the value axis labels, while the layout is computed afresh from these and the widget's size
 * whenever it is needed, so painting and pointer lookup agree. Label widths decide the plot's
 * width, so the labels must be refreshed before dataChanged() runs. The hovering form remembers a
 * category text, and derives its dot sizes, rule and tooltip from it.
 */
#include "ui/charts/LineCharts.h"

#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/Curves.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vantrel {

namespace {

constexpr double seriesLineWidth = 2.0;

} // namespace

// An empty `yLabel` is replaced by ChartText::number before refreshAxis() first calls it.
// dataChanged() is left out here, since a virtual call from this constructor would not reach the
// subclass.
LineChartBase::LineChartBase(std::vector<Point> points, Tint color, double height,
                             std::function<QString(double)> yLabel, bool reversed, QWidget* parent)
    : QWidget(parent), points_(std::move(points)), color_(color), height_(height),
      yLabel_(yLabel ? std::move(yLabel) : std::function<QString(double)>(ChartText::number)), reversed_(reversed)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::round(height_)));
    Theme::onAppearanceChanged(this, [this] { update(); });
    refreshAxis();
}

void LineChartBase::setPoints(std::vector<Point> points)
{
    points_ = std::move(points);
    refreshAxis();
    // A hovered category survives the change of points: if the new points still contain it the
    // tooltip moves and shows the new value, otherwise it is hidden.
    dataChanged();
    update();
}

void LineChartBase::setColor(Tint color)
{
    color_ = color;
    update();
}

void LineChartBase::setChartHeight(double height)
{
    height_ = height;
    // The tooltip needs no call here, because the new fixed height resizes the widget and the
    // hovering chart places its tooltip again in resizeEvent().
    setFixedHeight(static_cast<int>(std::round(height_)));
    updateGeometry();
    update();
}

void LineChartBase::setYLabel(std::function<QString(double)> yLabel)
{
    yLabel_ = std::move(yLabel);
    refreshAxis();
    dataChanged();
    update();
}

void LineChartBase::setReversed(bool reversed)
{
    reversed_ = reversed;
    // The axis labels stay valid, as turning the axis over swaps the ends of the scale but not the
    // tick values or their texts.
    dataChanged();
    update();
}

void LineChartBase::refreshAxis()
{
    std::vector<double> values;
    for (const Point& point : points_)
        values.push_back(point.y);
    // The last argument is false when the values have no extent; the ticks are then those of the
    // stand-by range 0 to 1 that yTicksFor() falls back to.
    yLabels_ = ValueAxisLabels::of(LineChartLayout::yTicksFor(points_), yLabel_, ChartText::axis(),
                                   ValueExtent::of(values).has_value());
}

// Leaves half a label line above the plot and a whole one below it for the categories. With a
// height of 160 and a line of 12, the plot starts at 6 and is 142 high, less the bottom gap. The
// limits at zero keep a tiny widget from giving a rectangle of negative size.
LineChartLayout LineChartBase::currentLayout() const
{
    const double labelHeight = ChartText::lineHeight(ChartText::axis());
    const QRectF plot(0.0, labelHeight / 2.0, std::max(width() - yLabels_.width - ChartPaint::trailingAxisGap, 0.0),
                      std::max(height() - labelHeight * 1.5 - ChartPaint::bottomAxisGap, 0.0));
    return LineChartLayout::compute(points_, plot, reversed_);
}

std::vector<LineChartBase::Tick> LineChartBase::shownTicks(const LineChartLayout& layout) const
{
    std::vector<QString> xs;
    xs.reserve(points_.size());
    for (const Point& point : points_)
        xs.push_back(point.x);
    const QFont font = ChartText::axis();
    // `ticks` and `labelSlots` are filled in step, because nonOverlapping() answers with indices
    // into the slots that are then used on the ticks.
    std::vector<Tick> ticks;
    std::vector<AxisLabelSlot> labelSlots;
    for (const QString& text : CategoryAxis::lineTicks(xs)) {
        const QString label = CategoryAxis::lineTickLabel(text);
        // Relies on lineTicks() returning texts out of `xs`, the same texts the layout's
        // categories were built from; any other text would leave nothing to dereference.
        const double centre = layout.x.centre(*layout.categories.indexOf(text));
        ticks.push_back({centre, label});
        labelSlots.push_back({centre, ChartText::width(font, label)});
    }
    std::vector<Tick> shown;
    for (const int index : CategoryAxis::nonOverlapping(labelSlots, categoryLabelGap))
        shown.push_back(ticks[static_cast<size_t>(index)]);
    return shown;
}

QStringList LineChartBase::shownTickLabels() const
{
    QStringList labels;
    for (const Tick& tick : shownTicks(currentLayout()))
        labels.push_back(tick.label);
    return labels;
}

QSize LineChartBase::sizeHint() const
{
    return QSize(360, static_cast<int>(std::round(height_)));
}

void LineChartBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LineChartLayout layout = currentLayout();
    const QFont font = ChartText::axis();
    const QColor muted = Theme::color(ThemeColor::muted);
    ChartPaint::horizontalGrid(painter, layout.plot, yLabels_.values, layout.y, Theme::color(ThemeColor::border));
    ChartPaint::trailingLabels(painter, layout.plot, yLabels_, layout.y, font, muted);
    std::vector<CategoryLabel> labels;
    for (const Tick& tick : shownTicks(layout))
        labels.push_back({tick.centre, tick.label, muted});
    ChartPaint::categoryLabels(painter, labels, layout.plot.bottom() + ChartPaint::bottomAxisGap, width(), 0.0, width(),
                               font);
    // The marks come last so that the line lies over the grid.
    paintMarks(painter, layout);
}

LineSeries::LineSeries(std::vector<Point> points, Tint color, double height, std::function<QString(double)> yLabel,
                       bool reversed, QWidget* parent)
    : LineChartBase(std::move(points), color, height, std::move(yLabel), reversed, parent)
{}

void LineSeries::paintMarks(QPainter& painter, const LineChartLayout& layout)
{
    const std::vector<QPointF> positions = layout.drawnPositions();
    // The area below takes the first and last position, so there must be at least one.
    if (positions.empty())
        return;
    const QColor lineColor = Theme::color(color());
    const QPainterPath line = Curves::catmullRom(positions, 0.5);
    ChartPaint::strokeInPieces(painter, line,
                               QPen(lineColor, seriesLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The area follows the line, drops to the baseline under the last point, runs back under the
    // first and closes. For values from 50 to 60 zero lies outside the axis, so the baseline is
    // the plot's edge.
    const double baseline = layout.baselineY();
    QPainterPath area = line;
    area.lineTo(positions.back().x(), baseline);
    area.lineTo(positions.front().x(), baseline);
    area.closeSubpath();
    const QRectF bounds = area.boundingRect();
    // The gradient spans the area's own bounding box, not the plot, so a flat series still fades
    // fully: from a quarter of the line's opacity at the top to nothing at the bottom.
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    QColor top = lineColor;
    top.setAlphaF(top.alphaF() * 0.25f);
    QColor bottom = lineColor;
    bottom.setAlphaF(0.0f);
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter.save();
    // The curve can swing past its points and so out of the plot. Only the fill is clipped; the
    // line was stroked before, so its full width shows at the edges.
    painter.setClipRect(layout.plot);
    painter.fillPath(area, gradient);
    painter.restore();
}

HoverLineSeries::HoverLineSeries(std::vector<Point> points, Tint color, double height,
                                 std::function<QString(double)> yLabel, bool reversed, QWidget* parent)
    : LineChartBase(std::move(points), color, height, std::move(yLabel), reversed, parent), popup_(this)
{
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

// Compares category texts rather than indices, so points sharing a category grow together,
// although the tooltip reads just the first of them.
double HoverLineSeries::dotArea(size_t index) const
{
    return hovered_ && points().at(index).x == *hovered_ ? hoveredDotArea : restingDotArea;
}

std::optional<ChartTooltip> HoverLineSeries::shownTooltip() const
{
    const auto index = LineHover::hoveredPoint(points(), hovered_);
    if (!index)
        return std::nullopt;
    const Point& point = points()[static_cast<size_t>(*index)];
    return ChartTooltip{point.x, {yLabel()(point.y)}};
}

void HoverLineSeries::paintMarks(QPainter& painter, const LineChartLayout& layout)
{
    const QColor lineColor = Theme::color(color());
    const std::vector<QPointF> positions = layout.drawnPositions();
    ChartPaint::strokeInPieces(painter, Curves::monotone(positions),
                               QPen(lineColor, seriesLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Goes over all positions instead of the filtered ones, since dotArea() needs the index of the
    // point itself. The line above joins the drawn points across any that are left out.
    for (size_t i = 0; i < layout.positions.size(); ++i)
        if (layout.drawn[i])
            ChartPaint::disc(painter, layout.positions[i], circleDiameterForArea(dotArea(i)), lineColor);
    if (const auto index = LineHover::hoveredPoint(points(), hovered_)) {
        const double x = layout.positions[static_cast<size_t>(*index)].x();
        painter.setPen(QPen(Theme::color(ThemeColor::border), 1, Qt::SolidLine, Qt::FlatCap));
        ChartPaint::verticalLine(painter, x, layout.plot.top(), layout.plot.bottom());
    }
}

void HoverLineSeries::dataChanged()
{
    refreshTooltip();
}

void HoverLineSeries::mouseMoveEvent(QMouseEvent* event)
{
    // Only the horizontal position counts. Beside the plot, over the value labels, there is no
    // category and the hover ends.
    setHovered(currentLayout().categoryAt(event->position().x()));
}

void HoverLineSeries::leaveEvent(QEvent*)
{
    setHovered(std::nullopt);
}

void HoverLineSeries::hideEvent(QHideEvent*)
{
    // The hover is dropped with the widget, so a chart shown again has no tooltip until the
    // pointer moves over it.
    setHovered(std::nullopt);
}

void HoverLineSeries::resizeEvent(QResizeEvent*)
{
    refreshTooltip();
}

void HoverLineSeries::setHovered(std::optional<QString> hovered)
{
    // Pointer moves within one category end here, without a repaint or a new tooltip.
    if (hovered == hovered_)
        return;
    hovered_ = std::move(hovered);
    refreshTooltip();
    update();
}

void HoverLineSeries::refreshTooltip()
{
    const auto tooltip = shownTooltip();
    if (!tooltip) {
        popup_.hide();
        return;
    }
    const LineChartLayout layout = currentLayout();
    // Holds an index for certain: shownTooltip() made the same lookup and gave a tooltip only
    // because it succeeded.
    const auto index = LineHover::hoveredPoint(points(), hovered_);
    const double x = layout.positions[static_cast<size_t>(*index)].x();
    popup_.show(*tooltip, TooltipPlacement::aboveRule(x, layout.plot.top(), tooltip->size(), width()));
}

} // namespace vantrel
