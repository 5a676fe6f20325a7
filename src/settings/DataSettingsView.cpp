/*
 * Lets the user store, remove and test a data key and clear the research cache. Handlers change
 * `state_` and call `refresh()`, which redraws the controls from it. Vault calls answer through
 * `onMain`, which brings the answer to the main thread and drops it once the view is gone. Each
 * key change ends in a new read of the vault, so the status on show comes from what is stored and
 * not from what was asked. Reads are numbered, and only the newest may report.
 */
#include "settings/DataSettingsView.h"

#include "data/ByteCountFormat.h"
#include "data/KeychainStore.h"
#include "data/UnicodeText.h"
#include "models/AppViewModel.h"
#include "models/L10nStrings.h"
#include "models/MarketTrendModel.h"
#include "settings/FormSection.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/controls/SmallButton.h"
#include "ui/input/BusyControls.h"
#include "ui/text/ThemedLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Success is read off the result line itself: `resultText` puts this mark before a day count above
// zero, so the two must keep the same character.
bool startsWithCheckMark(const std::string& text)
{
    return text.starts_with("✓");
}

} // namespace

DataSettingsView::DataSettingsView(AppViewModel& viewModel, KeyVault vault, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), vault_(std::move(vault)), keySection_(new FormSection),
      keyField_(new QLineEdit), save_(new SmallButton),
      keyStatus_(new ThemedLabel(TextStyle::caption, ThemeColor::muted)), restore_(new SmallButton),
      test_(new SmallButton), keyFailure_(new ThemedLabel(TextStyle::caption, ThemeColor::danger)),
      testResult_(new ThemedLabel(TextStyle::caption, ThemeColor::danger)),
      cacheSize_(new ThemedLabel(TextStyle::body, ThemeColor::text)), clearCache_(new SmallButton),
      clearFailure_(new ThemedLabel(TextStyle::caption, ThemeColor::danger)),
      note_(new ThemedLabel(TextStyle::caption, ThemeColor::muted))
{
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
    keySection_->addReservedRow(testResult_);

    auto* cacheSection = new FormSection;
    auto* cache = new QHBoxLayout;
    cache->addWidget(cacheSize_, 1);
    cache->addWidget(clearCache_);
    cacheSection->addRow(cache);
    clearFailure_->setWrapping(true);
    cacheSection->addRow(clearFailure_);
    note_->setWrapping(true);
    cacheSection->addRow(note_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsForm({keySection_, cacheSection}));

    // `textEdited` fires for the user's typing but not for `setText`, so `refresh()` can write the
    // field without coming back here.
    connect(keyField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        state_.keyDraft = text.toStdString();
        refresh();
    });
    connect(keyField_, &QLineEdit::returnPressed, this, &DataSettingsView::saveKey);
    connect(save_, &QPushButton::clicked, this, &DataSettingsView::saveKey);
    connect(restore_, &QPushButton::clicked, this, &DataSettingsView::restoreBuiltInKey);
    connect(test_, &QPushButton::clicked, this, &DataSettingsView::testConnection);
    connect(clearCache_, &QPushButton::clicked, this, &DataSettingsView::askToClearCache);

    followModel(
        this, viewModel_, [this] { refresh(); });
    // A change in the market trend redraws the cache rows alone and leaves the key section as it
    // is.
    followModel(this, viewModel_.marketTrend(), [this] { refreshCacheSize(); });
    readKeyStatus();
}

DataSettingsView::~DataSettingsView()
{
    // The test's callback holds a plain `this`. The stop is requested on the main thread, where
    // the callback would run, so an outcome already posted finds the stop and doesn't reach the
    // destroyed view.
    testStop_.request_stop();
}

// The returned callback only posts, so it may be called from another thread. Whether the view
// still lives is checked inside the posted task, on the thread that destroys it, so the view can't
// vanish between the check and `apply`. The weak pointer doesn't prolong the view's life.
template <class Value>
std::function<void(Value)> DataSettingsView::onMain(std::function<void(Value)> apply) const
{
    return [main = viewModel_.mainExecutor(), alive = std::weak_ptr<int>(lifetime_),
            apply = std::move(apply)](Value value) {
        main->post([alive, apply, value = std::move(value)] {
            if (!alive.expired())
                apply(value);
        });
    };
}

void DataSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // What is stored may have changed meanwhile (the keyring locked or unlocked, another program).
    if (!state_.keyReading && !state_.keyChanging)
        readKeyStatus();
}

void DataSettingsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!window()->isVisible())
        stopTest(); // the window closes; another tab shown lets the test run on
}

