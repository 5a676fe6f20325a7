#pragma once

#include "models/AgentModule.h"

#include <QMenu>

#include <array>

class QAction;

namespace vantrel {

class AppViewModel;
struct L10nStrings;

// The module menu of the menu bar: one item per module in module order on Ctrl+1 … Ctrl+8, then,
// after a divider, the way back to the module grid on Ctrl+0. Each item only sets the selected
// module (every time, also to the module already shown). The shortcuts work in every window of the
// application. Items carry no mark of the current module; titles follow the interface language.
class ModuleCommandMenu : public QMenu {
    Q_OBJECT
public:
    explicit ModuleCommandMenu(AppViewModel& viewModel, QWidget* parent = nullptr);

    QAction* moduleAction(AgentModule module) const { return moduleActions_[static_cast<std::size_t>(module)]; }
    QAction* backAction() const { return back_; }

    // A text shown as is in a menu: ampersands stay ampersands instead of marking a mnemonic.
    static QString menuText(const QString& text);

private:
    void retranslate(const L10nStrings& texts);

    std::array<QAction*, allAgentModules.size()> moduleActions_{};
    QAction* back_;
};

} // namespace vantrel
