/*
 * Builds the window's menus, shortcuts and title around the root view, and handles two inputs
 * before the widgets they are sent to. The selected module lives in the view model: the back
 * button clears it there, and the title is set again when the model changes. The event filter sits
 * on the application and sees the events of other windows too, so its tests narrow them down to
 * this window and its menu bar.
 */
#include "app/MainWindow.h"

#include "app/ModuleCommandMenu.h"
#include "app/ModulesView.h"
#include "app/RootView.h"
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace vantrel {
namespace {

QAction* addApplicationCommand(QWidget& window, const QKeySequence& shortcut, std::function<void()> action)
{
    auto* command = new QAction(&window);
    command->setShortcut(shortcut);
    command->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(command, &QAction::triggered, &window, std::move(action));
    // The shortcut works only once the action belongs to a widget; being the action's parent is
    // not enough.
    window.addAction(command);
    return command;
}

} // namespace

MainWindow::MainWindow(AppViewModel& viewModel, std::function<void()> openSettings, QWidget* parent)
    : QMainWindow(parent), viewModel_(viewModel), root_(new RootView(viewModel, openSettings, this)),
      moduleMenu_(new ModuleCommandMenu(viewModel, this)), viewMenu_(new QMenu(this)),
      sidebarToggle_(viewMenu_->addAction(QString()))
{
    root_->setMinimumSize(minimumContentSize);
    setCentralWidget(root_);
    menuBar()->addMenu(moduleMenu_);
    connect(moduleMenu_, &ModuleCommandMenu::chosen, this, [this] { root_->modules()->focusShownPage(); });
    menuBar()->addMenu(viewMenu_);
    sidebarToggle_->setShortcut(QKeySequence(Qt::Key_F9));
    connect(sidebarToggle_, &QAction::triggered, this, [this] {
        root_->setSidebarShown(!root_->isSidebarShown());
        // After the flip, since the label is chosen from the sidebar's new state.
        relabelSidebarAction(viewModel_.interfaceTexts());
    });
    followLanguage(this, viewModel, [this](const L10nStrings& texts) {
        // V has to differ from the module menu's M, as both are mnemonics on the same bar.
        viewMenu_->setTitle(ModuleCommandMenu::menuText(uiText(texts.viewMenu), 'V'));
        relabelSidebarAction(texts);
    });

    // F10 opens the first menu on its first item, as on the Linux desktops.
    auto* openMenus = new QAction(this);
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    connect(openMenus, &QAction::triggered, this, [this] {
        menuBar()->setActiveAction(moduleMenu_->menuAction());
        moduleMenu_->setActiveAction(moduleMenu_->actions().constFirst());
    });
    addAction(openMenus);

    // The last use of openSettings, which is moved from here; the root view was given it before,
    // in the initialiser list.
    settings_ = addApplicationCommand(*this, QKeySequence(Qt::CTRL | Qt::Key_Comma), std::move(openSettings));
    addApplicationCommand(*this, QKeySequence(Qt::CTRL | Qt::Key_Q), [] { QApplication::closeAllWindows(); });

    resize(defaultContentSize + QSize(0, menuBar()->sizeHint().height()));
    const auto retitle = [this, &viewModel] { setWindowTitle(RootView::title(viewModel)); };
    retitle();
    followModel(this, viewModel, retitle);
    // Seen before the widget under the pointer, which may take every button's press for itself.
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (closesMenu(watched, event))
        return true;
    // The second press of a quick pair arrives as a double click, so without that type every other
    // fast press would be missed.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        viewModel_.setSelectedModule(std::nullopt);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::closesMenu(QObject* watched, QEvent* event)
{
    // Esc in a menu of the bar closes it and leaves the bar too, giving the keyboard back at once:
    // the toolkit's own Esc leaves the bar lit and waiting for a second one.
    auto* menu = qobject_cast<QMenu*>(watched);
    // Only menus that hang directly on this bar match; a submenu or a context menu keeps the
    // toolkit's own Esc.
    if (event->type() != QEvent::KeyPress || !menu || !menuBar()->actions().contains(menu->menuAction()))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    menu->hide();
    // This Esc passes through the event filter as well, but the menu bar is not a QMenu, so
    // closesMenu lets it through. sendEvent returns after delivery, so the event can live on the
    // stack.
    QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(menuBar(), &leave);
    return true;
}

void MainWindow::relabelSidebarAction(const L10nStrings& texts)
{
    sidebarToggle_->setText(
        ModuleCommandMenu::menuText(uiText(root_->isSidebarShown() ? texts.hideSidebar : texts.showSidebar), 'S'));
}

} // namespace vantrel
