/*
 * Shows the language and module defaults as controls and writes each pick straight to the
 * application model. The constructor builds the controls without the captions that depend on the
 * language; refresh fills those in and selects what the model's settings hold, at the start and
 * whenever followModel calls it. A radio button is tied to its language by its position in
 * languageRows, while a picker's item carries its setting as item data, apart from the caption.
 */
#include "settings/GeneralSettingsView.h"

#include "models/AppViewModel.h"
#include "models/L10nStrings.h"
#include "settings/FormSection.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/input/WheelPassThrough.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/style/Theme.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace vantrel {

namespace {

// The language rows name each language in its own script, whatever the interface language is.
constexpr std::array<std::pair<AppLanguage, const char*>, 2> languageRows = {{
    {AppLanguage::zh, "简体中文"},
    {AppLanguage::en, "English"},
}};

// These values become the item data of the sector picker. Their order has to match the captions
// that refresh gives to items 0 and 1, or a pick would write the other scope.
constexpr std::array<const char*, 2> sectorScopeTags = {"industry", "cn_concept"};

QHBoxLayout* pickerRow(ThemedLabel* title, QComboBox* picker)
{
    auto* row = new QHBoxLayout;
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(picker);
    return row;
}

// Fusion rings a radio button in its window colour darkened by half, which all but vanishes on a dark
// card; the buttons get a window colour that makes the ring come out in the theme's disabled grey.
void tintRings(const QButtonGroup& group)
{
    // Starting from the application's palette on each call keeps repeated appearance changes from
    // adding up. The factor 150 multiplies the brightness by 1.5, which darkening by the same
    // factor undoes: 120 becomes 180, then 120 again.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, Theme::color(ThemeColor::disabled).lighter(150));
    for (QAbstractButton* button : group.buttons())
        button->setPalette(palette);
}

// A value that no item carries makes findData return -1, which leaves the picker with nothing
// selected rather than with a wrong item.
void selectData(QComboBox* picker, const QVariant& value)
{
    const QSignalBlocker quiet(picker);
    picker->setCurrentIndex(picker->findData(value));
}

} // namespace

GeneralSettingsView::GeneralSettingsView(AppViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), languageTitle_(new ThemedLabel(TextStyle::body, ThemeColor::text)),
      languages_(new QButtonGroup(this)), defaults_(new FormSection),
      sectorScopeTitle_(new ThemedLabel(TextStyle::body, ThemeColor::text)), sectorScope_(new QComboBox),
      watchDaysTitle_(new ThemedLabel(TextStyle::body, ThemeColor::text)), watchDays_(new QComboBox)
{
    auto* language = new FormSection;
    auto* languageRow = new QVBoxLayout;
    languageRow->setSpacing(8);
    languageRow->addWidget(languageTitle_);
    for (std::size_t index = 0; index < languageRows.size(); ++index) {
        auto* button = new QRadioButton(QString::fromUtf8(languageRows[index].second));
        // The button's id is its index in languageRows; chooseLanguage and refresh both rely on
        // this.
        languages_->addButton(button, static_cast<int>(index));
        languageRow->addWidget(button);
    }
    language->addRow(languageRow);
    tintRings(*languages_);
    Theme::onAppearanceChanged(this, [this] { tintRings(*languages_); });
    // Toggled, not clicked: a screen reader checks a radio button without a click.
    connect(languages_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        // A switch toggles two buttons, the old one off and the new one on. Acting on the latter
        // alone gives one write for each switch, with the new language.
        if (checked)
            chooseLanguage(index);
    });

    for (QComboBox* picker : {sectorScope_, watchDays_}) {
        picker->setSizeAdjustPolicy(QComboBox::AdjustToContents); // the captions change with the language
        passWheelToPage(picker);
    }
    for (const char* tag : sectorScopeTags)
        sectorScope_->addItem(QString(), QString::fromLatin1(tag));
    // The number is stored as qlonglong, the type refresh searches for and the slot below reads
    // back.
    for (const std::int64_t days : AppSettings::watchDayOptions)
        watchDays_->addItem(QString(), QVariant::fromValue<qlonglong>(days));
    defaults_->addRow(pickerRow(sectorScopeTitle_, sectorScope_));
    defaults_->addRow(pickerRow(watchDaysTitle_, watchDays_));
    defaults_->addRow(ScreenWidgets::settingsSaveLine(viewModel_, std::nullopt));
    // QComboBox emits activated for a user's pick and not for setCurrentIndex, so the selection
    // made by refresh does not come back here as a write.
    connect(
        sectorScope_, &QComboBox::activated, this,
        [this](int index) { viewModel_.setSectorTag(sectorScope_->itemData(index).toString().toStdString()); });
    connect(watchDays_, &QComboBox::activated, this,
            [this](int index) { viewModel_.setWatchDays(watchDays_->itemData(index).toLongLong()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsForm({language, defaults_}));

    followModel(this, viewModel_, [this] { refresh(); });
    refresh();
}

// Gives null for an index that no language row has, since the group finds no button for it.
QRadioButton* GeneralSettingsView::languageButton(int index) const
{
    return qobject_cast<QRadioButton*>(languages_->button(index));
}

void GeneralSettingsView::chooseLanguage(int index)
{
    // The settings are copied whole and one field is replaced, so that writing them back keeps the
    // others.
    AppSettings settings = viewModel_.settings();
    settings.language = languageRows[static_cast<std::size_t>(index)].first;
    viewModel_.setSettings(std::move(settings));
}

void GeneralSettingsView::refresh()
{
    const AppSettings& settings = viewModel_.settings();
    const L10nStrings& texts = viewModel_.interfaceTexts();
    languageTitle_->setText(uiText(texts.languageLabel));
    for (std::size_t index = 0; index < languageRows.size(); ++index) {
        QAbstractButton* button = languages_->button(static_cast<int>(index));
        const QSignalBlocker quiet(button);
        const bool chosen = languageRows[index].first == settings.language;
        // The group is exclusive: unchecking its checked button has no effect, and it is checking
        // the chosen one that clears the other. The order of the loop therefore does not matter.
        button->setChecked(chosen);
        // One stop, on the chosen row, as a radio group is; the arrows move between the rows.
        button->setFocusPolicy(chosen ? Qt::StrongFocus : Qt::ClickFocus);
    }

    defaults_->setHeader(uiText(texts.moduleDefaultsHeader));
    sectorScopeTitle_->setText(uiText(texts.sectorScopeLabel));
    // The title is a separate label, so its text is handed to the picker as the name a screen
    // reader speaks.
    sectorScope_->setAccessibleName(sectorScopeTitle_->text());
    sectorScope_->setItemText(0, uiText(texts.sectorIndustry));
    sectorScope_->setItemText(1, uiText(texts.sectorConcept));
    selectData(sectorScope_, QString::fromStdString(settings.sectorTag));

    watchDaysTitle_->setText(uiText(texts.watchWindow));
    watchDays_->setAccessibleName(watchDaysTitle_->text());
    // Captions are made from each item's stored number, so they follow the options the constructor
    // added without a second list.
    for (int index = 0; index < watchDays_->count(); ++index)
        watchDays_->setItemText(
            index, uiText(L10nStrings::fill(texts.watchDaysFormat, {watchDays_->itemData(index).toLongLong()})));
    selectData(watchDays_, QVariant::fromValue<qlonglong>(settings.watchDays));
}

} // namespace vantrel
