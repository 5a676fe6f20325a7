/*
 * Supplies the settings tests with an in-memory key vault and a harness that builds the model and
 * view on demand. Vault requests become replies that run at once or wait in a queue until
 * release(). The harness reads and writes settings.json directly, so tests can prepare the file
 * before the model exists and inspect it after a save.
 */
#include "SettingsFixture.h"

#include <fstream>
#include <utility>

namespace vantrel::testing {

// The callbacks capture this, so the MemoryKeyVault has to outlive the KeyVault returned here.
KeyVault MemoryKeyVault::vault()
{
    return {
        .read =
            [this](std::function<void(StoredKey)> done) {
                // The state is looked up when the reply runs, so a held read reports the key as it
                // stands at release. Unreadable outranks a stored key, and an empty key counts as
                // none.
                answer([this, done = std::move(done)] {
                    done(unreadable                 ? StoredKey::unreadable
                             : key && !key->empty() ? StoredKey::present
                                                    : StoredKey::none);
                });
            },
        .store =
            [this](const std::string& value, std::function<void(std::int32_t)> done) {
                answer([this, value, done = std::move(done)] {
                    // Counts attempts, refused ones included; the key changes only on status 0.
                    ++stores;
                    if (storeStatus == 0)
                        key = value;
                    done(storeStatus);
                });
            },
        .remove =
            [this](std::function<void(std::int32_t)> done) {
                answer([this, done = std::move(done)] {
                    ++removals;
                    if (removeStatus == 0)
                        key.reset();
                    done(removeStatus);
                });
            },
    };
}

void MemoryKeyVault::answer(std::function<void()> reply)
{
    if (holding)
        held.push_back(std::move(reply));
    else
        reply();
}

void MemoryKeyVault::release()
{
    // Cleared first, and the queue is swapped out before the loop, so a reply that makes a new
    // request is answered at once and does not grow the vector being walked.
    holding = false;
    for (auto& reply : std::exchange(held, {}))
        reply();
}

AppViewModel& SettingsHarness::viewModel()
{
    if (!viewModel_)
        viewModel_ = std::make_unique<AppViewModel>(SettingsStore(folder), provider, executor,
                                                    AppViewModel::DataSourceNames{"api.example.test", "tv-"});
    return *viewModel_;
}

SettingsView& SettingsHarness::view()
{
    if (!view_) {
        view_ = std::make_unique<SettingsView>(viewModel(), keys->vault());
        executor->drain(); // the key status, as the vault answers it
    }
    return *view_;
}

void SettingsHarness::writeSettings(const nlohmann::json& settings) const
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "settings.json") << settings.dump();
}

nlohmann::json SettingsHarness::savedSettings() const
{
    std::ifstream file(folder / "settings.json");
    // A missing file gives a null value, and malformed text gives a discarded one instead of
    // throwing.
    return file ? nlohmann::json::parse(file, nullptr, false) : nlohmann::json();
}

void SettingsHarness::setLanguage(AppLanguage language)
{
    // Starts from a copy of the current settings so that only the language differs.
    AppSettings settings = viewModel().settings();
    settings.language = language;
    viewModel().setSettings(settings);
}

} // namespace vantrel::testing
