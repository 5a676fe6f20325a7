#pragma once

#include "app/MainWindow.h"
#include "app/VantrelApp.h"
#include "models/AppViewModel.h"

#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace vantrel::testing {

// The application over a fresh settings folder and a fake data provider, started on demand so that
// a test can put a settings file in place first.
class ShellTest : public ::testing::Test {
protected:
    void TearDown() override;

    VantrelApp& start();
    VantrelApp& app() { return *app_; }
    AppViewModel& viewModel() { return app_->viewModel(); }
    MainWindow& window() { return app_->mainWindow(); }

    // Shows the main window and makes it the active one, as keyboard shortcuts need.
    void showWindow();

    void setLanguage(AppLanguage language);

    void writeSettings(const nlohmann::json& settings) const;
    // The file's content; none when there is no file.
    std::optional<nlohmann::json> savedSettings() const;
    // Removes the file, so that a test sees whether the next step writes it again.
    void forgetSettings() const;
    // The saved last module; none when the file has no "lastModule" (or no file exists).
    std::optional<std::string> savedLastModule() const;

    TemporaryDirectory temporary;
    std::filesystem::path folder = temporary.path() / "Vantrel";
    std::shared_ptr<FakeDataProvider> provider = std::make_shared<FakeDataProvider>();
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();

private:
    std::unique_ptr<VantrelApp> app_;
};

} // namespace vantrel::testing
