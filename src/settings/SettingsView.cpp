/*
 * Assembles the general and data tabs and registers a factory that makes the whole view for an
 * application model. One method, relabel, writes all the captions; it runs at construction, on a
 * change of tab and when followModel calls it.
 */
#include "settings/SettingsView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/L10nStrings.h"
#include "settings/DataSettingsView.h"
#include "settings/GeneralSettingsView.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/style/Glyphs.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

constexpr int tabIconSize = 16;

// The object registers the factory while the program's statics are initialised. The factory passes
// only the model, so its view uses the default keychain vault and has no parent.
const SettingsViewRegistration registration([](AppViewModel& app) { return new SettingsView(app); });

} // namespace

SettingsView::SettingsView(AppViewModel& viewModel, KeyVault vault, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), tabs_(new QTabWidget), general_(new GeneralSettingsView(viewModel)),
      data_(new DataSettingsView(viewModel, std::move(vault)))
{
    setAutoFillBackground(true);
    tabs_->setDocumentMode(true);
    // The tabs are added in the order relabel counts on: 0 is general, 1 is data.
    tabs_->addTab(general_, QString());
    tabs_->addTab(data_, QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(tabs_);
    // The tab widget passes the focus to its tab bar; a screen reader names both after the current tab.
    connect(tabs_, &QTabWidget::currentChanged, this, &SettingsView::relabel);
    followModel(this, viewModel_, [this] { relabel(); });
    relabel();
}

void SettingsView::relabel()
{
    const L10nStrings& texts = viewModel_.interfaceTexts();
    tabs_->setTabText(0, uiText(texts.settingsGeneral));
    tabs_->setTabIcon(0, Glyphs::icon(QStringLiteral("gearshape"), ThemeColor::text, tabIconSize));
    tabs_->setTabText(1, uiText(texts.settingsData));
    tabs_->setTabIcon(1, Glyphs::icon(QStringLiteral("cylinder.split.1x2"), ThemeColor::text, tabIconSize));
    // This reads the current tab's caption back, so it has to come after both captions are set.
    tabs_->setAccessibleName(tabs_->tabText(tabs_->currentIndex()));
}

} // namespace vantrel
