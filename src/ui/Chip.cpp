/*
 * A small caption on a rounded, filled background, whose text and colours can be replaced in place
 * after construction.
 */
#include "ui/Chip.h"

#include "ui/FittedText.h"

#include <QHBoxLayout>

namespace vantrel {

Chip::Chip(QString text, Tint color, Tint foreground, QWidget* parent)
    : RoundedPanel(color, std::nullopt, 5, parent), label_(new FittedText(foreground, this))
{
    TextStyles::apply(label_, TextStyle::caption);
    label_->setText(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(7, 3, 7, 3);
    row->addWidget(label_);
    // Maximum stops a layout from stretching the chip past its size hint; Fixed holds its height.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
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
