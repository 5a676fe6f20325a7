#include "SettingsFixture.h"

#include <fstream>

namespace vantrel::testing {

KeyVault MemoryKeyVault::vault()
{
    return {
        .read = [this] { return key && !key->empty() ? key : std::nullopt; },
        .store =
            [this](const std::string& value) {
                ++stores;
                if (storeStatus == 0)
                    key = value;
                return storeStatus;
            },
        .remove =
            [this] {
                ++removals;
                if (removeStatus == 0)
                    key.reset();
                return removeStatus;
            },
    };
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
    if (!view_)
        view_ = std::make_unique<SettingsView>(viewModel(), keys->vault());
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
    return file ? nlohmann::json::parse(file, nullptr, false) : nlohmann::json();
}

void SettingsHarness::setLanguage(AppLanguage language)
{
    AppSettings settings = viewModel().settings();
    settings.language = language;
    viewModel().setSettings(settings);
}

} // namespace vantrel::testing
