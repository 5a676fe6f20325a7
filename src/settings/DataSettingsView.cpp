#include "settings/DataSettingsView.h"

#include "data/ByteCountFormat.h"
#include "data/KeychainStore.h"
#include "data/UnicodeText.h"
#include "models/AppViewModel.h"
#include "models/L10nStrings.h"
#include "models/MarketTrendModel.h"
#include "settings/FormSection.h"
#include "ui/ModelLink.h"
#include "ui/SmallButton.h"
#include "ui/ThemedLabel.h"
#include "ui/UiText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace vantrel {

namespace {

bool startsWithCheckMark(const std::string& text)
{
    return text.starts_with("✓");
}

} // namespace

DataSettingsView::DataSettingsView(AppViewModel& viewModel, KeyVault vault, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      vault_(std::move(vault)),
      keySection_(new FormSection),
      keyField_(new QLineEdit),
      save_(new SmallButton),
      keyStatus_(new ThemedLabel(TextStyle::caption, ThemeColor::muted)),
      restore_(new SmallButton),
      test_(new SmallButton),
      keyFailure_(new ThemedLabel(TextStyle::caption, ThemeColor::danger)),
      testResult_(new ThemedLabel(TextStyle::caption, ThemeColor::danger)),
      cacheSize_(new ThemedLabel(TextStyle::body, ThemeColor::text)),
      clearCache_(new SmallButton),
      note_(new ThemedLabel(TextStyle::caption, ThemeColor::muted))
{
    state_.usingBuiltIn = !hasStoredKey();

    keyField_->setEchoMode(QLineEdit::Password);
    keyField_->setClearButtonEnabled(false);
    auto* entry = new QHBoxLayout;
    entry->setSpacing(8);
    entry->addWidget(keyField_, 1);
    entry->addWidget(save_);
    keySection_->addRow(entry);

    keyStatus_->setWrapping(true);
    auto* status = new QHBoxLayout;
    status->setSpacing(10);
    status->addWidget(keyStatus_, 1);
    status->addWidget(restore_);
    status->addWidget(test_);
    keySection_->addRow(status);

    keyFailure_->setWrapping(true);
    keySection_->addRow(keyFailure_);
    testResult_->setWrapping(true);
    keySection_->addRow(testResult_);

    auto* cacheSection = new FormSection;
    auto* cache = new QHBoxLayout;
    cache->addWidget(cacheSize_, 1);
    cache->addWidget(clearCache_);
    clearCache_->setFlat(true);
    cacheSection->addRow(cache);
    note_->setWrapping(true);
    cacheSection->addRow(note_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsForm({keySection_, cacheSection}));

    connect(keyField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        state_.keyDraft = text.toStdString();
        refresh();
    });
    connect(keyField_, &QLineEdit::returnPressed, this, &DataSettingsView::saveKey);
    connect(save_, &QPushButton::clicked, this, &DataSettingsView::saveKey);
    connect(restore_, &QPushButton::clicked, this, &DataSettingsView::restoreBuiltInKey);
    connect(test_, &QPushButton::clicked, this, &DataSettingsView::testConnection);
    connect(clearCache_, &QPushButton::clicked, this, [this] { viewModel_.marketTrend().clearCache(); });

    followModel(this, viewModel_, [this] { refresh(); });
    followModel(this, viewModel_.marketTrend(), [this] { refreshCacheSize(); });
    refresh();
}

bool DataSettingsView::hasStoredKey() const
{
    const std::optional<std::string> key = vault_.read();
    return key && !key->empty();
}

void DataSettingsView::refresh()
{
    const L10nStrings& texts = viewModel_.interfaceTexts();
    keySection_->setHeader(uiText(texts.dataKeyHeader));
    keyField_->setPlaceholderText(uiText(texts.dataKeyPlaceholder));
    if (keyField_->text().toStdString() != state_.keyDraft)
        keyField_->setText(typedText(state_.keyDraft));
    save_->setText(uiText(texts.save));
    save_->setEnabled(!UnicodeText::trimmedBlanks(state_.keyDraft).empty());

    keyStatus_->setText(uiText(state_.usingBuiltIn ? texts.dataKeyUsingBuiltIn : texts.dataKeyUsingCustom));
    restore_->setText(uiText(texts.dataKeyReset));
    restore_->setVisible(!state_.usingBuiltIn);
    test_->setText(uiText(texts.dataKeyTest));
    test_->setEnabled(!state_.isTesting);

    keyFailure_->setVisible(state_.keyFailure.has_value());
    if (state_.keyFailure)
        keyFailure_->setText(
            uiText(*state_.keyFailure == KeyFailure::store ? texts.dataKeySaveFailed : texts.dataKeyRemoveFailed));

    testResult_->setVisible(state_.testResult.has_value());
    if (state_.testResult) {
        testResult_->setText(uiText(*state_.testResult));
        testResult_->setColor(startsWithCheckMark(*state_.testResult) ? ThemeColor::success : ThemeColor::danger);
    }

    clearCache_->setText(uiText(texts.clearCache));
    note_->setText(uiText(texts.dataKeyFooter));
    refreshCacheSize();
}

void DataSettingsView::refreshCacheSize()
{
    const std::string size = ByteCountFormat::fileSize(viewModel_.marketTrend().cacheBytes());
    cacheSize_->setText(uiText(L10nStrings::fill(viewModel_.interfaceTexts().researchCacheFormat, {size})));
}

void DataSettingsView::saveKey()
{
    // Return in the field saves whatever it holds; a draft of blanks and line breaks only removes the key.
    const std::string key = UnicodeText::trimmed(state_.keyDraft);
    const bool done = key.empty() ? vault_.remove() == KeychainStore::success
                                  : vault_.store(key) == KeychainStore::success;
    state_.usingBuiltIn = !hasStoredKey(); // what the keychain gives now, whatever was asked of it
    if (done) {
        state_.keyFailure.reset();
        state_.keyDraft.clear();
        state_.testResult.reset();
    } else {
        state_.keyFailure = key.empty() ? KeyFailure::removal : KeyFailure::store; // the draft stays for another try
    }
    refresh();
}

void DataSettingsView::restoreBuiltInKey()
{
    const bool removed = vault_.remove() == KeychainStore::success;
    state_.usingBuiltIn = !hasStoredKey();
    state_.keyFailure = removed ? std::nullopt : std::optional(KeyFailure::removal);
    refresh();
}

void DataSettingsView::testConnection()
{
    state_.isTesting = true;
    state_.testResult.reset();
    refresh();
    ConnectionTest::start(viewModel_.data(), viewModel_.mainExecutor(),
                          [view = QPointer<DataSettingsView>(this)](const ConnectionTest::Outcome& outcome) {
                              if (view)
                                  view->finishTest(outcome);
                          });
}

void DataSettingsView::finishTest(const ConnectionTest::Outcome& outcome)
{
    // The language in force when the answer arrives.
    state_.testResult = ConnectionTest::resultText(outcome, viewModel_.interfaceTexts());
    state_.isTesting = false;
    refresh();
}

} // namespace vantrel
