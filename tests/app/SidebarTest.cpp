/*
 * Drives the sidebar of a running application with mouse and keyboard and checks it against the
 * view model, the saved settings and the painted pixels. Each test calls start() first, since the
 * accessors reach the widgets through the application; tests that click, hover or read pixels also
 * call showWindow(). Selection is checked in both directions: a click must reach the view model,
 * and a change in the view model must reach the list. The module's enum value serves as its row
 * number throughout, so the list has to keep the enum's order.
 */
#include "app/RootView.h"
#include "app/SettingsWindow.h"
#include "app/SidebarView.h"

#include "ShellFixture.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/controls/PlainButton.h"
#include "ui/input/FocusMark.h"
#include "ui/style/Theme.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QSplitter>
#include <QTest>

namespace vantrel {
namespace {

using testing::ShellTest;

class SidebarTest : public ShellTest {
protected:
    SidebarView& sidebar() { return *window().root()->sidebar(); }
    QListWidget& list() { return *sidebar().moduleList(); }

    // The click goes to the viewport, because visualItemRect() gives viewport coordinates and an
    // item view takes its mouse input there.
    void clickRow(AgentModule module)
    {
        const QRect row = list().visualItemRect(list().item(static_cast<int>(module)));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, row.center());
    }

    std::optional<int> selectedRow()
    {
        const auto rows = list().selectionModel()->selectedRows();
        if (rows.isEmpty())
            return std::nullopt;
        // More than one selected row is recorded as a failure, but the test goes on with the
        // first.
        EXPECT_EQ(rows.size(), 1);
        return rows.first().row();
    }

    // The colour just inside the leading end of a row's background, clear of its glyph.
    QColor rowBackground(AgentModule module)
    {
        // The whole window is grabbed, not the list alone, so that whatever lies behind a row
        // without a background of its own is in the picture too.
        const QImage image = window().grab().toImage();
        const QRect row = list().visualItemRect(list().item(static_cast<int>(module)));
        const QPoint inside = list().viewport()->mapTo(&window(), QPoint(row.left() + 13, row.center().y()));
        // The image is in device pixels while the point is in logical ones: at a ratio of 2, the
        // point (20, 30) is read at pixel (40, 60).
        return image.pixelColor(inside * image.devicePixelRatio());
    }
};

TEST_F(SidebarTest, ChoosingARowSelectsItsModuleAndTheBrandHeaderReturnsToTheGrid)
{
    start();
    showWindow();
    EXPECT_EQ(selectedRow(), std::nullopt) << "no last module: no row selected";

    clickRow(AgentModule::dragonTigerWatch);
    EXPECT_EQ(viewModel().selectedModule(), AgentModule::dragonTigerWatch);
    EXPECT_EQ(savedLastModule(), "dragonTigerWatch");
    EXPECT_EQ(selectedRow(), static_cast<int>(AgentModule::dragonTigerWatch));

    QTest::mouseClick(sidebar().brandHeader(), Qt::LeftButton, {}, QPoint(sidebar().brandHeader()->width() - 4, 8));
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt) << "the empty end of the header is part of it";
    EXPECT_EQ(selectedRow(), std::nullopt);
    EXPECT_EQ(savedLastModule(), std::nullopt);

    // The selection is already empty, so the next click changes no value. With the file removed
    // first, its return can only come from a new save.
    forgetSettings();
    QTest::mouseClick(sidebar().brandHeader(), Qt::LeftButton);
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt);
    EXPECT_TRUE(savedSettings().has_value()) << "the grid chosen again is saved again";
}

