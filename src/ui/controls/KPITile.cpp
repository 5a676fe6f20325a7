/*
 * Stacks a label, a figure and a caption, with two widgets for the figure: one on a single line
 * that may shrink, one that wraps. One of the two is on show at a time, and value_ holds the
 * current text in both modes. Changes to the label, value or caption end in rename(), which
 * rebuilds the accessible name from the widgets' texts.
 */
#include "ui/controls/KPITile.h"

#include "ui/input/AccessibleNames.h"
#include "ui/layout/KeptPlace.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"

#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

KPITile::KPITile(QString label, QString value, Tint color, std::optional<QString> caption, QWidget* parent)
    : RoundedPanel(ThemeColor::background, std::nullopt, 8, parent),
      label_(new LineLimitedText(std::move(label), TextStyle::caption, ThemeColor::muted, LineLimitedText::unlimited,
                                 this)),
      value_(new FittedText(color, this)),
      wrappedValue_(new LineLimitedText(QString(), TextStyle::title3, color, LineLimitedText::unlimited, this)),
      caption_(new LineLimitedText(QString(), TextStyle::caption2, ThemeColor::muted, LineLimitedText::unlimited, this))
{
    value_->setFont(TextStyles::font(TextStyle::title3, QFont::DemiBold, Digits::tabular));
    wrappedValue_->setFont(value_->font());
    wrappedValue_->hide();
    value_->setDigits(Digits::tabular);
    value_->setMinimumScale(0.7);
    value_->setText(value);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(3);
    stack->addWidget(label_);
    stack->addWidget(value_);
    stack->addWidget(wrappedValue_);
    stack->addWidget(caption_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AccessibleNames::readAsText(*this);
    // Hides the caption when there is none and sets the first accessible name, so it runs once
    // every text widget is filled.
    setCaption(std::move(caption));
}

KPITile::KPITile(const KPITileValues& values, QWidget* parent)
    : KPITile(values.label, values.value, values.color, values.caption, parent)
{}

void KPITile::setLabel(const QString& label)
{
    label_->setText(label);
    rename();
}

void KPITile::setValue(const QString& value)
{
    value_->setText(value);
    // The wrapping copy is filled only while in use; setValueWraps() copies the text when it is
    // turned on. isHidden() is false for a tile not yet on screen, where isVisible() would be
    // false too and skip the update.
    if (!wrappedValue_->isHidden())
        wrappedValue_->setText(value);
    rename();
}

void KPITile::setColor(Tint color)
{
    value_->setColor(color);
    wrappedValue_->setColor(color);
}

void KPITile::setValues(const KPITileValues& values)
{
    setLabel(values.label);
    setValue(values.value);
    setColor(values.color);
    setCaption(values.caption);
}

void KPITile::setValueWraps(bool wraps)
{
    wrappedValue_->setText(wraps ? value_->text() : QString());
    wrappedValue_->setVisible(wraps);
    value_->setVisible(!wraps);
}

int KPITile::figureWidth() const
{
    // Measured from value_ even while the wrapping copy is on show.
    return std::max(value_->sizeHint().width(), label_->sizeHint().width());
}

void KPITile::keepCaptionPlace()
{
    keepLinePlace(caption_);
}

void KPITile::setCaption(std::optional<QString> caption)
{
    caption_->setText(caption.value_or(QString()));
    // An empty string still counts as a caption and keeps its line; only nullopt hides it.
    caption_->setVisible(caption.has_value());
    rename();
}

void KPITile::rename()
{
    const QString caption = caption_->isHidden() ? QString() : caption_->text();
    setAccessibleName(AccessibleNames::row({AccessibleNames::figure(label_->text(), value_->text())}, {caption}));
}

} // namespace vantrel
