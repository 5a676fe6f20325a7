#pragma once

#include "settings/ConnectionTest.h"
#include "settings/KeyVault.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

class QLineEdit;

namespace vantrel {

class AppViewModel;
class FormSection;
class SmallButton;
class ThemedLabel;
struct L10nStrings;

// A change of the stored key that the keychain did not make.
enum class KeyFailure { store, removal };

// The key the requests send, as the keychain last told.
enum class KeyStatus {
    builtIn, // no key of the user's own is stored: the built-in key
    custom, // the user's own key
    unreadable, // the keychain is locked or cannot be reached: the built-in key for now
};

// What the data tab shows beyond the application model; it outlives every refresh of the tab.
struct DataSettingsState {
    std::string keyDraft; // the unsaved text of the key field
    std::optional<KeyStatus> keyStatus; // none until the keychain first answers
    bool keyReading = false; // a read of the keychain is awaited
    bool keyChanging = false; // a save or removal is awaited
    // Each outcome shown until a later one of any action replaces it, worded in the language in force.
    std::optional<KeyFailure> keyFailure; // of the last save or removal; none once one succeeds
    std::optional<ConnectionTest::Outcome> testResult;
    bool isTesting = false;
};

// The data tab: the user's own market-data API key (saved to or removed from the keychain; the key
// in force is named as read back from the keychain after each change and whenever the tab is shown,
// never shown itself, and a change the keychain refused is told), the connection test, and the
// research cache's size with the button that empties it once the user confirms (a clearing that
// failed is told with its reason). Every other action takes effect at once. The keychain and the
// test's request are only ever waited for off the main thread: the tab shows at once and tells what
// it is waiting for. Hiding the settings window stops a running test.
class DataSettingsView : public QWidget {
    Q_OBJECT
public:
    DataSettingsView(AppViewModel& viewModel, KeyVault vault, QWidget* parent = nullptr);
    ~DataSettingsView() override;

    const DataSettingsState& state() const { return state_; }

    QLineEdit* keyField() const { return keyField_; }
    SmallButton* saveButton() const { return save_; }
    ThemedLabel* keyStatus() const { return keyStatus_; }
    SmallButton* restoreButton() const { return restore_; }
    SmallButton* testButton() const { return test_; }
    ThemedLabel* keyFailureLine() const { return keyFailure_; }
    ThemedLabel* testResultLine() const { return testResult_; }
    ThemedLabel* cacheSize() const { return cacheSize_; }
    SmallButton* clearCacheButton() const { return clearCache_; }
    // Why the last clearing of the cache failed; hidden after one that succeeded.
    ThemedLabel* clearFailureLine() const { return clearFailure_; }
    ThemedLabel* note() const { return note_; }
    FormSection* keySection() const { return keySection_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshKeyStatus(const L10nStrings& texts);
    void refreshCacheSize();
    // Empties the research cache once the user has confirmed what goes, the breadth history above all.
    void askToClearCache();
    void readKeyStatus();
    void showKeyStatus(StoredKey stored);
    void saveKey();
    void restoreBuiltInKey();
    void changeKey(KeyFailure failure, bool clearsDraft,
                   const std::function<void(std::function<void(std::int32_t)>)>& change);
    void testConnection();
    void stopTest();
    void finishTest(const ConnectionTest::Outcome& outcome);
    // `apply` wrapped to run on the main thread while this tab lives, whichever thread calls it.
    template <class Value>
    std::function<void(Value)> onMain(std::function<void(Value)> apply) const;

    AppViewModel& viewModel_;
    KeyVault vault_;
    DataSettingsState state_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    int keyReads_ = 0; // only the answer of the latest read counts
    std::stop_source testStop_;
    FormSection* keySection_;
    QLineEdit* keyField_;
    SmallButton* save_;
    ThemedLabel* keyStatus_;
    SmallButton* restore_;
    SmallButton* test_;
    ThemedLabel* keyFailure_;
    ThemedLabel* testResult_;
    ThemedLabel* cacheSize_;
    SmallButton* clearCache_;
    ThemedLabel* clearFailure_;
    ThemedLabel* note_;
};

} // namespace vantrel