TEST_F(SidebarTest, TheListFollowsASelectionMadeElsewhereAndHighlightsOnlyThatRow)
{
    testing::ScopedAppearance dark(Appearance::dark);
    start();
    showWindow();
    viewModel().setSelectedModule(AgentModule::industryMatrix);
    EXPECT_EQ(selectedRow(), static_cast<int>(AgentModule::industryMatrix));

    const QColor elevated = Theme::color(ThemeColor::elevated);
    const QColor sidebarColor = Theme::color(ThemeColor::sidebar);
    // Every row is compared, not just the selected one, so a highlight left on another row fails
    // as well.
    for (const AgentModule module : allAgentModules) {
        SCOPED_TRACE(std::string(rawValue(module)));
        EXPECT_EQ(rowBackground(module), module == AgentModule::industryMatrix ? elevated : sidebarColor);
    }

    // Clearing the selection in the view model must remove both the list's selection and the
    // painted highlight.
    viewModel().setSelectedModule(std::nullopt);
    EXPECT_EQ(selectedRow(), std::nullopt);
    EXPECT_EQ(rowBackground(AgentModule::industryMatrix), sidebarColor);
}

// The application is started once and the language changed while it runs, so the texts must change
// in widgets that already exist.
TEST_F(SidebarTest, EveryTextFollowsTheLanguageAtOnce)
{
    start();
    struct Expected {
        AppLanguage language;
        const char* tagline;
        const char* backToModules;
        const char* header;
        const char* dataSource;
        const char* settingsHelp;
        const char* firstRow;
        const char* lastRow;
    };
    // English comes first because a fresh settings folder starts in Chinese: the steps go zh to en
    // to zh, and each is a real change. With Chinese first, the first step would pass even if
    // nothing reacted to it.
    const Expected rows[] = {
        {AppLanguage::en,
         "Limit-up sentiment · Dragon-tiger flows · Heat radar · Industry strength · Financial check-up",
         "Back to modules", "Market modules", "Data: Tonghuashun financial data API", "Settings Ctrl+,",
         "Limit-Up Sentiment Pulse", "Single-Stock Financial Check-up"},
        {AppLanguage::zh, "涨停情绪 · 龙虎榜资金 · 热度雷达 · 行业强度 · 财务体检", "返回模块列表", "盘面模块",
         "数据:同花顺金融数据 API", "设置 Ctrl+,", "涨停情绪市场脉冲", "单股财务体检"},
    };
    for (const Expected& row : rows) {
        setLanguage(row.language);
        SCOPED_TRACE(row.header);
        EXPECT_EQ(sidebar().brandTitle()->text(), QStringLiteral("Vantrel"));
        EXPECT_EQ(sidebar().tagline()->text(), QString::fromUtf8(row.tagline));
        EXPECT_EQ(sidebar().brandHeader()->toolTip(), QString::fromUtf8(row.backToModules));
        EXPECT_EQ(sidebar().sectionHeader()->text(), QString::fromUtf8(row.header));
        EXPECT_EQ(sidebar().dataSourceLine()->text(), QString::fromUtf8(row.dataSource));
        EXPECT_EQ(sidebar().settingsButton()->toolTip(), QString::fromUtf8(row.settingsHelp));
        EXPECT_EQ(list().item(0)->text(), QString::fromUtf8(row.firstRow));
        // Rows 0 and 7 are the two ends of the eight modules.
        EXPECT_EQ(list().item(7)->text(), QString::fromUtf8(row.lastRow));
    }
}

TEST_F(SidebarTest, LongLinesStayOnOneLine)
{
    start();
    setLanguage(AppLanguage::en);
    showWindow();
    for (FittedText* line : {sidebar().tagline(), sidebar().dataSourceLine()}) {
        SCOPED_TRACE(line->text().toStdString());
        // A line that wrapped would be taller than its one-line size hint.
        EXPECT_EQ(line->height(), line->sizeHint().height()) << "one line high";
        EXPECT_TRUE(line->shownText(line->width()).endsWith(QChar(0x2026))) << "cut with an ellipsis";
    }
}

