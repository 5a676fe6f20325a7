/*
 * Drives the application's menus the way a user does, with key events sent to the window, the menu
 * bar or an open menu, and then reads the selected module, the keyboard focus and the saved
 * settings. The ShellTest fixture supplies the running application; a test calls start() first,
 * and showWindow() as well when it needs focus, drawing or key events. One table of modules holds
 * the expected order, titles, shortcuts and letters in both languages. The last two tests need no
 * application and check only how a title gets its mnemonic marker.
 */
#include "app/ModuleCommandMenu.h"

#include "ShellFixture.h"
#include "app/SettingsWindow.h"
#include "support-qt/QtTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

namespace vantrel {
namespace {

using testing::ShellTest;

// `mnemonic` has to be an upper-case Latin letter, because altWith() casts it straight to a Qt key
// code.
struct MenuRow {
    AgentModule module;
    const char* chinese;
    const char* english;
    const char* shortcut;
    char mnemonic;
};

// Row order is menu order: the row at position n is compared with the menu's item n, and its
// shortcut is Ctrl with n + 1. The letters differ from one another and from the B of the back
// item; if two items shared one, pressing it would move between them instead of choosing.
const MenuRow menuRows[] = {
    {AgentModule::limitUpPulse, "涨停情绪市场脉冲", "Limit-Up Sentiment Pulse", "Ctrl+1", 'L'},
    {AgentModule::dragonTigerTopology, "龙虎榜资金流拓扑图", "Dragon-Tiger Flow Topology", "Ctrl+2", 'D'},
    {AgentModule::heatRadar, "市场热度与飙升雷达", "Heat & Surge Radar", "Ctrl+3", 'H'},
    {AgentModule::marketTrend, "zoveveror", "Ruzev Oduzaz Azudo Vuduzaro", "Ctrl+4", 'R'},
    {AgentModule::dragonTigerWatch, "龙虎榜机构与游资观察", "Institution & Hot-Money Watch", "Ctrl+5", 'W'},
    {AgentModule::industryMatrix, "行业强度作战矩阵", "Industry Strength Matrix", "Ctrl+6", 'I'},
    {AgentModule::cashFlowAudit, "现金流质量稽核台", "Cash-Flow Quality Audit", "Ctrl+7", 'C'},
    {AgentModule::financialHealth, "单股财务体检", "Single-Stock Financial Check-up", "Ctrl+8", 'F'},
};

// What Alt with a letter reaches in the menu: the mnemonic of the item's text.
QKeySequence mnemonicOf(const QAction* action)
{
    // Qt yields Alt with the letter after a single "&", and an empty sequence when the text marks
    // none. A doubled "&&" is a literal ampersand and is passed over.
    return QKeySequence::mnemonic(action->text());
}

QKeySequence altWith(char letter)
{
    // Qt's key codes for A to Z equal the upper-case ASCII codes, which is what makes the cast
    // work.
    return QKeySequence(Qt::ALT | static_cast<Qt::Key>(letter));
}

// The text as shown, with Chinese texts' mnemonic written after them: "盘面模块(M)".
QString shownWithMnemonic(const char* text, bool english, char mnemonic)
{
    return QString::fromUtf8(text) + (english ? QString() : QStringLiteral("(%1)").arg(QLatin1Char(mnemonic)));
}

// What a menu item reads on screen: its text with the mnemonic markers resolved.
QString shownText(const QAction* action)
{
    // No icon text is set here, so Qt derives it from the action's text by dropping the "&"
    // markers and turning "&&" into one ampersand.
    return action->iconText();
}

TEST_F(ShellTest, TheModuleMenuListsTheModulesInOrderWithTheirShortcutsInBothLanguages)
{
    start();
    const ModuleCommandMenu& menu = *window().moduleMenu();
    const QList<QAction*> menus = window().menuBar()->actions();
    ASSERT_EQ(menus.size(), 2) << "the module menu, then the view menu";
    EXPECT_EQ(menus[0], menu.menuAction());
    EXPECT_EQ(menus[1], window().viewMenu()->menuAction());
    // The actions are fetched once, before any language change, and then checked in both
    // languages. Switching must therefore rename the existing actions and not build new ones.
    const QList<QAction*> items = menu.actions();
    // Eight modules, a separator and the way back to the grid.
    ASSERT_EQ(items.size(), 10);

    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
        setLanguage(language);
        const bool english = language == AppLanguage::en;
        EXPECT_EQ(menu.menuAction()->iconText(),
                  english ? QStringLiteral("Market modules") : QStringLiteral("盘面模块(M)"));
        EXPECT_EQ(mnemonicOf(menu.menuAction()), altWith('M'));
        EXPECT_EQ(window().viewMenu()->menuAction()->iconText(),
                  english ? QStringLiteral("View") : QStringLiteral("查看(V)"));
        EXPECT_EQ(mnemonicOf(window().viewMenu()->menuAction()), altWith('V'));
        EXPECT_EQ(mnemonicOf(window().sidebarAction()), altWith('S'));
        for (std::size_t position = 0; position < std::size(menuRows); ++position) {
            const MenuRow& row = menuRows[position];
            SCOPED_TRACE(row.english);
            QAction* item = items[static_cast<qsizetype>(position)];
            EXPECT_EQ(item, menu.moduleAction(row.module));
            EXPECT_EQ(shownText(item), shownWithMnemonic(english ? row.english : row.chinese, english, row.mnemonic));
            EXPECT_EQ(mnemonicOf(item), altWith(row.mnemonic));
            EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
            // The application-wide context lets the shortcut work while another of the
            // application's windows is active, which a later test relies on with the settings
            // window.
            EXPECT_EQ(item->shortcutContext(), Qt::ApplicationShortcut);
            EXPECT_FALSE(item->isCheckable()) << "the menu does not mark the current module";
        }
        EXPECT_TRUE(items[8]->isSeparator());
        EXPECT_EQ(items[9], menu.backAction());
        EXPECT_EQ(shownText(items[9]), english ? QStringLiteral("Back to modules") : QStringLiteral("返回模块列表(B)"));
        EXPECT_EQ(mnemonicOf(items[9]), altWith('B'));
        EXPECT_EQ(items[9]->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    }
}

// Alt pressed and let go alone, as the X server reports it: the modifier is down only at the release.
void tapAlt(QWidget* widget)
{
    // The two events need different modifiers, which a single keyClick call can't express.
    QTest::simulateEvent(widget, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(widget, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
}

// Whether `area` of the menu bar shows the highlight colour: the item there is lit.
bool menuBarLit(QMenuBar& bar, const QRect& area)
{
    // Only the given area is grabbed, so one lit item isn't mistaken for another. The colour is
    // read from the bar's palette at each call and so follows the current theme.
    return testing::containsColor(bar.grab(area).toImage(), bar.palette().color(QPalette::Highlight));
}

TEST_F(ShellTest, AltLightsTheFirstMenuAndShowsTheMnemonicsAndF10OpensIt)
{
    start();
    showWindow();
    QMenuBar& bar = *window().menuBar();
    QAction* first = window().moduleMenu()->menuAction();
    // Both areas and the picture of the view item are taken before Alt is pressed, to have an
    // unlit state to compare with.
    const QRect firstItem = bar.actionGeometry(first);
    const QRect viewItem = bar.actionGeometry(window().viewMenu()->menuAction());
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    const QImage viewBefore = bar.grab(viewItem).toImage();
    EXPECT_FALSE(menuBarLit(bar, firstItem));

    tapAlt(before);
    EXPECT_EQ(QApplication::focusWidget(), &bar);
    EXPECT_EQ(bar.activeAction(), first);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt only lights the menu; it opens nothing";
    EXPECT_TRUE(menuBarLit(bar, firstItem)) << "the first menu is lit";
    EXPECT_FALSE(menuBarLit(bar, viewItem));
    // An identical picture means that the underline was already drawn before Alt; a style that
    // shows mnemonics only after Alt would differ here.
    EXPECT_EQ(bar.grab(viewItem).toImage(), viewBefore) << "the view menu looks as before, its mnemonic shown";

    // The key goes to the bar because the bar holds the focus after Alt. Esc has to hand it back
    // to the widget that had it before.
    QTest::keyClick(&bar, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), before) << "Esc gives the keyboard back";
    EXPECT_FALSE(menuBarLit(bar, firstItem));
}

TEST_F(ShellTest, F10OpensTheFirstMenuOnItsFirstItemAndOneEscClosesItAndGivesTheKeyboardBack)
{
    start();
    showWindow();
    QMenuBar& bar = *window().menuBar();
    ModuleCommandMenu& menu = *window().moduleMenu();
    // From the keyboard's two ways into the menus: F10, and Alt then Down.
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* focused) { QTest::keyClick(focused, Qt::Key_F10); },
        [&bar](QWidget* focused) {
            tapAlt(focused);
            QTest::keyClick(&bar, Qt::Key_Down);
        },
    };
    for (const auto& openMenu : ways) {
        // Read again on each pass, since the second way starts from whatever the first Esc left
        // behind.
        QWidget* before = QApplication::focusWidget();
        ASSERT_NE(before, nullptr);
        openMenu(before);
        ASSERT_EQ(QApplication::activePopupWidget(), &menu) << "the first menu opens";
        EXPECT_EQ(menu.activeAction(), menu.moduleAction(AgentModule::limitUpPulse)) << "on its first item";
        // A single Esc has to do three things: close the menu, leave the bar with no active item
        // and return the focus. If the bar stayed active, the user would need a second Esc.
        QTest::keyClick(&menu, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar.activeAction(), nullptr) << "the bar is left too";
        EXPECT_EQ(QApplication::focusWidget(), before) << "the keyboard is back where it was";
        EXPECT_EQ(viewModel().selectedModule(), std::nullopt) << "nothing was chosen";
    }
}

TEST_F(ShellTest, EveryMenuTitleShowsItsMnemonicInBothLanguages)
{
    start();
    showWindow();
    QMenuBar& bar = *window().menuBar();
    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
        setLanguage(language);
        // The cast gives both entries the type QMenu*, without which the list's element type
        // couldn't be deduced.
        for (QMenu* menu : {static_cast<QMenu*>(window().moduleMenu()), window().viewMenu()}) {
            const QString title = menu->title();
            SCOPED_TRACE(title.toStdString());
            const QRect item = bar.actionGeometry(menu->menuAction());
            const QImage marked = bar.grab(item).toImage();
            // The same title without its mnemonic looks otherwise: the letter is underlined.
            menu->setTitle(QString(title).remove(QLatin1Char('&')));
            // Only the "&" was removed and the letters are the same, so the pictures can differ
            // only through the mnemonic's marking. The geometry is asked for again because the
            // title was changed in between.
            EXPECT_NE(bar.grab(bar.actionGeometry(menu->menuAction())).toImage(), marked);
            // Puts the marked title back, so the next pass starts from the menu's real text.
            menu->setTitle(title);
        }
    }
}

