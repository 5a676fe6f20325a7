#pragma once

#include "settings/ConnectionTest.h"
#include "settings/KeyVault.h"

#include <QWidget>

#include <optional>
#include <string>

class QLineEdit;

namespace vantrel {

class AppViewModel;
class FormSection;
class SmallButton;
class ThemedLabel;

// A change of the stored key that the keychain did not make.
enum class KeyFailure { store, removal };

// What the data tab shows beyond the application model; it outlives every refresh of the tab.
struct DataSettingsState {
    std::string keyDraft;       // the unsaved text of the key field
    bool usingBuiltIn = true;   // no key of the user's own can be read from the keychain
    std::optional<KeyFailure> keyFailure; // of the last save or removal; none once one succeeds
    std::optional<std::string> testResult;
    bool isTesting = false;
};

// The data tab: the user's own market-data API key (saved to or removed from the keychain; the key
// in force is named as read back from the keychain after each change, never shown, and a change the
// keychain refused is told), the connection test, and the research cache's size with the
// button that empties it (a clearing that failed is told with its reason). Every action takes effect at once; everything runs on the main thread
// except the test's request.
class DataSettingsView : public QWidget {
    Q_OBJECT
public:
    DataSettingsView(AppViewModel& viewModel, KeyVault vault, QWidget* parent = nullptr);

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

private:
    void refresh();
    void refreshCacheSize();
    void saveKey();
    void restoreBuiltInKey();
    void testConnection();
    void finishTest(const ConnectionTest::Outcome& outcome);
    bool hasStoredKey() const;

    AppViewModel& viewModel_;
    KeyVault vault_;
    DataSettingsState state_;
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