// At the narrowest sidebar, in English: the tagline inside the brand header (a button whose content
// takes no pointer), the data-source line and a module name cut short all show whole where the pointer rests.
TEST_F(SidebarTest, EveryShortenedTextShowsWholeWhereThePointerRests)
{
    start();
    setLanguage(AppLanguage::en);
    showWindow();
    QSplitter& splitter = *window().root()->splitter();
    // Together the two sizes exceed the splitter's width, so Qt shrinks them and the sidebar ends
    // at its minimum. The ASSERT below confirms it, as the texts need this width to be cut.
    splitter.setSizes({RootView::sidebarMinimumWidth, splitter.width()});
    // Lets pending layout and resize events run before widths and shortened texts are read.
    QApplication::processEvents();
    ASSERT_EQ(sidebar().width(), RootView::sidebarMinimumWidth);
    for (FittedText* line : {sidebar().tagline(), sidebar().dataSourceLine()}) {
        SCOPED_TRACE(line->text().toStdString());
        // Has to hold first: a line that fits brings up no tip of its own, and the hover check
        // would then be testing something else.
        ASSERT_TRUE(line->isShortened());
        EXPECT_EQ(testing::windowHoverText(*line, line->rect().center()), line->text());
    }
    QListWidgetItem* watch = list().item(static_cast<int>(AgentModule::dragonTigerWatch));
    const QRect row = list().visualItemRect(watch);
    EXPECT_EQ(testing::windowHoverText(*list().viewport(), row.center()),
              QStringLiteral("Institution & Hot-Money Watch"));
    // A line shown whole brings up no tip of its own: the brand title under the pointer gives the header's help.
    EXPECT_EQ(testing::windowHoverText(*sidebar().brandTitle(), sidebar().brandTitle()->rect().center()),
              QStringLiteral("Back to modules"));
}

TEST_F(SidebarTest, TheSettingsButtonOpensTheOneSettingsWindow)
{
    start();
    showWindow();
    EXPECT_EQ(app().settingsWindow(), nullptr) << "built only when first opened";
    QTest::mouseClick(sidebar().settingsButton(), Qt::LeftButton);
    // This pointer is compared again after the window is closed, so closing must hide the window
    // and not delete it.
    QWidget* settings = app().settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(viewModel().selectedModule(), std::nullopt) << "opening the settings changes nothing else";

    settings->close();
    QTest::mouseClick(sidebar().settingsButton(), Qt::LeftButton);
    EXPECT_EQ(app().settingsWindow(), settings) << "the same window again";
    EXPECT_TRUE(settings->isVisible());
}

// Compares two pictures of the button, without and with keyboard focus: the ring's colour must
// appear, and the area of the gear must stay the same pixel for pixel.
TEST_F(SidebarTest, TheSettingsButtonsRingStandsRoundItsGearClearOfIt)
{
    start();
    showWindow();
    PlainButton& gear = *sidebar().settingsButton();
    // Taken before the focus moves, as the picture to compare with.
    const QImage plain = gear.grab().toImage();
    // Reached with Tab from the control before it, as a user does.
    gear.previousInFocusChain()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Stops here if Tab landed elsewhere, since the second picture would then show no ring for an
    // unrelated reason.
    ASSERT_EQ(QApplication::focusWidget(), &gear);
    const QImage ringed = gear.grab().toImage();
    EXPECT_TRUE(testing::containsColor(ringed, Theme::color(ThemeColor::accent))) << "the ring shows";
    // The ring lies round the gear, not over it: the middle, where the gear is drawn, looks as before.
    const qreal scale = ringed.devicePixelRatio();
    // The gear's 15 by 15 logical pixels in device pixels: 30 by 30 at a ratio of 2.
    const QRect glyph = QRect(QPoint(0, 0), QSize(15, 15) * scale);
    // Moves that square to the middle of the picture. In a picture 25 pixels wide at a ratio of 1,
    // the centres are 12 and 7, so it shifts by 5 and leaves 5 pixels on either side.
    const QRect middle = glyph.translated(ringed.rect().center() - glyph.center());
    EXPECT_EQ(ringed.copy(middle), plain.copy(middle));
    // Asks for two ring widths on each side of the gear: a ringWidth of 2 would need 15 + 8 = 23.
    EXPECT_GE(gear.width(), 15 + 2 * 2 * FocusMark::ringWidth) << "room for the ring on either side";
}

} // namespace
} // namespace vantrel
