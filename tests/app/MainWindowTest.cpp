/*
 * Drives the application's main window through the shell fixture, with real key and mouse events,
 * and checks what the user would see: sizes, titles, notices, menus and the settings window. Each
 * test prepares the settings folder or a registration first, since `start()` reads them, then
 * calls `showWindow()` where visibility, layout or input matters. Most changes go in through the
 * view model and are read back from the widgets, while the input tests go the other way. Two
 * helpers serve several steps: one drags the splitter handle, the other finds a menu by its title.
 */
#include "app/MainWindow.h"
#include "app/ModuleGridView.h"
#include "app/ModulesView.h"
#include "app/RootView.h"
#include "app/ScreenRegistry.h"
#include "app/SettingsWindow.h"
#include "app/SidebarView.h"

#include "ShellFixture.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/controls/NoticeBanner.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>

#include <fstream>

namespace vantrel {
namespace {

using testing::ShellTest;

TEST_F(ShellTest, TheWindowOpensAtItsDefaultSizeOnTheGrid)
{
    start();
    showWindow();
    RootView& root = *window().root();
    EXPECT_EQ(root.size(), QSize(1240, 800));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Vantrel"));
    EXPECT_EQ(root.sidebar()->width(), 250);
    EXPECT_TRUE(root.sidebar()->isVisible());
    EXPECT_EQ(root.modules()->screen(), nullptr);
    EXPECT_TRUE(root.modules()->grid()->isVisible());
    EXPECT_EQ(app().settingsWindow(), nullptr);

    // The limits belong to the root view, so the window's own minimum adds the menu bar: 960 wide,
    // and 640 plus the bar's height. The window itself keeps Qt's unlimited maximum.
    EXPECT_EQ(root.minimumSize(), QSize(960, 640));
    EXPECT_EQ(window().minimumSizeHint().width(), 960);
    EXPECT_EQ(window().minimumSizeHint().height(), 640 + window().menuBar()->sizeHint().height());
    EXPECT_EQ(window().maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(ShellTest, AnUnusableSettingsFileIsToldInTheWindowUntilClosed)
{
    // An output stream creates no folders, so the folder has to exist before the file is opened.
    // The comma after 10 makes the text invalid JSON.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "settings.json") << R"({"language": "en", "watchDays": 10,})";
    start();
    showWindow();
    NoticeBanner& notice = *window().root()->modules()->settingsNotice();
    ASSERT_TRUE(notice.isVisible());
    const std::string aside = (folder / "settings.json.bad").string();
    // The broken file asks for English, yet the notice is in Chinese: nothing is taken from a file
    // that fails to parse, not even the values before the error.
    EXPECT_EQ(notice.label()->text().toStdString(),
              "settings.json 无法读取或解析,已移到 " + aside + ";现在使用默认设置");
    testing::inEveryLook(viewModel(), [&](const QString& look) {
        QApplication::processEvents(); // the layouts the last change asked for
        testing::saveScreenshot(window(), QStringLiteral("settings-set-aside-") + look);
    });
    // The run through the looks ends in English, so the open notice must have been retranslated in
    // place, with the path unchanged.
    EXPECT_EQ(notice.label()->text().toStdString(),
              "settings.json could not be read or decoded; it was moved to " + aside +
                  " and the default settings are in use");

    viewModel().setSelectedModule(AgentModule::heatRadar); // the notice stays over any module
    EXPECT_TRUE(notice.isVisible());
    notice.dismissButton()->click();
    EXPECT_FALSE(notice.isVisible());
    // Dismissing also clears the state in the view model, not just the banner.
    EXPECT_EQ(viewModel().settingsSetAside(), std::nullopt);
}

TEST_F(ShellTest, SettingsThatCannotBeSavedAreToldInTheWindowUntilClosed)
{
    // Only the parent is created, because the folder's own path is then taken by a plain file. No
    // settings file can be written beneath it, whatever the user's permissions.
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the folder should be";
    start();
    showWindow();
    NoticeBanner& notice = *window().root()->modules()->saveNotice();
    ASSERT_TRUE(notice.isVisible());
    const std::string file = (folder / "settings.json").string();
    EXPECT_EQ(notice.label()->text().toStdString(),
              "设置未能写入 " + file + ":有一个文件占着文件夹的位置。更改在本次运行中有效,重启后会丢失");
    testing::inEveryLook(viewModel(), [&](const QString& look) {
        QApplication::processEvents();
        testing::saveScreenshot(window(), QStringLiteral("settings-unsaved-") + look);
    });
    EXPECT_EQ(notice.label()->text().toStdString(),
              "Settings could not be written to " + file +
                  ": a file stands where a folder should be. Changes apply until the program quits and are lost then")
        << "the failure of the language change's own save";

    viewModel().setSelectedModule(AgentModule::heatRadar); // the notice stays over any module
    EXPECT_TRUE(notice.isVisible());
    notice.dismissButton()->click();
    EXPECT_FALSE(notice.isVisible());
    // Another change of module after the dismissal must not raise the notice again.
    viewModel().setSelectedModule(AgentModule::limitUpPulse);
    EXPECT_FALSE(notice.isVisible()) << "told once";
    EXPECT_FALSE(window().root()->modules()->deploymentNotice()->isVisible());
}

TEST_F(ShellTest, TheTitleNamesTheSelectedModuleInTheInterfaceLanguage)
{
    start();
    setLanguage(AppLanguage::en);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Vantrel"));
    viewModel().setSelectedModule(AgentModule::cashFlowAudit);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Cash-Flow Quality Audit"));
    setLanguage(AppLanguage::zh);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("现金流质量稽核台"));
    // Changing the language retranslates the title but leaves the selection alone.
    EXPECT_EQ(viewModel().selectedModule(), AgentModule::cashFlowAudit);
    viewModel().setSelectedModule(std::nullopt);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Vantrel"));
}

TEST_F(ShellTest, TheMouseBackButtonReturnsToTheGridFromWhereverItIsPressed)
{
    start();
    showWindow();
    // Over a module screen, over the sidebar's list (which takes every press of its own) and over the
    // sidebar's foot: each a press of the back button (X11's button 8).
    const std::vector<std::function<QWidget*()>> targets = {
        [this] { return static_cast<QWidget*>(window().root()->modules()); },
        [this] { return window().root()->sidebar()->moduleList()->viewport(); },
        [this] { return static_cast<QWidget*>(window().root()->sidebar()->dataSourceLine()); },
    };
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // The index in a failure message tells the target: 0 the module area, 1 the list, 2 the
        // foot.
        SCOPED_TRACE(i);
        viewModel().setSelectedModule(AgentModule::heatRadar);
        QApplication::processEvents();
        // Looked up only after the selection and its events are handled, so the widget and its
        // centre are those now on screen.
        QWidget* target = targets[i]();
        QTest::mouseClick(target, Qt::BackButton, {}, target->rect().center());
        EXPECT_EQ(viewModel().selectedModule(), std::nullopt);
    }
    QTest::mouseClick(window().root()->modules(), Qt::BackButton);
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt) << "on the grid it stays there";
}

TEST_F(ShellTest, AnEnglishStartIsEnglishFromTheFirstFrame)
{
    // Has to come before the start, which takes both the language and the last module from the
    // file.
    writeSettings({{"language", "en"}, {"lastModule", "heatRadar"}});
    start();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Heat & Surge Radar"));
    // `iconText()` gives the title without its mnemonic ampersand, so the comparison holds
    // whichever letter is marked.
    EXPECT_EQ(window().menuBar()->actions().front()->iconText(), QStringLiteral("Market modules"));
    EXPECT_EQ(savedLastModule(), "heatRadar") << "the start rewrote the file with what it read";
    EXPECT_EQ(savedSettings()->at("language"), "en");
}

TEST_F(ShellTest, AStartWithoutSettingsWritesTheDefaults)
{
    start();
    const auto saved = savedSettings();
    // Stops the test here if no file was written, as the lines below dereference the value.
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at("language"), "zh");
    // With no module selected the key is left out altogether, not written as null or an empty
    // string.
    EXPECT_FALSE(saved->contains("lastModule"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Vantrel"));
}

// Drags the rule between the columns to put its left edge at `x`.
void dragSidebarEdgeTo(QSplitter& splitter, int x)
{
    // Handle 0 of a splitter is always hidden; handle 1 is the one between the first and second
    // widgets.
    QSplitterHandle* handle = splitter.handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // Positions are relative to the handle, so the distance is the target minus the handle's
    // present left edge: from 250 to 300 the pointer moves 50 past the grip. The left button must
    // be in the event's pressed buttons, or the splitter handle ignores the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(x - handle->x(), 0)),
                     handle->mapToGlobal(QPointF(grip + QPoint(x - handle->x(), 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    // The handle's position is read again because the move may already have shifted it. Once it
    // stands at `x` the offset is 0; if it was stopped at 340 on the way to 600, 260 remain.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(x - handle->x(), 0));
}

TEST_F(ShellTest, TheSidebarResizesWithinItsLimitsAndIsNeverDraggedShut)
{
    start();
    viewModel().setSelectedModule(AgentModule::heatRadar);
    showWindow();
    RootView& root = *window().root();
    QSplitter& splitter = *root.splitter();

    struct Row {
        int dragTo;
        int width;
    };
    // The rows run on from each other without a reset, so each drag starts at the width the last
    // one left. Widths stay within 200 and 340: 600 gives 340, while 160 and even 10 give 200 and
    // leave the sidebar visible.
    for (const Row row : {Row{300, 300}, Row{600, 340}, Row{210, 210}, Row{160, 200}, Row{10, 200}, Row{260, 260}}) {
        SCOPED_TRACE(row.dragTo);
        dragSidebarEdgeTo(splitter, row.dragTo);
        EXPECT_EQ(root.sidebar()->width(), row.width);
        EXPECT_EQ(splitter.sizes().front(), row.width);
        EXPECT_TRUE(root.sidebar()->isVisible());
    }
}

// The menu bar's view menu, found by its title as the user reads it.
QMenu* menuTitled(QMainWindow& window, const QString& title)
{
    // The text is compared with its mnemonic ampersand, so the title must be passed as "&View",
    // not "View". Null comes back when no entry matches.
    for (QAction* entry : window.menuBar()->actions())
        if (entry->text() == title)
            return entry->menu();
    return nullptr;
}

TEST_F(ShellTest, TheViewMenuHidesAndShowsTheSidebarInBothLanguages)
{
    start();
    viewModel().setSelectedModule(AgentModule::heatRadar);
    showWindow();
    RootView& root = *window().root();
    // A width other than the default 250, so that showing the sidebar again proves the user's
    // width was kept.
    dragSidebarEdgeTo(*root.splitter(), 280);
    const struct {
        AppLanguage language;
        QString menu;
        QString hide;
        QString show;
    } rows[] = {{AppLanguage::zh, "查看(&V)", "隐藏侧边栏(&S)", "显示侧边栏(&S)"},
                {AppLanguage::en, "&View", "Hide &Sidebar", "&Show Sidebar"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.menu.toStdString());
        // The language comes first, since the menu is then looked up by its translated title. The
        // second row relies on the first having left the sidebar visible at 280.
        setLanguage(row.language);
        const QString title = window().windowTitle();
        QMenu* menu = menuTitled(window(), row.menu);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        QAction* entry = menu->actions().front();
        EXPECT_EQ(entry->text(), row.hide);
        EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::Key_F9));

        // Chosen from the open menu: the module area takes the whole window, the title stays.
        menu->popup(window().mapToGlobal(QPoint(0, 0)));
        // `popup()` returns at once, so the test waits until the menu is on screen before clicking
        // at the entry's geometry.
        ASSERT_TRUE(testing::waitUntil([&] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QApplication::processEvents();
        EXPECT_FALSE(root.sidebar()->isVisible());
        EXPECT_EQ(root.modules()->width(), root.width());
        EXPECT_EQ(window().windowTitle(), title);
        EXPECT_EQ(entry->text(), row.show);

        // F9 brings it back at the width it had.
        // The offscreen platform leaves the closed menu the active window: the user's window is in front again.
        window().activateWindow();
        // The shortcut belongs to the main window, so F9 is sent only once that window is active.
        ASSERT_TRUE(testing::waitUntil([&] { return QApplication::activeWindow() == &window(); }));
        QTest::keyClick(&window(), Qt::Key_F9);
        QApplication::processEvents();
        EXPECT_TRUE(root.sidebar()->isVisible());
        EXPECT_EQ(root.sidebar()->width(), 280);
        EXPECT_EQ(entry->text(), row.hide);
    }
}

TEST_F(ShellTest, TheSettingsWindowIsOneWindowBuiltWhenFirstOpened)
{
    // Declared before the registration, whose factory writes to it by reference. It holds the
    // latest widget built, so a second build would show up as a mismatch with the content the
    // window kept.
    QWidget* registered = nullptr;
    const SettingsViewRegistration registration([&registered](AppViewModel&) { return registered = new QWidget; });
    start();
    showWindow();
    EXPECT_EQ(app().settingsWindow(), nullptr);

    window().settingsAction()->trigger();
    SettingsWindow* settings = app().settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->size(), QSize(760, 520));
    EXPECT_EQ(settings->content(), registered);
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("设置"));
    EXPECT_FALSE(settings->testAttribute(Qt::WA_QuitOnClose)) << "closing it leaves the application running";

    // Escape is sent only after the window has become active, which the window system may do some
    // time after showing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QTest::keyClick(settings, Qt::Key_Escape);
    EXPECT_FALSE(settings->isVisible());
    window().settingsAction()->trigger();
    // The same pointer after reopening: Escape hides the window and does not destroy it.
    EXPECT_EQ(app().settingsWindow(), settings);
    EXPECT_EQ(settings->content(), registered) << "nothing built twice";
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->size(), QSize(760, 520));
}

TEST_F(ShellTest, CtrlQClosesEveryWindowFromEitherWindow)
{
    start();
    showWindow();
    app().openSettings();
    SettingsWindow* settings = app().settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    // The key goes to the settings window alone, yet the main window must close as well.
    QTest::keyClick(settings, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(window().isVisible());
}

} // namespace
} // namespace vantrel
