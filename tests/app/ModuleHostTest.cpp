/*
 * Tests the module area of the main window: the arithmetic that places the cards, the grid widget,
 * and the host that swaps the grid for a module's screen and back. The geometry tests pass in
 * plain numbers; the others use the ShellTest fixture and call start() before they touch the
 * window or the view model. The selected module is the shared state: a click, a restored setting
 * or setSelectedModule() changes it, and the tests then look at what the host shows, keeps or
 * deletes. Tests that supply a screen for the host to build register it before start().
 */
#include "app/ModuleCard.h"
#include "app/ModuleGridLayout.h"
#include "app/ModuleGridView.h"
#include "app/ModulesView.h"
#include "app/RootView.h"
#include "app/ScreenRegistry.h"

#include "ShellFixture.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/page/ScreenPage.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <set>

namespace vantrel {
namespace {

using testing::ShellTest;

// Lays the grid out at `width` (tall enough to need no scroll bar) and returns it.
void layOut(ModuleGridView& grid, int width)
{
    grid.resize(width, 3000);
    grid.show();
    // Delivers just the waiting layout requests, for all receivers, so the cards get their places
    // without a full turn of the event loop; activate() then redoes the inner layout if it is
    // still out of date.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    grid.widget()->layout()->activate();
}

TEST(ModuleGridGeometry, ColumnsFollowTheWidthInsideTheMargins)
{
    struct Row {
        qreal areaWidth;
        int columns;
    };
    // Two columns need an inner width of 554, three 838; the column stops growing at 1000.
    const Row rows[] = {{400, 1}, {609, 1}, {610, 2}, {700, 2}, {893, 2}, {894, 3}, {1000, 3}, {2400, 3}};
    // The margins take 28 from each side, so an area of 610 leaves 554 and gets two columns, while
    // 609 leaves 553 and gets one. The limits fit cards of at least 270 with gaps of 14: 2 * 270 +
    // 14 = 554 and 3 * 270 + 2 * 14 = 838.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.areaWidth);
        EXPECT_EQ(ModuleGridGeometry::columnCount(ModuleGridGeometry::innerWidth(row.areaWidth)), row.columns);
    }
    // The cap of 1000 applies before the margins come off: 1000 - 56 = 944, however wide the area
    // is.
    EXPECT_EQ(ModuleGridGeometry::innerWidth(1400), 944);
}

TEST(ModuleGridGeometry, ATallCardMakesItsRowTallAndTheOthersStandAtItsTop)
{
    const std::vector<qreal> heights{150, 190, 150, 150};
    // Both heights come from callbacks that are given a width, so fixed numbers can stand in for
    // widgets: 40 for the heading and the table's entry for each card. Four cards in three columns
    // put the last one in a second row.
    const auto placed = ModuleGridGeometry::place(
        1400, [](qreal) { return 40.0; }, heights.size(), [&](std::size_t index, qreal) { return heights[index]; });
    ASSERT_EQ(placed.cards.size(), 4u);
    // The capped column is centred, which leaves 200 at each side, and its margin starts the
    // content at 228.
    const qreal left = (1400 - 1000) / 2.0 + 28;
    EXPECT_EQ(placed.heading, QRectF(left, 28, 944, 40));
    // Two gaps of 14 leave 916 for three cards, about 305.33 each.
    const qreal width = (944 - 28) / 3.0;
    const qreal firstRow = 28 + 40 + 20;
    EXPECT_EQ(placed.cards[0], QRectF(left, firstRow, width, 150));
    EXPECT_EQ(placed.cards[1], QRectF(left + width + 14, firstRow, width, 190));
    EXPECT_EQ(placed.cards[2], QRectF(left + 2 * (width + 14), firstRow, width, 150));
    // The tallest card of the first row sets where the second begins: 88 + 190 + 14 = 292. The
    // bottom margin then makes the total 292 + 150 + 28 = 470.
    const qreal secondRow = firstRow + 190 + 14;
    EXPECT_EQ(placed.cards[3], QRectF(left, secondRow, width, 150));
    EXPECT_EQ(placed.height, secondRow + 150 + 28);
}

// Whether every card shows its whole description at the width it has.
bool descriptionsWhole(const ModuleGridView& grid)
{
    // Two things can cut a text: a label lower than its wrapped lines need, and a label that is
    // high enough but runs past the card's lower edge. A grid without cards passes, so callers
    // check the cards themselves.
    return std::all_of(
        grid.cards().begin(), grid.cards().end(),
        [](const ModuleCard* card) {
            const ThemedLabel& description = *card->descriptionLabel();
            return description.height() >= description.heightForWidth(description.width()) &&
                description.geometry().bottom() < card->height();
        });
}

TEST_F(ShellTest, TheGridShowsTheCardsRowByRowInModuleOrderAtEveryWidth)
{
    start();
    struct Row {
        int width;
        int columns;
    };
    // One width for each possible column count. The grid is made anew for each, so no layout
    // carries over from the width before.
    for (const Row row : {Row{1400, 3}, Row{700, 2}, Row{600, 1}}) {
        SCOPED_TRACE(row.width);
        ModuleGridView grid(viewModel());
        layOut(grid, row.width);
        // Collects the distinct left edges. Cards of one column must share theirs exactly, or the
        // set grows larger than the column count.
        std::set<int> lefts;
        const auto& cards = grid.cards();
        ASSERT_EQ(cards.size(), allAgentModules.size());
        for (std::size_t index = 0; index < cards.size(); ++index) {
            const ModuleCard& card = *cards[index];
            EXPECT_EQ(card.module(), allAgentModules[index]);
            lefts.insert(card.x());
            // With three columns, index 4 falls in column 1 and is compared with card 3 at its
            // left. Column 0 starts a new row and has no left neighbour to compare with.
            const std::size_t column = index % static_cast<std::size_t>(row.columns);
            if (column > 0) {
                EXPECT_GT(card.x(), cards[index - 1]->x());
                EXPECT_EQ(card.y(), cards[index - 1]->y()) << "same row, tops in line";
            }
            EXPECT_GE(card.height(), ModuleCard::minimumHeight);
            // With a single column no minimum is asked for, and the 0 lets any width pass.
            EXPECT_GE(card.width(), row.columns > 1 ? ModuleGridGeometry::minimumCardWidth : 0);
        }
        EXPECT_EQ(static_cast<int>(lefts.size()), row.columns);
        EXPECT_TRUE(descriptionsWhole(grid)) << "no description is cut";
    }
}

TEST_F(ShellTest, AClickOnACardOpensItsModule)
{
    start();
    window().show();
    ModulesView& host = *window().root()->modules();
    // Cards stand in module order, so index 2 is the heat radar only as long as that module is
    // third in allAgentModules.
    QTest::mouseClick(host.grid()->cards()[2], Qt::LeftButton);
    EXPECT_EQ(viewModel().selectedModule(), AgentModule::heatRadar);
    EXPECT_EQ(savedLastModule(), "heatRadar");
    EXPECT_EQ(window().windowTitle(), QStringLiteral("市场热度与飙升雷达"));
    EXPECT_NE(host.screen(), nullptr);
    EXPECT_FALSE(host.grid()->isVisible());
}

TEST_F(ShellTest, TheGridFollowsTheLanguageInPlace)
{
    start();
    window().show();
    ModuleGridView& grid = *window().root()->modules()->grid();
    // The pointer is taken before the language changes, so comparing it with the front card
    // afterwards shows whether the widget itself survived.
    const ModuleCard* first = grid.cards().front();
    EXPECT_EQ(grid.title()->text(), QStringLiteral("盘面模块"));
    EXPECT_EQ(first->nameLabel()->text(), QStringLiteral("涨停情绪市场脉冲"));
    setLanguage(AppLanguage::en);
    EXPECT_EQ(grid.title()->text(), QStringLiteral("Market modules"));
    EXPECT_TRUE(grid.subtitle()->text().startsWith(QStringLiteral("Data from the Tonghuashun")));
    EXPECT_EQ(grid.cards().front(), first) << "relabelled, not rebuilt";
    EXPECT_EQ(first->nameLabel()->text(), QStringLiteral("Limit-Up Sentiment Pulse"));
    EXPECT_TRUE(first->descriptionLabel()->text().startsWith(QStringLiteral("Limit-up / limit-down")));
    // New texts change the heights the cards need, and that layout runs from events, so the check
    // has to wait for it.
    EXPECT_TRUE(testing::waitUntil([&] { return descriptionsWhole(grid); }))
        << "the longer texts get the room they need";
}

TEST_F(ShellTest, TheGridsArrowsMoveToTheCardThatLiesThatWay)
{
    start();
    showWindow();
    ModuleGridView& grid = *window().root()->modules()->grid();
    const auto& cards = grid.cards();
    // The card positions read below are valid only after the layout has run.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The column count is read off the grid as the number of cards level with the first one, so
    // the test doesn't depend on the window's exact first size.
    const auto columns = static_cast<std::size_t>(std::count_if(
        cards.begin(), cards.end(), [&](const ModuleCard* card) { return card->y() == cards.front()->y(); }));
    ASSERT_GE(columns, 2u) << "the grid at the window's first size has rows of cards";
    // With three columns these are indices 3 and 4: the card under the first, and the one to the
    // right of that.
    const std::size_t below = columns, besideBelow = columns + 1;
    struct Step {
        std::size_t from;
        Qt::Key key;
        std::size_t to;
    };
    // Covers each arrow with a neighbour to go to, and also the grid's corner, where Left and Up
    // must leave the focus on card 0 instead of wrapping round.
    const Step steps[] = {
        {0, Qt::Key_Down, below},       {0, Qt::Key_Right, 1},
        {0, Qt::Key_Left, 0},           {0, Qt::Key_Up, 0},
        {besideBelow, Qt::Key_Up, 1},   {besideBelow, Qt::Key_Left, below},
        {1, Qt::Key_Down, besideBelow}, {1, Qt::Key_Left, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.from) + " key " + std::to_string(static_cast<int>(step.key)));
        cards[step.from]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(QApplication::focusWidget(), cards[step.to]);
    }
}