TEST_F(ShellTest, AltWithAMnemonicOpensTheMenuAndTheItemsLetterChoosesIt)
{
    start();
    showWindow();
    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
        setLanguage(language);
        // Clears the choice of the previous language; otherwise the second pass would find
        // cashFlowAudit selected even if its keys did nothing.
        viewModel().setSelectedModule(std::nullopt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), window().moduleMenu());
        // C is the letter of the cash-flow row in both languages. The open menu takes the bare
        // letter without Alt, chooses the item and closes.
        QTest::keyClick(window().moduleMenu(), Qt::Key_C);
        EXPECT_EQ(viewModel().selectedModule(), AgentModule::cashFlowAudit);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(ShellTest, NoCommandOpensASecondMainWindow)
{
    start();
    // The search goes through all descendants, so it reaches the actions inside menus as well as
    // the window's own. Nothing has to be shown, as only the shortcuts are read.
    const auto actions = window().findChildren<QAction*>();
    for (const QAction* action : actions)
        EXPECT_NE(action->shortcut(), QKeySequence(QKeySequence::New)) << action->text().toStdString();
}

TEST_F(ShellTest, ShortcutsSelectAndSaveFromWhicheverWindowIsInFront)
{
    start();
    showWindow();

    QTest::keyClick(&window(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), AgentModule::heatRadar);
    EXPECT_EQ(savedLastModule(), "heatRadar");

    QTest::keyClick(&window(), Qt::Key_Comma, Qt::ControlModifier);
    SettingsWindow* settings = app().settingsWindow();
    ASSERT_NE(settings, nullptr);
    // Activation is reported by the window system some time after the window is shown. Without the
    // wait, the next key could arrive while the main window is still the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));

    QTest::keyClick(settings, Qt::Key_8, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), AgentModule::financialHealth);
    EXPECT_EQ(savedLastModule(), "financialHealth");

    QTest::keyClick(settings, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt);
    // Tells two cases apart: settings were saved and name no module, or nothing was saved at all.
    // The line below alone would not show which it was.
    ASSERT_TRUE(savedSettings().has_value());
    EXPECT_EQ(savedLastModule(), std::nullopt);
}

