/*
 * Paints the bridge with its value axis and category labels, and answers tooltips over shortened
 * labels. New steps are turned into bars and value-axis labels once, in `setSteps`; what depends
 * on the widget's size is computed by `currentLayout` at each paint and each tooltip query, so a
 * resize leaves nothing stale. Painting and `helpTextAt` both go through that layout and
 * `labelTop`, which keeps the hover area on the drawn labels.
 */
#include "ui/charts/WaterfallChart.h"

#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartHover.h"
#include "ui/charts/ChartText.h"

#include <QPainter>

#include <cmath>

namespace vantrel {

namespace {

constexpr double stepRadius = 3.0;
constexpr double barOpacity = 0.85;
constexpr double textGap = 2.0;

QFont stepAmountFont()
{
    return TextStyles::font(TextStyle::caption2, Digits::tabular);
}

// The category labels stand at the foot of the chart.
double labelTop(const WaterfallLayout& layout, int chartHeight)
{
    // At least one line is reserved, even when there are no labels.
    return chartHeight - std::max(layout.labels.lineCount(), 1) * ChartText::lineHeight(ChartText::axis());
}

} // namespace

WaterfallChart::WaterfallChart(std::vector<Step> steps, double height, QWidget* parent)
    : QWidget(parent), height_(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::round(height_)));
    // A repaint is enough, since `paintEvent` asks the theme for its colours each time.
    Theme::onAppearanceChanged(this, [this] { update(); });
    setSteps(std::move(steps));
}

void WaterfallChart::setSteps(std::vector<Step> steps)
{
    steps_ = std::move(steps);
    // The order matters: the bars come from the new steps and the axis labels from the new bars.
    // `WaterfallLayout::compute` takes its ticks from the same bars, so labels and scale agree.
    bars_ = WaterfallGeometry::bars(steps_);
    yLabels_ =
        ValueAxisLabels::of(WaterfallLayout::yTicksFor(bars_), ChartText::yuan, ChartText::axis(), !bars_.empty());
    update();
}

void WaterfallChart::setChartHeight(double height)
{
    height_ = height;
    setFixedHeight(static_cast<int>(std::round(height_)));
    // `sizeHint` reads `height_`, so a parent layout has to be told to ask again.
    updateGeometry();
    update();
}

// Works in up to two passes: the number of label lines sets the plot's height, but is known only
// once the labels are fitted to the bands of a first layout.
WaterfallLayout WaterfallChart::currentLayout() const
{
    // Room above and below the plot for an amount written past the highest or lowest bar end, and under
    // it for the category labels' lines.
    const QFont font = ChartText::axis();
    const double line = ChartText::lineHeight(font);
    const double inset = ChartText::lineHeight(stepAmountFont()) + textGap;
    const auto plotOver = [&](int labelLines) {
        // The inset is taken off above and below the plot, and both measures stop at 0 in a widget
        // too small for its axes.
        return QRectF(0.0, inset, std::max(width() - yLabels_.width - ChartPaint::trailingAxisGap, 0.0),
                      std::max(height() - 2.0 * inset - labelLines * line - ChartPaint::bottomAxisGap, 0.0));
    };
    WaterfallLayout layout = WaterfallLayout::compute(steps_, bars_, plotOver(1));
    std::vector<QString> texts;
    std::vector<double> centres;
    for (int i = 0; i < layout.categories.count(); ++i) {
        // The text is measured with its "(—)" mark, as it will be drawn.
        texts.push_back(WaterfallGeometry::axisLabel(steps_, layout.categories.labels[static_cast<size_t>(i)]).text);
        centres.push_back(layout.x.centre(i));
    }
    CategoryLabelRow labels = CategoryLabelRow::fit(texts, centres, categoryLabelGap,
                                                    [&](const QString& text) { return ChartText::width(font, text); });
    // More label lines lower the plot's height but not its width, so the band centres and the
    // fitted labels stay valid for the second pass.
    if (labels.lineCount() > 1)
        layout = WaterfallLayout::compute(steps_, bars_, plotOver(labels.lineCount()));
    // Set last, because the second pass replaces the whole layout and would lose them.
    layout.labels = std::move(labels);
    return layout;
}

QSize WaterfallChart::sizeHint() const
{
    return QSize(480, static_cast<int>(std::round(height_)));
}

void WaterfallChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WaterfallLayout layout = currentLayout();
    const QFont font = ChartText::axis();
    const QColor muted = Theme::color(ThemeColor::muted);
    // The grid goes first so that the bars are painted over it.
    ChartPaint::horizontalGrid(painter, layout.plot, yLabels_.values, layout.y, Theme::color(ThemeColor::border));
    ChartPaint::trailingLabels(painter, layout.plot, yLabels_, layout.y, font, muted);

    const QColor disabled = Theme::color(ThemeColor::disabled);
    ChartPaint::categoryLabelRow(
        painter, layout.labels, labelTop(layout, height()), 0.0, width(), font, [&](size_t index) {
            return WaterfallGeometry::axisLabel(steps_, layout.categories.labels[index]).missing ? disabled : muted;
        });

    const QFont amount = stepAmountFont();
    for (size_t i = 0; i < bars_.size(); ++i) {
        // `barRects` runs parallel to `bars_`: both passes of `currentLayout` compute it from that
        // list.
        const QRectF& rect = layout.barRects[i];
        ChartPaint::roundedBar(painter, rect, stepRadius, Theme::color(Tint(bars_[i].color, barOpacity)));
        if (WaterfallGeometry::textAbove(bars_[i])) {
            ChartPaint::textAbove(painter, QPointF(rect.center().x(), rect.top() - textGap), bars_[i].text, amount,
                                  muted);
        } else {
            ChartPaint::textBelow(painter, QPointF(rect.center().x(), rect.bottom() + textGap), bars_[i].text, amount,
                                  muted);
        }
    }
}

std::optional<QString> WaterfallChart::helpTextAt(QPointF position) const
{
    const WaterfallLayout layout = currentLayout();
    // y grows downwards, so a smaller y lies above the label lines, where no text is offered.
    if (position.y() < labelTop(layout, height()))
        return std::nullopt;
    return layout.labels.shortenedAt(position.x());
}

bool WaterfallChart::event(QEvent* event)
{
    // The base class gets the event only when the tooltip helper has not answered it.
    return answerItemToolTip(
               this, event, [this](QPointF position) { return helpTextAt(position); }) ||
        QWidget::event(event);
}

} // namespace vantrel
