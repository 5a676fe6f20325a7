#include "app/ModuleCommandMenu.h"

#include "app/SettingsWindow.h"
#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace vantrel {
namespace {

using testing::ShellTest;

struct MenuRow {
    AgentModule module;
    const char* chinese;
    const char* english;
    const char* shortcut;
};

const MenuRow menuRows[] = {
    {AgentModule::limitUpPulse, "涨停情绪市场脉冲", "Limit-Up Sentiment Pulse", "Ctrl+1"},
    {AgentModule::dragonTigerTopology, "龙虎榜资金流拓扑图", "Dragon-Tiger Flow Topology", "Ctrl+2"},
    {AgentModule::heatRadar, "市场热度与飙升雷达", "Heat & Surge Radar", "Ctrl+3"},
    {AgentModule::marketTrend, "zoveveror", "Ruzev Oduzaz Azudo Vuduzaro", "Ctrl+4"},
    {AgentModule::dragonTigerWatch, "龙虎榜机构与游资观察", "Institution & Hot-Money Watch", "Ctrl+5"},
    {AgentModule::industryMatrix, "行业强度作战矩阵", "Industry Strength Matrix", "Ctrl+6"},
    {AgentModule::cashFlowAudit, "现金流质量稽核台", "Cash-Flow Quality Audit", "Ctrl+7"},
    {AgentModule::financialHealth, "单股财务体检", "Single-Stock Financial Check-up", "Ctrl+8"},
};

// What a menu item reads on screen: its text with the mnemonic markers resolved.
QString shownText(const QAction* action)
{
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
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 10);

    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
        setLanguage(language);
        const bool english = language == AppLanguage::en;
        EXPECT_EQ(menu.menuAction()->iconText(), english ? QStringLiteral("Market modules") : QStringLiteral("盘面模块"));
        for (std::size_t position = 0; position < std::size(menuRows); ++position) {
            const MenuRow& row = menuRows[position];
            SCOPED_TRACE(row.english);
            QAction* item = items[static_cast<qsizetype>(position)];
            EXPECT_EQ(item, menu.moduleAction(row.module));
            EXPECT_EQ(shownText(item), QString::fromUtf8(english ? row.english : row.chinese));
            EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
            EXPECT_EQ(item->shortcutContext(), Qt::ApplicationShortcut);
            EXPECT_FALSE(item->isCheckable()) << "the menu does not mark the current module";
        }
        EXPECT_TRUE(items[8]->isSeparator());
        EXPECT_EQ(items[9], menu.backAction());
        EXPECT_EQ(shownText(items[9]), english ? QStringLiteral("Back to modules") : QStringLiteral("返回模块列表"));
        EXPECT_EQ(items[9]->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    }
}

TEST_F(ShellTest, NoCommandOpensASecondMainWindow)
{
    start();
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));

    QTest::keyClick(settings, Qt::Key_8, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), AgentModule::financialHealth);
    EXPECT_EQ(savedLastModule(), "financialHealth");

    QTest::keyClick(settings, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt);
    ASSERT_TRUE(savedSettings().has_value());
    EXPECT_EQ(savedLastModule(), std::nullopt);
}

TEST_F(ShellTest, TheSameShortcutAgainSavesAgainWithoutChangingTheSelection)
{
    start();
    showWindow();
    QTest::keyClick(&window(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt);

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
    QAction action(ModuleCommandMenu::menuText(QStringLiteral("Heat & Surge Radar")));
    EXPECT_EQ(action.iconText(), QStringLiteral("Heat & Surge Radar"));
    EXPECT_EQ(ModuleCommandMenu::menuText(QStringLiteral("盘面模块")), QStringLiteral("盘面模块"));
}

} // namespace
} // namespace vantrel
