#pragma once

#include "models/AppViewModel.h"
#include "models/SettingsStore.h"
#include "settings/KeyVault.h"
#include "settings/SettingsView.h"

#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

// The keychain item of the API key, in memory: what is stored, what the next store answers, and
// whether the keychain can be read. Answers at once, or, while held, when released.
struct MemoryKeyVault {
    std::optional<std::string> key;
    std::int32_t storeStatus = 0;
    std::int32_t removeStatus = 0;
    bool unreadable = false; // locked or unreachable: reads tell nothing of `key`
    int stores = 0;
    int removals = 0;

    KeyVault vault();

    // Keeps every later answer back until release(), as a keychain that does not answer.
    void hold() { holding = true; }
    void release();

    bool holding = false;
    std::vector<std::function<void()>> held;

private:
    void answer(std::function<void()> reply);
};

// The settings view over an application model on a fresh settings folder and a fake provider; the
// model and the view are built on first use, so a test can put a settings file or a key in place.
class SettingsHarness {
public:
    AppViewModel& viewModel();
    SettingsView& view();

    void writeSettings(const nlohmann::json& settings) const;
    nlohmann::json savedSettings() const;
    void setLanguage(AppLanguage language);

    TemporaryDirectory temporary;
    std::filesystem::path folder = temporary.path() / "Vantrel";
    std::shared_ptr<FakeDataProvider> provider = std::make_shared<FakeDataProvider>();
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<MemoryKeyVault> keys = std::make_shared<MemoryKeyVault>();

private:
    std::unique_ptr<AppViewModel> viewModel_;
    std::unique_ptr<SettingsView> view_;
};

class SettingsTest : public ::testing::Test, public SettingsHarness {};

} // namespace vantrel::testing
