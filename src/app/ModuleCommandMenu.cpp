#include "app/ModuleCommandMenu.h"

#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/ModuleTable.h"
#include "ui/UiText.h"

#include <QAction>

namespace vantrel {
namespace {

QAction* addCommand(QMenu& menu, const QKeySequence& shortcut, std::function<void()> action)
{
    auto* command = menu.addAction(QString());
    command->setShortcut(shortcut);
    command->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(command, &QAction::triggered, &menu, std::move(action));
    return command;
}

} // namespace

ModuleCommandMenu::ModuleCommandMenu(AppViewModel& viewModel, QWidget* parent) : QMenu(parent)
{
    // Ctrl+1 … Ctrl+9 can name at most nine modules.
    static_assert(allAgentModules.size() <= 9);
    for (std::size_t position = 0; position < allAgentModules.size(); ++position) {
        const AgentModule module = allAgentModules[position];
        const QKeySequence shortcut(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(position)));
        moduleActions_[position] = addCommand(*this, shortcut, [&viewModel, module] { viewModel.setSelectedModule(module); });
    }
    addSeparator();
    back_ = addCommand(*this, QKeySequence(Qt::CTRL | Qt::Key_0), [&viewModel] { viewModel.setSelectedModule(std::nullopt); });
    followLanguage(this, viewModel, [this](const L10nStrings& texts) { retranslate(texts); });
}

QString ModuleCommandMenu::menuText(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void ModuleCommandMenu::retranslate(const L10nStrings& texts)
{
    setTitle(menuText(uiText(texts.modulesHeader)));
    for (const AgentModule module : allAgentModules)
        moduleAction(module)->setText(menuText(moduleName(module, texts)));
    back_->setText(menuText(uiText(texts.backToModules)));
}

} // namespace vantrel