// A stand-in screen that counts how often the host builds it and how often its visit was discarded.
class CountingScreen {
public:
    class Screen : public ScreenPage {
    public:
        void discardViewState() override
        {
            // The base class still does its own work, so the host deals with a screen that behaves
            // like any other.
            ScreenPage::discardViewState();
            ++discarded;
        }
        int discarded = 0;
    };

    // The factory captures `this`, so the object has to stay where it was built for as long as the
    // registration lives.
    explicit CountingScreen(AgentModule module)
        : registration_(module, [this](AppViewModel&) {
              auto* screen = new Screen;
              built.push_back(screen);
              return screen;
          })
    {}
    // The size counts builds, even of screens deleted since. Each entry turns null when its screen
    // is deleted, which tells a kept screen from a dropped one.
    std::vector<QPointer<Screen>> built;

private:
    // Declared after `built`, so it is destroyed first and the factory can't be reached once the
    // list it fills is gone.
    ScreenRegistration registration_;
};

TEST_F(ShellTest, TheHostBuildsEachScreenOnceAndDiscardsTheVisitWhenTheModuleIsLeft)
{
    CountingScreen heatRadar(AgentModule::heatRadar);
    // An empty factory leaves this module without a screen for the length of the test, whatever
    // else is registered for it.
    const ScreenRegistration noScreen(AgentModule::marketTrend, {});
    start();
    ModulesView& host = *window().root()->modules();

    viewModel().setSelectedModule(AgentModule::heatRadar);
    ASSERT_EQ(heatRadar.built.size(), 1u);
    EXPECT_EQ(host.screen(), heatRadar.built[0]);

    viewModel().setSelectedModule(AgentModule::heatRadar);
    setLanguage(AppLanguage::en);
    EXPECT_EQ(heatRadar.built.size(), 1u) << "the same module again and a settings change keep the screen";
    EXPECT_EQ(host.screen(), heatRadar.built[0]);
    EXPECT_EQ(heatRadar.built[0]->discarded, 0) << "and its visit";

    viewModel().setSelectedModule(std::nullopt);
    EXPECT_EQ(host.screen(), nullptr);
    // A widget given to deleteLater() lives until this event is delivered. Without the flush, a
    // screen on its way out would still pass for a kept one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(heatRadar.built[0].isNull()) << "the screen is kept";
    EXPECT_EQ(heatRadar.built[0]->discarded, 1) << "its visit is not";
    EXPECT_TRUE(heatRadar.built[0]->isHidden());

    viewModel().setSelectedModule(AgentModule::heatRadar);
    EXPECT_EQ(heatRadar.built.size(), 1u) << "coming back shows the kept screen";
    EXPECT_EQ(host.screen(), heatRadar.built[0]);

    viewModel().setSelectedModule(AgentModule::marketTrend);
    // The second visit ends here by going straight to another module, which must discard it just
    // as the return to the grid did.
    EXPECT_EQ(heatRadar.built[0]->discarded, 2);
    ASSERT_NE(host.screen(), nullptr) << "a module without a screen yet shows an empty area";
    EXPECT_TRUE(host.screen()->children().isEmpty());
    const QPointer<QWidget> empty = host.screen();
    viewModel().setSelectedModule(AgentModule::heatRadar);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(empty.isNull()) << "the empty area is not kept, so that a screen registered since is built";
}