TEST_F(ShellTest, TheSameShortcutAgainSavesAgainWithoutChangingTheSelection)
{
    start();
    showWindow();
    QTest::keyClick(&window(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt);

    // Dropping what was saved makes any settings found afterwards the work of the second key
    // press. The selection can't show this, because it is the same before and after.
    forgetSettings();
    QTest::keyClick(&window(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt);
    EXPECT_TRUE(savedSettings().has_value()) << "the grid's shortcut saved again";

    QTest::keyClick(&window(), Qt::Key_7, Qt::ControlModifier);
    forgetSettings();
    QTest::keyClick(&window(), Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), AgentModule::cashFlowAudit);
    EXPECT_EQ(savedLastModule(), "cashFlowAudit");
}

TEST(ModuleCommandMenuText, AmpersandsAreShownNotTakenAsMnemonics)
{
    // The literal "&" has to be doubled by menuText; left single, Qt would take it for the marker
    // and hide it. The S of "Surge" then carries the only mnemonic.
    QAction action(ModuleCommandMenu::menuText(QStringLiteral("Heat & Surge Radar"), 'S'));
    EXPECT_EQ(action.iconText(), QStringLiteral("Heat & Surge Radar"));
    EXPECT_EQ(mnemonicOf(&action), altWith('S'));
}

TEST(ModuleCommandMenuText, TheMnemonicMarksAWordThatBeginsWithItOrFollowsTheText)
{
    const struct {
        const char* text;
        char mnemonic;
        const char* marked;
    } cases[] = {
        {"Hide Sidebar", 'S', "Hide &Sidebar"},
        {"Dragon-Tiger Flow Topology", 'T', "Dragon-&Tiger Flow Topology"},
        {"Market modules", 'M', "&Market modules"},
        {"Back to modules", 'M', "Back to &modules"},
        {"盘面模块", 'M', "盘面模块(&M)"},
        {"zoveveror", 'R', "zoveveror(&R)"},
        {"View", 'X', "View(&X)"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ModuleCommandMenu::menuText(QString::fromUtf8(row.text), row.mnemonic), QString::fromUtf8(row.marked))
            << row.text;
}

} // namespace
} // namespace vantrel