void DataSettingsView::readKeyStatus()
{
    // With reads 4 and 5 both under way, `keyReads_` is 5: the answer to 4 is ignored even if it
    // comes last, and `keyReading` stays set until 5 answers.
    const int read = ++keyReads_;
    state_.keyReading = true;
    refresh();
    vault_.read(onMain<StoredKey>([this, read](StoredKey stored) {
        if (read == keyReads_)
            showKeyStatus(stored);
    }));
}

void DataSettingsView::showKeyStatus(StoredKey stored)
{
    // Whatever is neither present nor none counts as unreadable, which keeps the restore button on
    // offer.
    const KeyStatus status = stored == StoredKey::present ? KeyStatus::custom
        : stored == StoredKey::none                       ? KeyStatus::builtIn
                                                          : KeyStatus::unreadable;
    // A test result belongs to the key it was made with.
    if (state_.keyStatus && *state_.keyStatus != status)
        state_.testResult.reset();
    state_.keyStatus = status;
    state_.keyReading = false;
    refresh();
}

void DataSettingsView::refresh()
{
    const L10nStrings& texts = viewModel_.interfaceTexts();
    keySection_->setHeader(uiText(texts.dataKeyHeader));
    keyField_->setAccessibleName(uiText(texts.dataKeyHeader));
    keyField_->setPlaceholderText(uiText(texts.dataKeyPlaceholder));
    // Written only when it differs, since `setText` moves the cursor to the end and would disturb
    // typing in the middle. A draft cleared after a save reaches the field this way.
    if (keyField_->text().toStdString() != state_.keyDraft)
        keyField_->setText(typedText(state_.keyDraft));
    // Locked while a change runs, because its success clears the draft and would take newer typing
    // with it.
    keyField_->setReadOnly(state_.keyChanging);
    save_->setText(uiText(texts.save));
    save_->setEnabled(!UnicodeText::trimmedBlanks(state_.keyDraft).empty() && !state_.keyReading &&
                      !state_.keyChanging);
    refreshKeyStatus(texts);
    test_->setText(uiText(texts.dataKeyTest));
    setEnabledKeepingFocus(*test_, !state_.isTesting);

    keyFailure_->setVisible(state_.keyFailure.has_value());
    if (state_.keyFailure)
        keyFailure_->setText(
            uiText(*state_.keyFailure == KeyFailure::store ? texts.dataKeySaveFailed : texts.dataKeyRemoveFailed));

    testResult_->setVisible(state_.testResult.has_value() || state_.isTesting);
    // A running test goes before a stored result, so the line shows progress in the muted colour
    // until the outcome is in.
    if (state_.isTesting) {
        testResult_->setText(uiText(texts.dataKeyTesting));
        testResult_->setColor(ThemeColor::muted);
    } else if (state_.testResult) {
        const std::string result = ConnectionTest::resultText(*state_.testResult, texts);
        testResult_->setText(uiText(result));
        testResult_->setColor(startsWithCheckMark(result) ? ThemeColor::success : ThemeColor::danger);
    }

    clearCache_->setText(uiText(texts.clearCache));
    note_->setText(uiText(texts.dataKeyFooter));
    refreshCacheSize();
}

void DataSettingsView::refreshKeyStatus(const L10nStrings& texts)
{
    const bool waiting = state_.keyReading || state_.keyChanging;
    // The last known status stays in `state_` while waiting: `showKeyStatus` compares the new one
    // with it, and the restore button keeps its place, merely disabled.
    if (waiting || !state_.keyStatus) {
        keyStatus_->setText(uiText(texts.dataKeyChecking));
    } else {
        switch (*state_.keyStatus) {
        case KeyStatus::builtIn:
            keyStatus_->setText(uiText(texts.dataKeyUsingBuiltIn));
            break;
        case KeyStatus::custom:
            keyStatus_->setText(uiText(texts.dataKeyUsingCustom));
            break;
        case KeyStatus::unreadable:
            keyStatus_->setText(uiText(texts.dataKeyUnreadable));
            break;
        }
    }
    // Offered while a key may be stored, so that a removal the keychain refused can be tried again.
    restore_->setText(uiText(texts.dataKeyReset));
    restore_->setVisible(state_.keyStatus && *state_.keyStatus != KeyStatus::builtIn);
    restore_->setEnabled(!waiting);
}

void DataSettingsView::refreshCacheSize()
{
    const std::string size = ByteCountFormat::fileSize(viewModel_.marketTrend().cacheBytes());
    cacheSize_->setText(uiText(L10nStrings::fill(viewModel_.interfaceTexts().researchCacheFormat, {size})));
    // The model keeps the failure of a clearing, so the row appears and goes with the model's
    // value and needs no state here.
    const auto& failure = viewModel_.marketTrend().cacheClearError();
    clearFailure_->setVisible(failure.has_value());
    if (failure)
        clearFailure_->setText(uiText(*failure));
}

