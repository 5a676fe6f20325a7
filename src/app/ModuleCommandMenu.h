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
// application. Items carry no mark of the current module; titles follow the interface language, each
// with a mnemonic of its own.
class ModuleCommandMenu : public QMenu {
    Q_OBJECT
public:
    explicit ModuleCommandMenu(AppViewModel& viewModel, QWidget* parent = nullptr);

    QAction* moduleAction(AgentModule module) const { return moduleActions_[static_cast<std::size_t>(module)]; }
    QAction* backAction() const { return back_; }

    // A text shown in a menu with `mnemonic` (a Latin capital) as its mnemonic: marked on the first
    // word that begins with that letter, or else written "(&M)" after the text, as Chinese desktop
    // applications write it. The text's own ampersands are shown as they are.
    static QString menuText(const QString& text, char mnemonic);

signals:
    // An item was chosen and the module it names (or the grid) set.
    void chosen();

private:
    void retranslate(const L10nStrings& texts);

    std::array<QAction*, allAgentModules.size()> moduleActions_{};
    QAction* back_;
};

} // namespace vantrel
