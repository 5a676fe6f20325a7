#include "ui/controls/SectionCard.h"

#include "ui/layout/KeptPlace.h"
#include "ui/text/ThemedLabel.h"

#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

SectionCard::SectionCard(QString title, std::optional<QString> subtitle, QWidget* parent)
    : RoundedPanel(ThemeColor::surface, ThemeColor::border, 8, parent),
      title_(new ThemedLabel(title, TextStyle::headline, ThemeColor::text, this)),
      subtitle_(new ThemedLabel(TextStyle::caption, ThemeColor::muted, this)), body_(new QVBoxLayout)
{
    title_->setWrapping(true);
    subtitle_->setWrapping(true);
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    header->addWidget(title_);
    header->addWidget(subtitle_);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(10);
    stack->addLayout(header);
    body_->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(body_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setSubtitle(std::move(subtitle));
}

void SectionCard::setTitle(const QString& title)
{
    title_->setText(title);
}

void SectionCard::setSubtitle(std::optional<QString> subtitle)
{
    subtitle_->setText(subtitle.value_or(QString()));
    subtitle_->setVisible(subtitle.has_value());
}

void SectionCard::keepHeight()
{
    // A card no layout has placed yet has no height of its own to keep.
    if (!testAttribute(Qt::WA_Resized))
        return;
    setMinimumHeight(std::max(minimumHeight(), height()));
    // The subtitle that named what went keeps its line, so that the content below it stays in place.
    if (subtitle_->isVisible() && subtitle_->minimumHeight() == 0) {
        keepPlaceWhenHidden(subtitle_);
        subtitle_->setMinimumHeight(subtitle_->height());
    }
}

void SectionCard::releaseHeight()
{
    setMinimumHeight(0);
    keepPlaceWhenHidden(subtitle_, false);
    subtitle_->setMinimumHeight(0);
}

} // namespace vantrel
