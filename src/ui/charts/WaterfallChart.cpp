#include "ui/charts/WaterfallChart.h"

#include "ui/charts/ChartText.h"

#include <QPainter>

#include <cmath>

namespace vantrel {

namespace {

constexpr double kBarRadius = 3.0;
constexpr double kBarOpacity = 0.85;
constexpr double kTextGap = 2.0;
constexpr double kLabelGap = 6.0;

QFont axisFont()
{
    return TextStyles::font(TextStyle::caption2);
}

QFont amountFont()
{
    return TextStyles::font(TextStyle::caption2, Digits::tabular);
}

}  // namespace

WaterfallChart::WaterfallChart(std::vector<Step> steps, double height, QWidget* parent) : QWidget(parent), height_(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::round(height_)));
    Theme::onAppearanceChanged(this, [this] { update(); });
    setSteps(std::move(steps));
}

void WaterfallChart::setSteps(std::vector<Step> steps)
{
    steps_ = std::move(steps);
    bars_ = WaterfallGeometry::bars(steps_);
    yLabels_ = ValueAxisLabels::of(WaterfallLayout::yTicksFor(bars_), ChartText::yuan, axisFont(), !bars_.empty());
    update();
}

void WaterfallChart::setChartHeight(double height)
{
    height_ = height;
    setFixedHeight(static_cast<int>(std::round(height_)));
    updateGeometry();
    update();
}

WaterfallLayout WaterfallChart::currentLayout() const
{
    // Room above and below the plot for an amount written past the highest or lowest bar end.
    const double line = ChartText::lineHeight(axisFont());
    const double inset = ChartText::lineHeight(amountFont()) + kTextGap;
    const QRectF plot(0.0, inset, std::max(width() - yLabels_.width - ChartPaint::kTrailingAxisGap, 0.0),
                      std::max(height() - 2.0 * inset - line - ChartPaint::kBottomAxisGap, 0.0));
    return WaterfallLayout::compute(steps_, bars_, plot);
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
    const QFont font = axisFont();
    const QColor muted = Theme::color(ThemeColor::muted);
    ChartPaint::horizontalGrid(painter, layout.plot, yLabels_.values, layout.y, Theme::color(ThemeColor::border));
    ChartPaint::trailingLabels(painter, layout.plot, yLabels_, layout.y, font, muted);

    std::vector<AxisLabelSlot> labelSlots;
    std::vector<WaterfallGeometry::AxisLabel> axisLabels;
    for (int i = 0; i < layout.categories.count(); ++i) {
        axisLabels.push_back(WaterfallGeometry::axisLabel(steps_, layout.categories.labels[static_cast<size_t>(i)]));
        labelSlots.push_back({layout.x.centre(i), ChartText::width(font, axisLabels.back().text)});
    }
    const QColor disabled = Theme::color(ThemeColor::disabled);
    std::vector<CategoryLabel> labels;
    for (const int index : CategoryAxis::nonOverlapping(labelSlots, kLabelGap)) {
        const auto& label = axisLabels[static_cast<size_t>(index)];
        labels.push_back({layout.x.centre(index), label.text, label.missing ? disabled : muted});
    }
    const double labelTop = height() - ChartText::lineHeight(font);
    ChartPaint::categoryLabels(painter, labels, labelTop, width(), 0.0, width(), font);

    const QFont amount = amountFont();
    for (size_t i = 0; i < bars_.size(); ++i) {
        const QRectF& rect = layout.barRects[i];
        ChartPaint::roundedBar(painter, rect, kBarRadius, Theme::color(Tint(bars_[i].color, kBarOpacity)));
        if (WaterfallGeometry::textAbove(bars_[i])) {
            ChartPaint::textAbove(painter, QPointF(rect.center().x(), rect.top() - kTextGap), bars_[i].text, amount, muted);
        } else {
            ChartPaint::textBelow(painter, QPointF(rect.center().x(), rect.bottom() + kTextGap), bars_[i].text, amount,
                                  muted);
        }
    }
}

}  // namespace vantrel