void DataSettingsView::askToClearCache()
{
    const L10nStrings& texts = viewModel_.interfaceTexts();
    const MarketTrendModel& trend = viewModel_.marketTrend();
    const std::string size = ByteCountFormat::fileSize(trend.cacheBytes());
    const std::size_t days = trend.cachedBreadthDays();
    // The history question is asked only when days would be lost: with 12 cached days it names the
    // size and 12, with 0 it names the size alone.
    const std::string question = days > 0 ? L10nStrings::fill(texts.clearCacheHistoryQuestionFormat, {size, days})
                                          : L10nStrings::fill(texts.clearCacheQuestionFormat, {size});
    // Window-modal and answered through a signal: no event loop of its own runs inside the click.
    auto* box =
        new QMessageBox(QMessageBox::Warning, uiText(texts.clearCache), uiText(question), QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* clear = box->addButton(uiText(texts.clearCacheConfirm), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(uiText(texts.cancel), QMessageBox::RejectRole);
    // Return and Escape both land on cancel, so clearing takes a deliberate choice of the other
    // button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The box owns both buttons and deletes itself on closing, so `clear` is only compared here,
    // while the box still exists.
    connect(box, &QMessageBox::buttonClicked, this, [this, clear](QAbstractButton* pressed) {
        if (pressed == clear)
            viewModel_.clearResearchCache();
    });
    box->open();
}

void DataSettingsView::saveKey()
{
    // Return in the field comes here even while the save button is disabled, so the button's
    // conditions on reading and changing have to be checked again.
    if (state_.keyReading || state_.keyChanging)
        return;
    // Return in the field saves whatever it holds; a draft of blanks and line breaks only removes the key.
    const std::string key = UnicodeText::trimmed(state_.keyDraft);
    if (key.empty())
        changeKey(KeyFailure::removal, true, vault_.remove);
    else
        changeKey(KeyFailure::store, true, [this, key](auto done) { vault_.store(key, std::move(done)); });
}

void DataSettingsView::restoreBuiltInKey()
{
    // The draft is kept, as the user may still want to save it. A test result goes once the next
    // read finds the status changed, say from custom to built-in.
    if (!state_.keyReading && !state_.keyChanging)
        changeKey(KeyFailure::removal, false, vault_.remove);
}

// Shared course of storing and removing: `change` gets a callback to call with the keychain's
// status, `failure` picks the message if that isn't success, and `clearsDraft` tells whether the
// draft was what got applied. Callers make sure that no read or change is under way.
void DataSettingsView::changeKey(KeyFailure failure, bool clearsDraft,
                                 const std::function<void(std::function<void(std::int32_t)>)>& change)
{
    state_.keyChanging = true;
    ++keyReads_; // an answer still awaited tells of the key before this change
    state_.keyReading = false;
    refresh();
    change(onMain<std::int32_t>([this, failure, clearsDraft](std::int32_t status) {
        state_.keyChanging = false;
        if (status == KeychainStore::success) {
            state_.keyFailure.reset();
            if (clearsDraft) {
                state_.keyDraft.clear();
                // Dropped here because replacing one custom key with another leaves the status at
                // custom, and `showKeyStatus` would then keep the old key's result.
                state_.testResult.reset();
            }
        } else {
            state_.keyFailure = failure; // the draft stays for another try
            state_.testResult.reset();
        }
        // This also redraws, so the fields set above need no `refresh()` of their own.
        readKeyStatus(); // what the keychain holds now, whatever was asked of it
    }));
}

void DataSettingsView::testConnection()
{
    if (state_.isTesting)
        return;
    state_.isTesting = true;
    state_.testResult.reset();
    refresh();
    // Each test brings a fresh stop source, so a stop requested for an earlier one doesn't touch
    // this one.
    testStop_ = ConnectionTest::start(viewModel_.data(), viewModel_.mainExecutor(),
                                      [this](const ConnectionTest::Outcome& outcome) { finishTest(outcome); });
}

void DataSettingsView::stopTest()
{
    if (!state_.isTesting)
        return;
    testStop_.request_stop();
    // A stopped test never calls `finishTest`, so the flag has to be cleared here, or the test
    // button would stay disabled.
    state_.isTesting = false;
    refresh();
}

void DataSettingsView::finishTest(const ConnectionTest::Outcome& outcome)
{
    state_.testResult = outcome;
    // A finished test also takes away the message of an earlier failed save or removal, leaving
    // its own result as the latest news.
    state_.keyFailure.reset();
    state_.isTesting = false;
    refresh();
}

} // namespace vantrel
