#pragma once

#include <QMainWindow>

#include <functional>

namespace vantrel {

class AppViewModel;
class ModuleCommandMenu;
class RootView;

// The main window: the root view under a menu bar with the module menu, titled after the selected
// module. Its content opens at 1240 × 800 and cannot be made smaller than 960 × 640. Ctrl+, opens the
// settings and Ctrl+Q quits, from whichever window of the application is in front. The mouse's back
// button, anywhere in the window, returns to the module grid.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultContentSize{1240, 800};
    static constexpr QSize minimumContentSize{960, 640};

    MainWindow(AppViewModel& viewModel, std::function<void()> openSettings, QWidget* parent = nullptr);

    RootView* root() const { return root_; }
    ModuleCommandMenu* moduleMenu() const { return moduleMenu_; }
    QAction* settingsAction() const { return settings_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppViewModel& viewModel_;
    RootView* root_;
    ModuleCommandMenu* moduleMenu_;
    QAction* settings_;
};

} // namespace vantrel
