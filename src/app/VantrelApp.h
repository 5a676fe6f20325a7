#pragma once

#include <QObject>

#include <memory>

namespace vantrel {

class AppViewModel;
class MainWindow;
class SettingsWindow;

// The application: the one application model, kept for the whole process, the main window over it,
// and the settings window, built the first time it is opened and then kept.
class VantrelApp : public QObject {
    Q_OBJECT
public:
    explicit VantrelApp(std::unique_ptr<AppViewModel> viewModel, QObject* parent = nullptr);
    ~VantrelApp() override;

    AppViewModel& viewModel() const { return *viewModel_; }
    MainWindow& mainWindow() const { return *mainWindow_; }
    // Null until the settings window is first opened.
    SettingsWindow* settingsWindow() const { return settingsWindow_.get(); }

    // Shows the settings window in front, building it the first time.
    void openSettings();

    // Shows the main window in front of the others, restored when it was minimised.
    void bringForward();

private:
    // Declared so that the windows, which observe the model, go before it.
    std::unique_ptr<AppViewModel> viewModel_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
};

} // namespace vantrel
