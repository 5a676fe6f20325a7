/*
 * Puts one caption-style label inside a rounded panel with fixed padding. The two static measures
 * use the same font and padding as the constructor, so a row can reserve room for a chip before
 * one exists.
 */
#include "ui/controls/Chip.h"

#include "ui/text/FittedText.h"
#include "ui/text/TextAdvance.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

#include <cmath>

namespace vantrel {

namespace {

constexpr int paddingX = 7;
constexpr int paddingY = 3;

} // namespace

Chip::Chip(QString text, Tint color, Tint foreground, QWidget* parent)
    : RoundedPanel(color, std::nullopt, 5, parent), label_(new FittedText(foreground, this))
{
    TextStyles::apply(label_, TextStyle::caption);
    label_->setText(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    row->addWidget(label_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

int Chip::standardHeight()
{
    // Rounded up so that the text is not clipped: a font height of 14.2 gives 15 + 6 = 21.
    return static_cast<int>(std::ceil(QFontMetricsF(TextStyles::font(TextStyle::caption)).height())) + 2 * paddingY;
}

int Chip::widthFor(const QString& text)
{
    return static_cast<int>(std::ceil(TextAdvance::of(TextStyles::font(TextStyle::caption), text))) + 2 * paddingX;
}

void Chip::setText(const QString& text)
{
    label_->setText(text);
}

void Chip::setColors(Tint color, Tint foreground)
{
    setFill(color);
    label_->setColor(foreground);
}

} // namespace vantrel
