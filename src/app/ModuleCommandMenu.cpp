/*
 * Fills the menu with commands that set the view model's selected module and then emit chosen. The
 * constructor makes the actions without text; retranslate gives them their titles, through
 * menuText, in the current language. Actions, modules and mnemonics are matched by their position
 * in allAgentModules.
 */
#include "app/ModuleCommandMenu.h"

#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/page/ModuleTable.h"

#include <QAction>

namespace vantrel {
namespace {

// Each item's mnemonic, unique within the menu; the menu's own, unique on the menu bar.
constexpr char moduleMnemonics[] = {'L', 'D', 'H', 'R', 'W', 'I', 'C', 'F'};
// A module added without a letter stops the build; the letters must also stand in module order.
static_assert(std::size(moduleMnemonics) == allAgentModules.size());
constexpr char backMnemonic = 'B';
constexpr char menuMnemonic = 'M';

bool startsWord(const QString& text, qsizetype at)
{
    return at == 0 || !text[at - 1].isLetterOrNumber();
}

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
        // Stored by list position but looked up in moduleAction by the enum's value, so the list
        // must keep the enum's order.
        moduleActions_[position] = addCommand(*this, shortcut, [this, &viewModel, module] {
            viewModel.setSelectedModule(module);
            // Emitted after the selection is set, so a listener that moves the focus finds the new
            // module already selected.
            emit chosen();
        });
    }
    addSeparator();
    back_ = addCommand(
        *this, QKeySequence(Qt::CTRL | Qt::Key_0),
        [this, &viewModel] {
            viewModel.setSelectedModule(std::nullopt);
            emit chosen();
        });
    followLanguage(this, viewModel, [this](const L10nStrings& texts) { retranslate(texts); });
}

QString ModuleCommandMenu::menuText(const QString& text, char mnemonic)
{
    QString shown = text;
    // Before the mnemonic is marked, or its own ampersand would be doubled too.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    const QChar letter = QLatin1Char(mnemonic);
    // Goes on past matches inside a word: with L, "All Lists" skips both letters of "All" and
    // gives "All &Lists". With M, a text without a word in M, such as "Grid", falls through to
    // "Grid(&M)".
    for (qsizetype at = shown.indexOf(letter, 0, Qt::CaseInsensitive); at >= 0;
         at = shown.indexOf(letter, at + 1, Qt::CaseInsensitive))
        if (startsWord(shown, at))
            return shown.insert(at, QLatin1Char('&'));
    return shown + QStringLiteral("(&") + letter.toUpper() + QLatin1Char(')');
}

void ModuleCommandMenu::retranslate(const L10nStrings& texts)
{
    setTitle(menuText(uiText(texts.modulesHeader), menuMnemonic));
    for (std::size_t position = 0; position < allAgentModules.size(); ++position)
        moduleActions_[position]->setText(
            menuText(moduleName(allAgentModules[position], texts), moduleMnemonics[position]));
    back_->setText(menuText(uiText(texts.backToModules), backMnemonic));
}

} // namespace vantrel
