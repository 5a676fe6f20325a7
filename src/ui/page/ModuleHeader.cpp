/*
 * Builds the title row as two halves, a lead with back button, icon and title and a box for the
 * screen's own controls, and hands both to a WrappingRow. One constructor does the building from
 * ready texts and a callback; the other delegates to it, supplies both from the view model and
 * then keeps the texts in step with the language through `retranslate`.
 */
#include "ui/page/ModuleHeader.h"

#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/controls/PlainButton.h"
#include "ui/layout/KeptPlace.h"
#include "ui/layout/WrappingRow.h"
#include "ui/page/ModuleTable.h"
#include "ui/style/Glyphs.h"
#include "ui/text/ThemedLabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace vantrel {

ModuleHeader::ModuleHeader(QString iconName, Texts texts, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), back_(new PlainButton(QStringLiteral("chevron.left"), ThemeColor::muted, 16, this)),
      icon_(new GlyphView(std::move(iconName), ThemeColor::accent, 20, this)),
      title_(new ThemedLabel(TextStyle::title2, ThemeColor::text, this)), trailing_(new QHBoxLayout)
{
    TextStyles::apply(title_, TextStyle::title2, QFont::DemiBold);
    constexpr int spacing = 10;
    auto* lead = new QWidget(this);
    auto* leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(spacing);
    leadRow->addWidget(back_, 0, Qt::AlignVCenter);
    leadRow->addWidget(icon_, 0, Qt::AlignVCenter);
    leadRow->addWidget(title_, 0, Qt::AlignVCenter);
    leadRow->addStretch(1);
    auto* controls = new QWidget(this);
    // The trailing row was created without a parent; the box takes ownership of it here, before
    // any control can be added.
    controls->setLayout(trailing_);
    trailing_->setContentsMargins(0, 0, 0, 0);
    trailing_->setSpacing(spacing);
    new WrappingRow(this, lead, controls, spacing);
    connect(back_, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    retranslate(texts);
}

ModuleHeader::Texts ModuleHeader::texts(AgentModule module, const L10nStrings& l10n)
{
    return {moduleName(module, l10n), uiText(l10n.backToModules)};
}

ModuleHeader::ModuleHeader(AppViewModel& viewModel, AgentModule module, QWidget* parent)
    : ModuleHeader(
          moduleIcon(module), texts(module, viewModel.interfaceTexts()),
          [&viewModel] {
              // The application is the receiver, not the header, so the queued call still runs if
              // the header is gone by then. For the same reason it captures just the view model,
              // which has to outlive the call.
              QMetaObject::invokeMethod(
                  QCoreApplication::instance(), [&viewModel] { viewModel.setSelectedModule(std::nullopt); },
                  Qt::QueuedConnection);
          },
          parent)
{
    followLanguage(
        this, viewModel, [this, module](const L10nStrings& l10n) { retranslate(texts(module, l10n)); });
}

void ModuleHeader::retranslate(const Texts& texts)
{
    title_->setText(texts.name);
    back_->setToolTip(texts.backToModules);
    back_->setAccessibleName(texts.backToModules);
}

void ModuleHeader::addTrailing(QWidget* control)
{
    trailing_->addWidget(control, 0, Qt::AlignVCenter);
}

// Inserts at the front, so of two reserved controls the one added later stands first: after A and
// then B the row reads B, A, followed by the ordinary controls.
void ModuleHeader::addReservedTrailing(QWidget* control)
{
    keepPlaceWhenHidden(control);
    trailing_->insertWidget(0, control, 0, Qt::AlignVCenter);
}

} // namespace vantrel