TEST_F(ShellTest, TheScreensBuiltAheadAreBuiltOnceAndStayHiddenUntilTheirModuleOpens)
{
    CountingScreen heatRadar(AgentModule::heatRadar);
    CountingScreen health(AgentModule::financialHealth);
    start();
    showWindow();
    ModulesView& host = *window().root()->modules();
    // Building ahead must still be under way here, or opening the heat radar next would not show a
    // screen being built before its turn.
    ASSERT_TRUE(host.isBuildingAhead());
    viewModel().setSelectedModule(AgentModule::heatRadar);
    ASSERT_EQ(heatRadar.built.size(), 1u) << "a module opened before its turn is built at once";
    ASSERT_TRUE(testing::waitUntil([&] { return !host.isBuildingAhead(); }, std::chrono::seconds(30)));
    EXPECT_EQ(heatRadar.built.size(), 1u) << "and not again";
    ASSERT_EQ(health.built.size(), 1u) << "the others are built ahead";
    EXPECT_FALSE(health.built[0]->isVisible());
    EXPECT_EQ(host.screen(), heatRadar.built[0]);
    EXPECT_TRUE(heatRadar.built[0]->isVisible());

    viewModel().setSelectedModule(AgentModule::financialHealth);
    EXPECT_EQ(health.built.size(), 1u);
    EXPECT_EQ(host.screen(), health.built[0]);
    EXPECT_TRUE(health.built[0]->isVisible());
    EXPECT_FALSE(heatRadar.built[0]->isVisible());
}

