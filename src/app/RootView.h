#pragma once

#include <QWidget>

#include <functional>

class QSplitter;

namespace vantrel {

class AppViewModel;
class ModulesView;
class SidebarView;

// The whole content of the main window: the sidebar beside the module area in a split view. The
// sidebar opens 250 wide and can be dragged between 200 and 340, never shut: it is hidden and shown
// again as a whole (the window's menu entry); the module area takes the rest. Neither width nor
// visibility is kept. Tab and Shift+Tab walk its controls in reading order: the sidebar's, then the
// module area's.
class RootView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarMinimumWidth = 200;
    static constexpr int sidebarIdealWidth = 250;
    static constexpr int sidebarMaximumWidth = 340;

    RootView(AppViewModel& viewModel, std::function<void()> openSettings, QWidget* parent = nullptr);

    // The window title: the selected module's name in the interface language, else the app's name.
    static QString title(const AppViewModel& viewModel);

    SidebarView* sidebar() const { return sidebar_; }
    ModulesView* modules() const { return modules_; }
    QSplitter* splitter() const { return splitter_; }

    bool isSidebarShown() const;
    void setSidebarShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QSplitter* splitter_;
    SidebarView* sidebar_;
    ModulesView* modules_;
};

} // namespace vantrel
