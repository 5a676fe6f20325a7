/*
 * Lays out a module screen's title row and passes clicks on the back button to a callback. The
 * stretch added in the constructor parts the leading items from the controls appended later.
 * Construction and a change of language set the texts through the same method.
 */
#include "ui/ModuleHeader.h"

#include "ui/Glyphs.h"
#include "ui/PlainButton.h"
#include "ui/ThemedLabel.h"

#include <QHBoxLayout>

namespace vantrel {

ModuleHeader::ModuleHeader(QString iconName, Texts texts, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent),
      back_(new PlainButton(QStringLiteral("chevron.left"), ThemeColor::muted, 16, this)),
      icon_(new GlyphView(std::move(iconName), ThemeColor::accent, 20, this)),
      title_(new ThemedLabel(TextStyle::title2, ThemeColor::text, this)),
      row_(new QHBoxLayout(this))
{
    TextStyles::apply(title_, TextStyle::title2, QFont::DemiBold);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(10);
    row_->addWidget(back_, 0, Qt::AlignVCenter);
    row_->addWidget(icon_, 0, Qt::AlignVCenter);
    row_->addWidget(title_, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    // Calling an empty std::function would throw, so a header built without a callback ignores the
    // click.
    connect(back_, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    retranslate(texts);
}

void ModuleHeader::retranslate(const Texts& texts)
{
    title_->setText(texts.name);
    back_->setToolTip(texts.backToModules);
    // The button is built from an icon name, so assistive tools get its meaning in words here.
    back_->setAccessibleName(texts.backToModules);
}

void ModuleHeader::addTrailing(QWidget* control)
{
    row_->addWidget(control, 0, Qt::AlignVCenter);
}

} // namespace vantrel
