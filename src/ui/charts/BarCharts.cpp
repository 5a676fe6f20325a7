/*
 * Implements two bar chart widgets that turn items into painted bars, labels and value texts. The
 * geometry comes from HorizontalBarsLayout and VerticalBarsLayout; the code here measures texts,
 * picks fonts and line breaks, and paints the result. Layouts are worked out afresh from the
 * current items and size at each call, so painting, the public queries and the hover text agree
 * without a cache to invalidate. The horizontal chart derives its height from its width and
 * labels, while the vertical one has a set height and fits its labels into it.
 */
#include "ui/charts/BarCharts.h"

#include "ui/charts/ChartHover.h"
#include "ui/charts/ChartPaint.h"
#include "ui/charts/ChartText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/TextFit.h"
#include "ui/text/TokenBreaks.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double barRadius = 3.0;

// The width of the label's widest token, in whole points as the lines are broken: what a line holds whole.
double widestToken(const QFont& font, const QString& label)
{
    double widest = 0.0;
    // Each piece is rounded up before comparing: pieces 41.2 and 38 wide give 42, a whole width
    // that holds both.
    for (const QString& piece : TokenBreaks::pieces(label))
        widest = std::max(widest, std::ceil(ChartText::width(font, piece)));
    return widest;
}

QFont annotationFont()
{
    return TextStyles::font(TextStyle::caption2, Digits::tabular);
}

Tint colorOf(const BarItem& item, Tint chartColor)
{
    return item.color.value_or(chartColor);
}

} // namespace

HorizontalBars::HorizontalBars(std::vector<Item> items, Tint color, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), color_(color), valueLabel_(ChartText::number)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Theme::onAppearanceChanged(this, [this] { update(); });
    // Comes last, as it calls valueLabel_ for each item and sets the first height.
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
    // Colour has no part in the measuring, so a repaint is enough.
    update();
}

void HorizontalBars::setValueLabel(std::function<QString(double)> valueLabel)
{
    // Must hold a callable, since itemsChanged calls it for each item. New texts can have other
    // widths, which changes the scale of the bars, so a repaint alone would not do.
    valueLabel_ = std::move(valueLabel);
    itemsChanged();
}

void HorizontalBars::itemsChanged()
{
    // The labels are formatted once per change of data, not on every repaint.
    valueTexts_.clear();
    // valueTexts_ has to match items_ index for index, and be filled before heightForWidth below,
    // because measured reads it.
    for (const Item& item : items_)
        valueTexts_.push_back(valueLabel_(item.value));
    setFixedHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

// Setting the height causes another resize, but the wanted height depends on the width alone, so
// the second pass finds it already right and stops.
void HorizontalBars::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Labels that wrap onto more or fewer lines at the new width make the chart taller or shorter.
    if (const int wanted = heightForWidth(width()); wanted != height())
        setFixedHeight(wanted);
}

// Works in three steps: measure all texts, break the labels that are wider than the column, then
// compute the rows, whose heights need the line counts.
HorizontalBars::Measured HorizontalBars::measured(int width) const
{
    const QFont labelFont = TextStyles::font(TextStyle::caption);
    const QFont valueFont = annotationFont();
    std::vector<double> values;
    std::vector<double> labelWidths;
    std::vector<double> valueWidths;
    double tokenWidth = 0.0;
    for (size_t i = 0; i < items_.size(); ++i) {
        values.push_back(items_[i].value);
        labelWidths.push_back(ChartText::width(labelFont, items_[i].label));
        valueWidths.push_back(ChartText::width(valueFont, valueTexts_[static_cast<int>(i)]));
        tokenWidth = std::max(tokenWidth, widestToken(labelFont, items_[i].label));
    }
    // A label wider than its column wraps onto as many lines as it takes rather than being cut.
    const double column = HorizontalBarsLayout::labelColumn(labelWidths, width, tokenWidth);
    Measured result;
    std::vector<int> lineCounts;
    for (size_t i = 0; i < items_.size(); ++i) {
        const QString& label = items_[i].label;
        // The column is floored because lines are broken at a whole width. A column of 70.4 breaks
        // at 70, which still holds a token that widestToken rounded up to 70.
        QStringList lines = labelWidths[i] <= column
            ? QStringList{label}
            : LineLimitedText::layoutLines(label, labelFont, static_cast<int>(std::floor(column)),
                                           LineLimitedText::unlimited);
        lineCounts.push_back(static_cast<int>(std::max<qsizetype>(lines.size(), 1)));
        result.labelLines.push_back(std::move(lines));
    }
    // Gets the same label widths, width and token width as labelColumn above, so the layout
    // arrives at the very column the lines were broken for.
    result.layout = HorizontalBarsLayout::compute(values, labelWidths, valueWidths, width, lineCounts,
                                                  ChartText::lineHeight(labelFont), tokenWidth);
    return result;
}

HorizontalBarsLayout HorizontalBars::currentLayout() const
{
    return measured(width()).layout;
}

QStringList HorizontalBars::labelLines(size_t index) const
{
    // An index past the last item throws here, while valueText returns an empty string for it.
    return measured(width()).labelLines.at(index);
}

int HorizontalBars::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(measured(width).layout.height));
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
    return QSize(320, height());
}