TEST_F(ShellTest, AStartOnARestoredModuleBuildsItsScreenAtOnce)
{
    CountingScreen watch(AgentModule::dragonTigerWatch);
    // The settings have to be written before start(), which restores the last module from them.
    // The screen is then expected with no wait in between.
    writeSettings({{"lastModule", "dragonTigerWatch"}, {"language", "en"}});
    start();
    ASSERT_EQ(watch.built.size(), 1u);
    EXPECT_EQ(window().root()->modules()->screen(), watch.built[0]);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Institution & Hot-Money Watch"));
}

TEST_F(ShellTest, AScreenMaySendTheUserBackToTheGridFromItsOwnClick)
{
    QPointer<QPushButton> back;
    const ScreenRegistration registration(AgentModule::cashFlowAudit, [&back](AppViewModel& app) {
        auto* button = new QPushButton;
        // The selection changes while the button is still emitting its own signal. Deleting the
        // button at that moment would return control into a destroyed object, so the host has to
        // leave it alive.
        QObject::connect(button, &QPushButton::clicked, [&app] { app.setSelectedModule(std::nullopt); });
        back = button;
        return button;
    });
    start();
    window().show();
    viewModel().setSelectedModule(AgentModule::cashFlowAudit);
    ASSERT_TRUE(back);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(window().root()->modules()->screen(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(back.isNull()) << "kept for the next visit";
    EXPECT_TRUE(back->isHidden());
}

TEST_F(ShellTest, TheGridComesBackScrolledToTheTop)
{
    start();
    window().resize(MainWindow::minimumContentSize);
    window().show();
    ModuleGridView& grid = *window().root()->modules()->grid();
    // Lets the layout run, since the scroll bar has no range until the content has been measured.
    QApplication::processEvents();
    ASSERT_GT(grid.verticalScrollBar()->maximum(), 0) << "the grid needs to scroll at the minimum size";
    // Leaves the grid at its far end, so that a position of 0 after the visit can only come from a
    // reset.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    viewModel().setSelectedModule(AgentModule::limitUpPulse);
    viewModel().setSelectedModule(std::nullopt);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
}

TEST_F(ShellTest, TheNewestLiveScreenRegistrationWins)
{
    start();
    const auto build = [](const char* name) {
        return [name](AppViewModel&) {
            auto* widget = new QWidget;
            widget->setObjectName(QString::fromLatin1(name));
            return widget;
        };
    };
    // Builds whatever is registered at this moment and returns its name; an empty string means
    // there is no factory. The factory hands over ownership, so the widget is deleted on return.
    const auto builtName = [this](AgentModule module) {
        const ViewFactory factory = screenFactory(module);
        if (!factory)
            return QString();
        std::unique_ptr<QWidget> widget(factory(viewModel()));
        return widget->objectName();
    };
    EXPECT_TRUE(builtName(AgentModule::financialHealth).isEmpty());
    {
        // Each registration lasts as long as its block. The inner one covers the outer, which
        // comes back into force when the inner ends, and after both the module has no screen
        // again.
        const ScreenRegistration real(AgentModule::financialHealth, build("real"));
        EXPECT_EQ(builtName(AgentModule::financialHealth), QStringLiteral("real"));
        {
            const ScreenRegistration standIn(AgentModule::financialHealth, build("stand-in"));
            EXPECT_EQ(builtName(AgentModule::financialHealth), QStringLiteral("stand-in"));
            EXPECT_TRUE(builtName(AgentModule::heatRadar).isEmpty()) << "other modules are untouched";
        }
        EXPECT_EQ(builtName(AgentModule::financialHealth), QStringLiteral("real"));
    }
    EXPECT_TRUE(builtName(AgentModule::financialHealth).isEmpty());
}

} // namespace
} // namespace vantrel
