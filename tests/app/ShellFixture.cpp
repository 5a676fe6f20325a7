/*
 * Builds the application over the fixture's temporary folder and fakes, and lets tests prepare and
 * inspect its settings file. start() must come before app(), viewModel(), window() and the helpers
 * that use them, since app_ is null until then. The settings file helpers need no application, so
 * they can run first.
 */
#include "ShellFixture.h"

#include "support-qt/QtTestHelpers.h"

#include <QApplication>
#include <QTest>

#include <fstream>

namespace vantrel::testing {

void ShellTest::TearDown()
{
    app_.reset();
    // Screens handed to deleteLater go now, before the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

VantrelApp& ShellTest::start()
{
    // The new application is built before the assignment releases the old one, so on a second
    // start() both exist for a moment.
    app_ = std::make_unique<VantrelApp>(std::make_unique<AppViewModel>(SettingsStore(folder), provider, executor));
    return *app_;
}

void ShellTest::showWindow()
{
    window().show();
    window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
}

void ShellTest::setLanguage(AppLanguage language)
{
    AppSettings settings = viewModel().settings();
    settings.language = language;
    viewModel().setSettings(settings);
}

void ShellTest::writeSettings(const nlohmann::json& settings) const
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "settings.json") << settings.dump();
}

std::optional<nlohmann::json> ShellTest::savedSettings() const
{
    std::ifstream stream(folder / "settings.json");
    if (!stream)
        return std::nullopt;
    // Malformed JSON throws here, which fails the test instead of reading as no file.
    return nlohmann::json::parse(stream);
}

void ShellTest::forgetSettings() const
{
    std::filesystem::remove(folder / "settings.json");
}

std::optional<std::string> ShellTest::savedLastModule() const
{
    const auto saved = savedSettings();
    if (!saved || !saved->contains("lastModule"))
        return std::nullopt;
    return saved->at("lastModule").get<std::string>();
}

} // namespace vantrel::testing
