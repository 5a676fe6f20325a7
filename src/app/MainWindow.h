#pragma once

#include <QMainWindow>

class QMenu;

#include <functional>

namespace vantrel {

class AppViewModel;
struct L10nStrings;
class ModuleCommandMenu;
class RootView;

// The main window: the root view under a menu bar with the module menu and the view menu, titled after
// the selected module. Its content opens at 1240 × 800 and cannot be made smaller than 960 × 640. Ctrl+,
// opens the settings and Ctrl+Q quits, from whichever window of the application is in front; the view
// menu's one entry hides and shows the sidebar (F9, as on the Linux desktops); F10 opens the first
// menu on its first item, Alt alone takes the keyboard to the menu bar, and one Esc in a menu closes it
// and gives the keyboard back to where it was. The mouse's back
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
    QMenu* viewMenu() const { return viewMenu_; }
    QAction* sidebarAction() const { return sidebarToggle_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Esc in a menu of the menu bar: true when it closed the menu.
    bool closesMenu(QObject* watched, QEvent* event);
    void relabelSidebarAction(const L10nStrings& texts);

    AppViewModel& viewModel_;
    RootView* root_;
    ModuleCommandMenu* moduleMenu_;
    QMenu* viewMenu_;
    QAction* sidebarToggle_;
    QAction* settings_;
};

} // namespace vantrel
