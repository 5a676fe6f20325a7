#include "ui/charts/BarCharts.h"

#include "ui/charts/ChartHover.h"
#include "ui/charts/ChartPaint.h"
#include "ui/charts/ChartText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantrel {

namespace {

constexpr double kBarRadius = 3.0;

QFont annotationFont()
{
    return TextStyles::font(TextStyle::caption2, Digits::tabular);
}

Tint colorOf(const BarItem& item, Tint chartColor)
{
    return item.color.value_or(chartColor);
}

}  // namespace

HorizontalBars::HorizontalBars(std::vector<Item> items, Tint color, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), color_(color), valueLabel_(ChartText::number)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Theme::onAppearanceChanged(this, [this] { update(); });
    itemsChanged();
}

void HorizontalBars::setItems(std::vector<Item> items)
{
    items_ = std::move(items);
    itemsChanged();
}

void HorizontalBars::setColor(Tint color)
{
    color_ = color;
    update();
}

void HorizontalBars::setValueLabel(std::function<QString(double)> valueLabel)
{
    valueLabel_ = std::move(valueLabel);
    itemsChanged();
}

void HorizontalBars::itemsChanged()
{
    // The labels are formatted once per change of data, not on every repaint.
    valueTexts_.clear();
    for (const Item& item : items_) {
        valueTexts_.push_back(valueLabel_(item.value));
    }
    setFixedHeight(static_cast<int>(HorizontalBarsLayout::heightFor(static_cast<int>(items_.size()))));
    updateGeometry();
    update();
}

HorizontalBarsLayout HorizontalBars::currentLayout() const
{
    const QFont labelFont = TextStyles::font(TextStyle::caption);
    const QFont valueFont = annotationFont();
    std::vector<double> values;
    std::vector<double> labelWidths;
    std::vector<double> valueWidths;
    for (size_t i = 0; i < items_.size(); ++i) {
        values.push_back(items_[i].value);
        labelWidths.push_back(ChartText::width(labelFont, items_[i].label));
        valueWidths.push_back(ChartText::width(valueFont, valueTexts_[static_cast<int>(i)]));
    }
    return HorizontalBarsLayout::compute(values, labelWidths, valueWidths, width());
}

QString HorizontalBars::valueText(size_t index) const
{
    return valueTexts_.value(static_cast<int>(index));
}

Tint HorizontalBars::barColor(size_t index) const
{
    return colorOf(items_.at(index), color_);
}

QSize HorizontalBars::sizeHint() const
{
    return QSize(320, static_cast<int>(HorizontalBarsLayout::heightFor(static_cast<int>(items_.size()))));
}

QSize HorizontalBars::minimumSizeHint() const
{
    return QSize(80, sizeHint().height());
}

void HorizontalBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const HorizontalBarsLayout layout = currentLayout();
    const QFont labelFont = TextStyles::font(TextStyle::caption);
    const QFont valueFont = annotationFont();
    const QFontMetricsF labelMetrics(labelFont);
    const QColor textColor = Theme::color(ThemeColor::text);
    const QColor mutedColor = Theme::color(ThemeColor::muted);
    for (size_t i = 0; i < layout.rows.size(); ++i) {
        const auto& row = layout.rows[i];
        painter.setFont(labelFont);
        painter.setPen(textColor);
        painter.drawText(row.labelRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         labelMetrics.elidedText(items_[i].label, Qt::ElideRight, row.labelRect.width()));
        ChartPaint::roundedBar(painter, row.bar, kBarRadius, Theme::color(barColor(i)));
        ChartPaint::textFrom(painter, row.annotation, valueTexts_[static_cast<int>(i)], valueFont, mutedColor);
    }
}

VerticalBars::VerticalBars(std::vector<Item> items, Tint color, double height, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), color_(color), height_(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::round(height_)));
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void VerticalBars::setItems(std::vector<Item> items)
{
    items_ = std::move(items);
    update();
}

void VerticalBars::setColor(Tint color)
{
    color_ = color;
    update();
}

void VerticalBars::setChartHeight(double height)
{
    height_ = height;
    setFixedHeight(static_cast<int>(std::round(height_)));
    updateGeometry();
    update();
}

VerticalBarsLayout VerticalBars::currentLayout() const
{
    const QFont labelFont = TextStyles::font(TextStyle::caption2);
    std::vector<double> values;
    std::vector<QString> labels;
    for (const Item& item : items_) {
        values.push_back(item.value);
        labels.push_back(item.label);
    }
    return VerticalBarsLayout::compute(
        values, labels, [&](const QString& text) { return ChartText::width(labelFont, text); },
        ChartText::lineHeight(annotationFont()), ChartText::lineHeight(labelFont), QSizeF(size()));
}

QString VerticalBars::valueText(size_t index) const
{
    return ChartText::number(items_.at(index).value);
}

Tint VerticalBars::barColor(size_t index) const
{
    return colorOf(items_.at(index), color_);
}

QSize VerticalBars::sizeHint() const
{
    return QSize(320, static_cast<int>(std::round(height_)));
}

void VerticalBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VerticalBarsLayout layout = currentLayout();
    const QFont valueFont = annotationFont();
    const QColor mutedColor = Theme::color(ThemeColor::muted);
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const auto& column = layout.columns[i];
        ChartPaint::roundedBar(painter, column.bar, kBarRadius, Theme::color(barColor(i)));
        ChartPaint::textAbove(painter, column.annotation, valueText(i), valueFont, mutedColor);
    }
    ChartPaint::categoryLabelRow(painter, layout.labels, layout.labelTop, 0.0, width(),
                                 TextStyles::font(TextStyle::caption2), [&](size_t) { return mutedColor; });
}

std::optional<QString> VerticalBars::helpTextAt(QPointF position) const
{
    const VerticalBarsLayout layout = currentLayout();
    if (position.y() < layout.labelTop) {
        return std::nullopt;
    }
    return layout.labels.shortenedAt(position.x());
}

bool VerticalBars::event(QEvent* event)
{
    return answerItemToolTip(this, event, [this](QPointF position) { return helpTextAt(position); }) ||
           QWidget::event(event);
}

}  // namespace vantrel