QSize HorizontalBars::minimumSizeHint() const
{
    // As narrow as leaves the label column room for every label's widest token.
    const QFont labelFont = TextStyles::font(TextStyle::caption);
    double token = 0.0;
    for (const Item& item : items_)
        token = std::max(token, widestToken(labelFont, item.label));
    // The column may grow to tokenColumnShare of the width for a token, so dividing by that share
    // gives the width at which the widest token just fits. If the share were one half, a token of
    // 60 would need 120.
    return QSize(std::max(80, static_cast<int>(std::ceil(token / HorizontalBarsLayout::tokenColumnShare))), height());
}

void HorizontalBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Measured once for the whole paint, so rows and label lines belong together and the text is
    // not broken again for each row.
    const Measured shown = measured(width());
    const HorizontalBarsLayout& layout = shown.layout;
    const QFont labelFont = TextStyles::font(TextStyle::caption);
    const QFont valueFont = annotationFont();
    const double lineHeight = ChartText::lineHeight(labelFont);
    const QColor textColor = Theme::color(ThemeColor::text);
    const QColor mutedColor = Theme::color(ThemeColor::muted);
    for (size_t i = 0; i < layout.rows.size(); ++i) {
        const auto& row = layout.rows[i];
        painter.setFont(labelFont);
        painter.setPen(textColor);
        // The label's lines, right-aligned, centred as a block on the row.
        const QStringList& lines = shown.labelLines[i];
        // Three lines of 14 around a centre at 40 start at 40 - 21 = 19 and end at 61.
        double top = row.labelRect.center().y() - lineHeight * static_cast<double>(lines.size()) / 2.0;
        for (const QString& line : lines) {
            // Eliding takes effect only on a line that is still wider than the column, such as a
            // single token that could not be broken.
            painter.drawText(QRectF(row.labelRect.left(), top, row.labelRect.width(), lineHeight),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             TextFit::elided(labelFont, line, row.labelRect.width()));
            top += lineHeight;
        }
        ChartPaint::roundedBar(painter, row.bar, barRadius, Theme::color(barColor(i)));
        ChartPaint::textFrom(painter, row.annotation, valueTexts_[static_cast<int>(i)], valueFont, mutedColor);
    }
}

VerticalBars::VerticalBars(std::vector<Item> items, Tint color, double height, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), color_(color), height_(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Widget heights are whole numbers; height_ keeps the exact value asked for.
    setFixedHeight(static_cast<int>(std::round(height_)));
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void VerticalBars::setItems(std::vector<Item> items)
{
    items_ = std::move(items);
    // The height does not depend on the items and the layout is recomputed while painting, so no
    // geometry update is needed.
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

// The label font affects more than the labels: its line height also decides how much room is left
// for the bars.
VerticalBarsLayout VerticalBars::layoutIn(const QFont& labelFont) const
{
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

// Tries the regular font, then one a pixel smaller, and keeps the smaller one only if it leaves
// every label whole on one line. If it does not, the regular layout is used with its wrapped or
// shortened labels, as smaller text would have gained nothing.
VerticalBars::Fitted VerticalBars::fitted() const
{
    const auto wholeOnOneLine = [](const CategoryLabelRow& row) {
        return row.lineCount() <= 1 &&
            std::none_of(row.labels.begin(), row.labels.end(),
                         [](const CategoryLabelRow::Label& label) { return label.shortened; });
    };
    const QFont regular = TextStyles::font(TextStyle::caption2);
    VerticalBarsLayout layout = layoutIn(regular);
    if (wholeOnOneLine(layout.labels))
        return {std::move(layout), regular};
    QFont smaller = regular;
    // Relies on the style's font being sized in pixels: pixelSize() is -1 for a font sized in
    // points.
    smaller.setPixelSize(regular.pixelSize() - 1);
    VerticalBarsLayout shrunk = layoutIn(smaller);
    if (wholeOnOneLine(shrunk.labels))
        return {std::move(shrunk), smaller};
    return {std::move(layout), regular};
}

VerticalBarsLayout VerticalBars::currentLayout() const
{
    return fitted().layout;
}

QFont VerticalBars::labelFont() const
{
    return fitted().labelFont;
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
    // Layout and font come from the same fit, so labels are drawn in the font they were measured
    // with.
    const auto [layout, labelFont] = fitted();
    const QFont valueFont = annotationFont();
    const QColor mutedColor = Theme::color(ThemeColor::muted);
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const auto& column = layout.columns[i];
        ChartPaint::roundedBar(painter, column.bar, barRadius, Theme::color(barColor(i)));
        ChartPaint::textAbove(painter, column.annotation, valueText(i), valueFont, mutedColor);
    }
    ChartPaint::categoryLabelRow(painter, layout.labels, layout.labelTop, 0.0, width(), labelFont,
                                 [&](size_t) { return mutedColor; });
}

std::optional<QString> VerticalBars::helpTextAt(QPointF position) const
{
    const VerticalBarsLayout layout = currentLayout();
    // Above labelTop lie the bars and their values, which have no hover text.
    if (position.y() < layout.labelTop)
        return std::nullopt;
    return layout.labels.shortenedAt(position.x());
}

bool VerticalBars::event(QEvent* event)
{
    // The base class gets the event only when the tool tip helper returns false.
    return answerItemToolTip(
               this, event, [this](QPointF position) { return helpTextAt(position); }) ||
        QWidget::event(event);
}

} // namespace vantrel
