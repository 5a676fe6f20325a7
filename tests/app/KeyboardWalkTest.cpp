// The whole application over the fake market on loopback, worked with the keyboard only: key events
// sent to the focused widget, as a user's keys arrive, on every module screen at 1240 × 824.
#include "app/MainWindow.h"
#include "app/ModuleCommandMenu.h"
#include "app/ModulesView.h"
#include "app/QtMainExecutor.h"
#include "app/RootView.h"
#include "app/SidebarView.h"
#include "app/VantrelApp.h"
#include "data/CurlTransport.h"
#include "models/AppViewModel.h"
#include "models/CashFlowAuditModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/FinancialHealthModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/LimitUpPulseModel.h"
#include "models/MarketTrendModel.h"
#include "screens/cashflow/CashFlowAuditPresentation.h"
#include "screens/cashflow/CashFlowAuditView.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "screens/industry/IndustryMatrixView.h"
#include "screens/trend/MarketTrendView.h"
#include "screens/trend/StockResearchCard.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/charts/BubbleChart.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/charts/TopologyCanvas.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/PaintedCells.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/SmallButton.h"
#include "ui/input/ReadingOrder.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/layout/HorizontalScroller.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleTable.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenPage.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Pairs a module with a test of whether its model still loads, so that one helper can wait for
// each screen in the table. The predicates capture nothing and are given the view model at each
// call, which lets one static table serve all the tests although each test builds an application
// of its own.
struct Screen {
    AgentModule module;
    std::function<bool(const AppViewModel&)> busy;
};

// The order matters: the tests pick screens by position, such as screens()[2] for the heat radar
// or screens()[6] for the cash-flow audit, and one test expects sidebar row 2 to be the module at
// index 2. An entry put in the middle shifts those indices. The vector is static, so the test
// tables may keep references to its elements.
const std::vector<Screen>& screens()
{
    static const std::vector<Screen> all = {
        {AgentModule::limitUpPulse, [](const AppViewModel& app) { return app.limitUpPulse().isLoading(); }},
        {AgentModule::dragonTigerTopology,
         [](const AppViewModel& app) { return app.dragonTigerTopology().isLoading(); }},
        {AgentModule::heatRadar,
         [](const AppViewModel& app) { return app.heatRadar().isLoading() || app.heatRadar().isLoadingTrend(); }},
        {AgentModule::marketTrend,
         [](const AppViewModel& app) { return app.marketTrend().isLoading() || app.marketTrend().isLoadingStock(); }},
        {AgentModule::dragonTigerWatch, [](const AppViewModel& app) { return app.dragonTigerWatch().isLoading(); }},
        {AgentModule::industryMatrix,
         [](const AppViewModel& app) {
             // Three modules load in two parts: the heat radar with its trend, the market trend
             // with a stock, and the industry matrix with its evidence. They count as busy while
             // either part runs, since waiting for the first alone would let a test read a screen
             // whose second half is still to come.
             return app.industryMatrix().isLoading() || app.industryMatrix().isLoadingEvidence();
         }},
        {AgentModule::cashFlowAudit, [](const AppViewModel& app) { return app.cashFlowAudit().isLoading(); }},
        {AgentModule::financialHealth, [](const AppViewModel& app) { return app.financialHealth().isLoading(); }},
    };
    return all;
}

using testing::named;

using testing::accessibleName;
using testing::setLanguage;

bool selectedState(QWidget* widget)
{
    // A widget without an accessible object counts as not selected, so an expectation of true
    // fails on it while an expectation of false passes.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face && face->state().selected;
}

// Whether the widget looks otherwise with the focus than without it: the focus mark is painted.
bool showsMark(QWidget* widget)
{
    // The widget must hold the focus at the call, or both pictures are taken without it and come
    // out equal.
    const QImage marked = widget->grab().toImage();
    widget->clearFocus();
    const QImage unmarked = widget->grab().toImage();
    // The focus goes back with the Tab reason, as the keyboard would have given it, so the mark
    // returns and a walk can go on from the same widget. Left cleared, the next key press would
    // find no focused widget.
    widget->setFocus(Qt::TabFocusReason);
    return marked != unmarked;
}

// Each test gets a served deployment and an application of its own, so selections, language and
// loaded reports don't carry over from one test to the next. Within a test they do: a second open
// of a screen finds what the first one left.
class KeyboardWalkTest : public ::testing::Test, protected testing::ServedDeployment {
protected:
    KeyboardWalkTest() : ServedDeployment({.apiKey = "test-key"}) {}

    void SetUp() override
    {
        window().resize(1240, 824);
        window().show();
        window().activateWindow();
        // QApplication::focusWidget() gives a widget only while a window of the application is
        // active, and press and walk send their keys there. Without this wait the first key could
        // come before there is any focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // Objects given to deleteLater go only when their deferred delete event is delivered. Sending
    // those events here, before the fixture's members are destroyed, lets the widgets replaced
    // during the test go while the application they belong to still stands.
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    MainWindow& window() { return app.mainWindow(); }
    // Asked anew at each call, because opening a module changes the screen shown. A pointer kept
    // from before an open may be to the screen that was left.
    QWidget* screen() const { return app.mainWindow().root()->modules()->screen(); }

    // Opens the module with its shortcut, as a user would, and waits for its loads.
    void open(const Screen& shown)
    {
        // The shortcut is read from the menu's action instead of being written out here, so the
        // tests follow a changed key binding. It is sent to the window, which works wherever the
        // focus stands.
        const QKeySequence shortcut = window().moduleMenu()->moduleAction(shown.module)->shortcut();
        QTest::keySequence(&window(), shortcut);
        settle(shown);
    }

    // Also used after a refresh or a key that starts a load. A timeout is recorded with EXPECT, so
    // the test goes on with whatever is shown, and the checks after it may then fail as a
    // consequence.
    void settle(const Screen& shown)
    {
        // Both conditions are needed: a model may be done while the page still adds its cards. A
        // test that walked the controls then would miss those that come later.
        EXPECT_TRUE(testing::waitUntil([&] { return !shown.busy(app.viewModel()) && !buildingBlock(); }, 60s));
        // Handling one posted event can post another, as when a new card asks for a layout, so a
        // few passes are run before focus and positions are read.
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
    }

    // Opens the module and brings it everything it shows: the industries from their refresh, the market
    // trend's report from its refresh and a stock's research (its tiles and its own report).
    void openFilled(const Screen& shown)
    {
        // Safe to call for all screens: the six without a branch below are just opened. The steps
        // of the market trend run one after the other, the report's refresh settled before the
        // research starts, so the two loads don't overlap.
        open(shown);
        if (shown.module == AgentModule::industryMatrix) {
            qobject_cast<IndustryMatrixView*>(screen())->refreshButton()->click();
            settle(shown);
        } else if (shown.module == AgentModule::marketTrend) {
            qobject_cast<MarketTrendView*>(screen())->refreshButton()->click();
            settle(shown);
            auto* research = screen()->findChild<StockResearchCard*>();
            QTest::keyClicks(research->symbolField(), QStringLiteral("600519"));
            QTest::mouseClick(research->researchButton(), Qt::LeftButton);
            // The busy test is false before the research has begun as well as after it has ended,
            // so it can't tell the two apart alone. Asking for the tile grid too makes the wait
            // last until there are tiles to look at.
            EXPECT_TRUE(testing::waitUntil([&] { return research->kpiGrid() && !shown.busy(app.viewModel()); }, 60s));
            settle(shown);
        }
    }

    // Whether the shown screen's cards are still coming, a turn each.
    bool buildingBlock() const
    {
        // The cast gives null for a screen that isn't a ScreenPage, and for no screen at all. Both
        // count as not building, so settle then depends on the model alone.
        const auto* page = qobject_cast<const ScreenPage*>(screen());
        return page && page->isBuildingBlock();
    }

    // Presses the key on the focused widget and lets what it started run.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focused widget is looked up for each key, since the key before may have moved the
        // focus or replaced the widget. The assertion leaves only this helper: without a focus the
        // failure is recorded, no key is sent and the calling test goes on.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
        QApplication::processEvents();
    }

    // The focused widgets Tab (or Shift+Tab) reaches from the focused one until the focus comes back round
    // to where it started, the start first.
    std::vector<QPointer<QWidget>> walk(bool forward)
    {
        // Guarded pointers, because a key may lead to a control being deleted during the walk.
        // Such an entry then reads as null, which the callers can check, where a plain pointer
        // would dangle.
        std::vector<QPointer<QWidget>> reached{QApplication::focusWidget()};
        // A bound for a walk that never comes back to its start, for example because the start was
        // deleted and its guarded pointer, now null, equals no focused widget.
        for (int step = 0; step < 600; ++step) {
            press(forward ? Qt::Key_Tab : Qt::Key_Backtab);
            QWidget* focused = QApplication::focusWidget();
            EXPECT_NE(focused, nullptr) << "the focus went from " << named(reached.back())
                                        << (reached.back() && reached.back()->isVisible() ? " (shown)" : " (gone)");
            // The start is not added a second time. With controls A, B and C and the focus on A,
            // the walk stores A, B, C and stops at the third Tab, which leaves the focus on A
            // again, ready for a walk the other way.
            if (focused == reached.front() || !focused)
                break;
            reached.push_back(focused);
        }
        return reached;
    }

    // As a member of the derived class it is built after the deployment base, whose temporary
    // directory it is given, and destroyed before it. The transport is the real one, so requests
    // go over loopback to the fake market instead of being answered inside the process.
    VantrelApp app{std::make_unique<AppViewModel>(temporary.path(), std::make_shared<QtMainExecutor>(),
                                                  std::make_shared<CurlTransport>())};
};

// Every control inside `scope` that the mouse can press or type into.
std::vector<QWidget*> pressable(const QWidget& scope)
{
    std::vector<QWidget*> found;
    for (QWidget* widget : scope.findChildren<QWidget*>()) {
        // Left out are widgets that can't be used at the moment, those that let the mouse through,
        // and those with a focus proxy: Tab puts the focus on the proxy, so they never are the
        // focused widget themselves.
        if (!widget->isVisible() || !widget->isEnabled() || widget->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            widget->focusProxy())
            continue;
        // Buttons are taken whatever their focus policy, so a button that refuses the Tab key is
        // listed and then fails the reachability check. Other widgets count only if their policy
        // has the Tab bit; one with click focus alone is passed over.
        if (qobject_cast<QAbstractButton*>(widget) || (widget->focusPolicy() & Qt::TabFocus)) {
            // A QScrollArea may take the focus as the container of a page and is no control to
            // press. Lists and text fields are scroll areas too, but of the wider base class, so
            // this cast fails for them and they stay in the result.
            if (!qobject_cast<QScrollArea*>(widget))
                found.push_back(widget);
        }
    }
    return found;
}

// Whether the rectangle of `chart` stands wholly inside the page's visible part.
bool inView(QScrollArea& page, const QWidget& chart, const QRectF& rect)
{
    // The rectangle comes in the chart's own coordinates and is compared in the viewport's, so the
    // answer depends on how far the page is scrolled. The corner and size are rounded to whole
    // pixels, and a rectangle that sticks out by a pixel counts as out of view.
    const QRect shown(chart.mapTo(page.viewport(), rect.topLeft().toPoint()), rect.size().toSize());
    return page.viewport()->rect().contains(shown);
}

QRect inPage(const QWidget* widget, const QWidget* page)
{
    // Measured from the page widget, not its viewport, so the result doesn't change as Tab scrolls
    // the page. That lets positions be compared after the walk has ended. The page must be an
    // ancestor of the widget, as mapTo requires.
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

// One walk gives the data for all the checks: the controls inside the page are compared pairwise
// for reading order, the whole ring is compared with what the mouse can press, and a second walk
// backwards must give the same ring.
TEST_F(KeyboardWalkTest, TabWalksEveryScreenInReadingOrderToEveryPressableControl)
{
    for (const Screen& shown : screens()) {
        SCOPED_TRACE(std::string(rawValue(shown.module)));
        open(shown);
        ASSERT_NE(screen(), nullptr);
        // Opening the module leaves the focus on the first control of its screen's content, not on the
        // header's back button, where a stray Enter would leave the screen.
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(screen()->isAncestorOf(first) && first->isVisible()) << named(first);
        const auto* header = screen()->findChild<ModuleHeader*>();
        ASSERT_NE(header, nullptr);
        EXPECT_NE(first, static_cast<QWidget*>(header->backButton()));

        const std::vector<QPointer<QWidget>> forward = walk(true);
        // Only a direct child is looked for, since cards and tables further down may hold scroll
        // areas of their own that would otherwise be found.
        const auto* area = screen()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(area, nullptr);
        const QWidget* page = area->widget();
        std::vector<QWidget*> onScreen;
        for (const QPointer<QWidget>& widget : forward)
            if (widget && screen()->isAncestorOf(widget)) {
                // Each control of the screen has to be part of the scrolled page. The condition
                // below repeats the check because an expectation doesn't stop the loop, and inPage
                // needs the page as an ancestor.
                EXPECT_TRUE(page->isAncestorOf(widget)) << named(widget) << " beside the page";
                if (page->isAncestorOf(widget))
                    onScreen.push_back(widget);
            }
        // In reading order from the page's first control, the back button.
        const auto back = std::find(onScreen.begin(), onScreen.end(), static_cast<QWidget*>(header->backButton()));
        EXPECT_NE(back, onScreen.end()) << "Tab reaches the back button";
        // The walk began at the first control of the content, so the header's controls come last
        // in it. If it gave A, B, back, H, the rotation makes it back, H, A, B, the order from the
        // top of the page. With the back button not found, the call leaves the list as it was.
        std::rotate(onScreen.begin(), back, onScreen.end());
        for (std::size_t i = 1; i < onScreen.size(); ++i) {
            const QRect before = inPage(onScreen[i - 1], page);
            // Four pixels of slack allow for controls of a line that aren't aligned exactly. If
            // the control before has its top at 100, its left at 50 and a width of 120, its right
            // is 169: the next one passes with a top of at least 96, or, when higher up, with a
            // left of at least 165.
            const QRect after = inPage(onScreen[i], page);
            // Lower down, or in the line (or the card) to the right.
            EXPECT_TRUE(after.top() >= before.top() - 4 || after.left() >= before.right() - 4)
                << named(onScreen[i - 1]) << " at " << before.x() << "," << before.y() << " then " << named(onScreen[i])
                << " at " << after.x() << "," << after.y();
        }
        // As a set for the lookups below. A control deleted during the walk goes in as null, which
        // the next check reports on its own.
        const std::set<QWidget*> reached(forward.begin(), forward.end());
        EXPECT_TRUE(std::all_of(forward.begin(), forward.end(), [](const QPointer<QWidget>& widget) { return widget; }))
            << "a control went while the walk went on";
        // The scope is the root view, so the sidebar's controls are asked for along with the
        // screen's: the walk has to pass through both.
        for (QWidget* control : pressable(*window().root()))
            EXPECT_TRUE(reached.count(control)) << "never reached: " << named(control);

        // Shift+Tab walks the same controls backwards.
        std::vector<QPointer<QWidget>> backward = walk(false);
        // The start comes first in both walks and only the rest is in the opposite order. Forward
        // gives A, B, C and backward A, C, B; turning round everything after the first makes the
        // two equal. The walk holds at least its start, so begin() + 1 is valid.
        std::reverse(backward.begin() + 1, backward.end());
        EXPECT_EQ(backward, forward);
    }
}

// Where an opened screen's focus belongs: on its first control below the header when that shows with
// the page at its top, else on the header's first control after the way back.
QWidget* openingPlace(QWidget& screen)
{
    const auto* header = screen.findChild<ModuleHeader*>();
    // The list is in reading order with the way back at index 0, which is why index 1 below is the
    // header's next control.
    const std::vector<QWidget*> controls = ReadingOrder::controls(screen);
    const auto below = std::find_if(controls.begin(), controls.end(),
                                    [header](const QWidget* control) { return !header->isAncestorOf(control); });
    // The control's lower edge is measured in page coordinates, which equals its place in the
    // viewport when the page is at its top. With a viewport 700 high, a control 30 high at y 660
    // ends at 690 and is chosen; at y 680 it ends at 710 and the header's control is chosen
    // instead.
    QScrollArea* page = testing::pageOf(screen);
    if (below != controls.end() &&
        (*below)->mapTo(page->widget(), QPoint(0, (*below)->height())).y() <= page->viewport()->height())
        return *below;
    // With a single control there is nothing after the way back, and null makes the caller's
    // comparison fail instead of reading past the end.
    return controls.size() > 1 ? controls[1] : nullptr;
}

TEST_F(KeyboardWalkTest, EveryOpeningPutsTheFocusOnTheSamePlaceInViewWithThePageAtItsTop)
{
    // Twice round, each screen left from a control some Tabs down its page: the second visit finds
    // the screen built and its report in the model.
    std::map<AgentModule, ReadingOrder::Place> firstVisit;
    // The outer loop is the round, so all the other screens are opened between the two visits to
    // one. The second visit thus comes from another module, not from a repeated shortcut on the
    // screen already shown.
    for (const int round : {1, 2}) {
        for (const Screen& shown : screens()) {
            SCOPED_TRACE(std::string(rawValue(shown.module)) + " visit " + std::to_string(round));
            open(shown);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QScrollArea* page = testing::pageOf(*screen());
            EXPECT_EQ(page->verticalScrollBar()->value(), 0) << "the page at its top";
            ASSERT_TRUE(screen()->isAncestorOf(focused)) << named(focused) << " beside the screen";
            EXPECT_EQ(focused, openingPlace(*screen()))
                << named(focused) << " instead of " << named(openingPlace(*screen()));
            EXPECT_TRUE(inView(*page, *focused, QRectF(focused->rect()))) << named(focused) << " out of view";
            // The visits are compared by kind, accessible name and position, not by pointer: the
            // widget in that place may be another object the second time.
            const ReadingOrder::Place place = ReadingOrder::placeOf(*focused, *page);
            if (round == 1) {
                firstVisit[shown.module] = place;
            } else {
                const ReadingOrder::Place& before = firstVisit[shown.module];
                EXPECT_EQ(place.kind, before.kind);
                EXPECT_EQ(place.accessibleName, before.accessibleName);
                EXPECT_EQ(place.at, before.at);
            }
            // Moves the focus off the opening place after the checks, so that finding it there on
            // the next visit is the work of the opening and not just a focus that stayed put.
            for (int step = 0; step < 6; ++step)
                press(Qt::Key_Tab);
        }
    }
}

TEST_F(KeyboardWalkTest, EachTabShowsTheMarkOnAShownControlAndAMousePressLeavesNone)
{
    for (const Screen& shown : screens()) {
        SCOPED_TRACE(std::string(rawValue(shown.module)));
        open(shown);
        // A fixed number of steps, not a full walk: on a screen with fewer stops the focus comes
        // round and some controls are checked twice, which does no harm. Each pass can press Tab
        // on the same chain because showsMark gives the focus back.
        for (int step = 0; step < 40; ++step) {
            press(Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            ASSERT_TRUE(focused->isVisible()) << named(focused);
            EXPECT_TRUE(showsMark(focused)) << "no mark on " << named(focused);
            // The screen reader's name for it.
            EXPECT_FALSE(accessibleName(focused).isEmpty()) << "no name: " << named(focused);
        }
        // A press of the mouse beside the control, on a text that takes no focus, takes the mark away.
        QWidget* focused = QApplication::focusWidget();
        const QImage marked = focused->grab().toImage();
        // The section header takes no focus, so the control keeps it, as the assertion after this
        // checks. The two pictures then differ by the mark alone and not by a lost focus.
        QTest::mouseClick(window().root()->sidebar()->sectionHeader(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), focused);
        EXPECT_NE(focused->grab().toImage(), marked) << "mark left on " << named(focused);
    }
}

// Tabs on from the focused widget until `wanted` holds for the focused one (at once if it holds for the
// focused one already: an opened screen may start there); false when the walk comes back round first.
bool tabUntil(const std::function<bool(QWidget*)>& wanted)
{
    // On success the focus stays on the widget found, and the callers take it from
    // QApplication::focusWidget(). After the first check the start is only compared, never used,
    // so it does no harm if a rebuild deletes it during the walk.
    QWidget* start = QApplication::focusWidget();
    if (start && wanted(start))
        return true;
    for (int step = 0; step < 600; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        // Coming round to the start, or losing the focus, means that no stop on the way fitted.
        // The bound of 600 ends a walk that does neither.
        if (!focused || focused == start)
            return false;
        if (wanted(focused))
            return true;
    }
    return false;
}

// For rows told apart by their object name. Where a class is enough, the tests ask inherits()
// instead, with the class name written in full, namespace included, as the meta-object has it.
bool isNamed(const QWidget* widget, const char* name)
{
    return widget->objectName() == QLatin1String(name);
}

TEST_F(KeyboardWalkTest, OnlyTheFocusedControlTellsItIsFocusedAndTheSidebarsRowThatItIsSelected)
{
    open(screens()[2]);
    QListWidget* list = window().root()->sidebar()->moduleList();
    // The heat radar is at index 2 both in the table of screens and in the list, so this is the
    // row of the module just opened and has to stay selected for the whole loop.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(list)->child(2);
    ASSERT_NE(row, nullptr);
    bool listReached = false;
    // Runs until the list has been reached and left again, so the row is seen before, during and
    // after the list has the focus. With the list never reached it ends after 80 steps, and the
    // check after the loop reports that.
    for (int step = 0; step < 80 && !(listReached && QApplication::focusWidget() != list); ++step) {
        SCOPED_TRACE(named(QApplication::focusWidget()));
        EXPECT_FALSE(testing::focusedObjects(window()).empty());
        EXPECT_EQ(testing::focusedBesideTheControl(window()), std::vector<std::string>{});
        EXPECT_TRUE(row->state().selected);
        // The row is focused exactly while the list is, whereas its selected state must hold
        // wherever the focus stands. Mixing the two would make a screen reader find two focused
        // objects at once.
        EXPECT_EQ(row->state().focused, QApplication::focusWidget() == list);
        listReached = listReached || QApplication::focusWidget() == list;
        press(Qt::Key_Tab);
    }
    EXPECT_TRUE(listReached);

    open(screens()[6]); // the cash-flow audit: a text field is a scroll area round its viewport
    // The focus sits on the field while its viewport is a separate widget inside it, a case where
    // two objects could both claim the focus. The check below wants none besides the control.
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::PoolTextField"); }));
    EXPECT_EQ(testing::focusedBesideTheControl(window()), std::vector<std::string>{});
}

TEST_F(KeyboardWalkTest, SpaceAndEnterPressTheFocusedRowAsAClickWould)
{
    open(screens()[4]); // the dragon-tiger watch: its players' and its stocks' rows
    auto& watch = app.viewModel().dragonTigerWatch();
    // What differs between the two lists: the object name of their rows, how the selection is read
    // and how it is taken back. The functions work on the watch model by reference, so they see
    // its state at the moment of the call.
    struct Rows {
        const char* name;
        std::function<std::optional<std::string>()> selected;
        std::function<void()> clear;
    };
    const Rows kinds[] = {
        {"playerLine", [&] { return watch.selectedPlayer(); }, [&] { watch.setSelectedPlayer(std::nullopt); }},
        {"stockLine", [&] { return watch.selectedStock(); }, [&] { watch.setSelectedStock(std::nullopt); }},
    };
    for (const Rows& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A row press toggles. Starting with nothing selected makes the first Space a selection;
        // on a row already selected it would take the selection back and leave no value to
        // compare.
        kind.clear();
        ASSERT_TRUE(tabUntil([&](QWidget* focused) { return isNamed(focused, kind.name); }));
        // The row is remembered by its accessible name because its widget may be replaced when the
        // selection changes. onTheRow then accepts a new widget that has the same object name and
        // the same accessible name.
        const QString rowName = accessibleName(QApplication::focusWidget());
        const auto onTheRow = [&] {
            QWidget* focused = QApplication::focusWidget();
            return focused && isNamed(focused, kind.name) && accessibleName(focused) == rowName;
        };
        press(Qt::Key_Space);
        const auto chosen = kind.selected();
        ASSERT_TRUE(chosen.has_value());
        // The list is made anew around the selection; the focus, and its mark, stay on the row.
        ASSERT_TRUE(testing::waitUntil(onTheRow)) << named(QApplication::focusWidget());
        EXPECT_TRUE(showsMark(QApplication::focusWidget()));
        // A second press takes the selection back, as a second click does, and a click makes it again.
        press(Qt::Key_Return);
        // Return has to undo what Space did, which shows that both keys take the same path as a
        // click. The click further on must then give the very selection the first press gave.
        EXPECT_FALSE(kind.selected().has_value());
        ASSERT_TRUE(testing::waitUntil(onTheRow));
        QTest::mouseClick(QApplication::focusWidget(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(kind.selected(), chosen);
    }

    open(screens()[5]); // the industry matrix: Space on its refresh button, then on one of its rows
    SmallButton* refresh = qobject_cast<IndustryMatrixView*>(screen())->refreshButton();
    ASSERT_TRUE(tabUntil([&](QWidget* focused) { return focused == refresh; }));
    press(Qt::Key_Space);
    settle(screens()[5]);
    auto& industry = app.viewModel().industryMatrix();
    // Read only after the refresh has settled, so that a selection made by the new data isn't
    // taken for the effect of the Space press below.
    const auto before = industry.selectedCode();
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::IndustryRowView"); }));
    press(Qt::Key_Space);
    EXPECT_NE(industry.selectedCode(), before);
}

TEST_F(KeyboardWalkTest, UpAndDownInTheSidebarOpenTheNextModuleAndEnterOpensACard)
{
    open(screens()[0]);
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("QListWidget"); }));
    press(Qt::Key_Down);
    // The list opens a module as soon as its current row moves, with no Enter needed. The selected
    // module is read straight after the key, without waiting for the loads the move has started.
    EXPECT_EQ(app.viewModel().selectedModule(), AgentModule::dragonTigerTopology);
    press(Qt::Key_Up);
    EXPECT_EQ(app.viewModel().selectedModule(), AgentModule::limitUpPulse);

    // Back to the module grid with Space on the brand header, then Enter on a card.
    QWidget* brand = window().root()->sidebar()->brandHeader();
    ASSERT_TRUE(tabUntil([&](QWidget* focused) { return focused == brand; }));
    press(Qt::Key_Space);
    // No selected module means that the grid of cards is shown. It has to hold before the walk
    // below, since the cards belong to the grid.
    ASSERT_FALSE(app.viewModel().selectedModule().has_value());
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::ModuleCard"); }));
    press(Qt::Key_Return);
    ASSERT_TRUE(app.viewModel().selectedModule().has_value());
    // The focus is on the opened screen's first control, not on the card it left.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(screen()->isAncestorOf(focused) && focused->isVisible()) << named(focused);
}

TEST_F(KeyboardWalkTest, ArrowsStepThroughAChartsPointsAndSpacePressesTheOneReached)
{
    // The two charts differ only in their screen, their class and where their selection is kept,
    // so one body serves both. The selection is read through a function because each chart's model
    // keeps it under its own name.
    struct Case {
        const Screen& screen;
        const char* chart;
        std::function<std::optional<std::string>(const AppViewModel&)> selection;
    };
    const Case cases[] = {
        {screens()[1], "vantrel::TopologyCanvas",
         [](const AppViewModel& app) { return app.dragonTigerTopology().selectedNodeID(); }},
        {screens()[2], "vantrel::RadarCanvas", [](const AppViewModel& app) { return app.heatRadar().selectedCode(); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.chart);
        open(row.screen);
        ASSERT_TRUE(tabUntil([&](QWidget* focused) { return focused->inherits(row.chart); }));
        QWidget* chart = QApplication::focusWidget();
        // The name while no point is reached. It is kept to show that the arrows change it to the
        // name of a point.
        const QString title = accessibleName(chart);
        EXPECT_FALSE(title.isEmpty());
        // Taken with the focus already on the chart, so a difference later comes from the mark
        // having moved to a point and not from the chart gaining the focus.
        const QImage before = chart->grab().toImage();
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        // The point reached is named as its tooltip shows it, and the mark has moved onto it.
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_NE(accessibleName(chart), title);
        EXPECT_TRUE(QToolTip::text().contains(accessibleName(chart).toHtmlEscaped()))
            << QToolTip::text().toStdString() << " / " << accessibleName(chart).toStdString();
        EXPECT_NE(chart->grab().toImage(), before);
        press(Qt::Key_Escape);
        // A tooltip is hidden with a short delay, hence the wait. Closing it must not forget the
        // point reached, because the Space below is expected to press that point.
        EXPECT_TRUE(testing::waitUntil([] { return !QToolTip::isVisible(); }));
        const auto selectedBefore = row.selection(app.viewModel());
        EXPECT_FALSE(selectedState(chart));
        press(Qt::Key_Space);
        // Both checks are needed: a selection that was taken back would also differ from the one
        // before, and a value alone might have been there from the start.
        EXPECT_NE(row.selection(app.viewModel()), selectedBefore);
        EXPECT_TRUE(row.selection(app.viewModel()).has_value());
        EXPECT_TRUE(selectedState(QApplication::focusWidget()))
            << "the point pressed reports that it is the selected one";
    }
}

TEST_F(KeyboardWalkTest, TheRadarsArrowsReachOnlyTheDotsItDraws)
{
    open(screens()[2]);
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::RadarCanvas"); }));
    auto* radar = qobject_cast<RadarCanvas*>(QApplication::focusWidget());
    // Points are compared by their help text, which is also the chart's accessible name once one
    // is reached. dots() and placed() are read with the same index, so entry i of one describes
    // entry i of the other.
    std::set<std::string> drawn;
    const std::vector<RadarDotGeometry> dots = radar->dots();
    for (std::size_t i = 0; i < dots.size(); ++i)
        if (dots[i].drawn)
            drawn.insert(radar->helpText(radar->placed()[i].point).toStdString());
    // With all the dots drawn, the test could not tell arrows that skip the hidden ones from
    // arrows that visit everything.
    ASSERT_LT(drawn.size(), radar->placed().size()) << "the fixture leaves some dots outside the chart";
    std::set<std::string> reached;
    // As many steps as there are points, drawn or not, which is more than the drawn ones need even
    // if the first key only enters the chart. The sets must then be equal: a missing name is a dot
    // not reached, an extra one a dot that isn't drawn.
    for (std::size_t step = 0; step < radar->placed().size(); ++step) {
        press(Qt::Key_Right);
        reached.insert(accessibleName(radar).toStdString());
    }
    EXPECT_EQ(reached, drawn);
}

// The platform tooltip's window while it shows.
QWidget* shownToolTip()
{
    // Qt gives no access to the tooltip's widget, so it is looked for among the top-level widgets
    // by the class name Qt uses inside. The visibility test matters because a hidden label may
    // still be in the list.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    return nullptr;
}

TEST_F(KeyboardWalkTest, TopologyArrowsWalkAColumnAndCrossToTheNearestNodeWithThePageFollowing)
{
    open(screens()[1]);
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::TopologyCanvas"); }));
    auto* canvas = qobject_cast<TopologyCanvas*>(QApplication::focusWidget());
    QScrollArea* page = testing::pageOf(*screen());
    using Kind = TopologyGraph::NodeKind;
    // Positions are in the canvas's own coordinates, so this one list stays valid while the page
    // scrolls, and each check maps them to the screen or the viewport when it needs to.
    const std::vector<TopologyCanvas::ShownNode> nodes = canvas->shownNodes();
    const auto column = [&](Kind kind) {
        std::vector<TopologyCanvas::ShownNode> found;
        for (const auto& shown : nodes)
            if (shown.node->kind == kind)
                found.push_back(shown);
        // From top to bottom, so front() is the head of a column and back() its foot, which the
        // moves below rely on.
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a.row.dotCentre.y() < b.row.dotCentre.y(); });
        return found;
    };
    const auto seats = column(Kind::player);
    const auto stocks = column(Kind::stock);
    ASSERT_FALSE(seats.empty());
    // With more than two stocks the column has nodes between its ends, so the steps down it aren't
    // just a jump from first to last.
    ASSERT_GT(stocks.size(), 2u);
    // What the node reached shows: its name for a screen reader, its tooltip by it, the page round it.
    const auto expectReached = [&](const TopologyCanvas::ShownNode& shown) {
        // The assertion on the tooltip leaves only this lambda: a node without one is reported and
        // the walk goes on to the next.
        const QString text = TopologyCanvas::helpText(*shown.node);
        EXPECT_EQ(accessibleName(canvas), text);
        QWidget* tip = shownToolTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(QToolTip::text().contains(text.toHtmlEscaped())) << QToolTip::text().toStdString();
        // By the node, wherever the screen leaves the tooltip room to stand there (the offscreen screen is
        // lower than the window).
        const QPoint dot = canvas->mapToGlobal(shown.row.dotCentre.toPoint());
        // The distance is checked only if three tooltip heights fit on the screen below the node.
        // With a tooltip 60 high, the point 180 below the dot has to be on the screen; otherwise
        // the platform may move the tooltip up and its distance says nothing.
        if (tip->screen()->geometry().contains(dot + QPoint(0, 3 * tip->height())))
            EXPECT_LT(std::abs(tip->geometry().top() - dot.y()), 48)
                << "the tooltip at " << tip->y() << ", the node at " << dot.y();
        // The box round the whole dot: a centre at (100, 80) with radius 5 gives a box from (95,
        // 75), 10 wide and 10 high. The page has to show all of it, not just its middle.
        const QRectF dotBox(shown.row.dotCentre - QPointF(shown.radius, shown.radius), QSizeF(2, 2) * shown.radius);
        EXPECT_TRUE(inView(*page, *canvas, dotBox)) << text.toStdString() << " out of view";
    };
    // The first of the column's nodes nearest in height to `shown`.
    const auto nearestTo = [](const std::vector<TopologyCanvas::ShownNode>& beside,
                              const TopologyCanvas::ShownNode& shown) {
        // The first of equals wins, so on a tie the upper node is expected. For a node at height
        // 50 and neighbours at 40, 60 and 100, both 40 and 60 are 10 away and the one at 40 is
        // taken. The column must not be empty, which the assertions above make sure of.
        return *std::min_element(beside.begin(), beside.end(), [&](const auto& a, const auto& b) {
            return std::abs(a.row.dotCentre.y() - shown.row.dotCentre.y()) <
                std::abs(b.row.dotCentre.y() - shown.row.dotCentre.y());
        });
    };
    // With no node reached yet, the first arrow key enters at the top of the seats' column.
    press(Qt::Key_Down);
    expectReached(seats.front());
    press(Qt::Key_Right);
    expectReached(nearestTo(stocks, seats.front()));
    // One key more than the longest way up the column needs, so the surplus presses also show that
    // the top doesn't wrap round to the foot.
    for (std::size_t step = 0; step < stocks.size(); ++step)
        press(Qt::Key_Up);
    expectReached(stocks.front());
    // Puts the page back to its top, so that a scroll value above zero after the loop can only
    // come from the page following the nodes.
    page->verticalScrollBar()->setValue(0);
    for (std::size_t step = 1; step < stocks.size(); ++step) {
        press(Qt::Key_Down);
        expectReached(stocks[step]);
    }
    EXPECT_GT(page->verticalScrollBar()->value(), 0) << "the page followed the column down";
    press(Qt::Key_Left);
    expectReached(nearestTo(seats, stocks.back()));
    press(Qt::Key_Right);
    // Crossing over and back need not end on the node it began from: the way back looks for the
    // stock nearest to the seat, which may be another than the last one. The expected node is
    // therefore worked out through the seat.
    expectReached(nearestTo(stocks, nearestTo(seats, stocks.back())));
    for (std::size_t step = 0; step < stocks.size(); ++step)
        press(Qt::Key_Down);
    expectReached(stocks.back());
    press(Qt::Key_Escape);
    EXPECT_TRUE(testing::waitUntil([] { return !QToolTip::isVisible(); }));
    press(Qt::Key_Down); // at the foot of the column the node shows again
    expectReached(stocks.back());

    // Space selects the node reached, even once the page was scrolled away from it, and brings it back.
    page->verticalScrollBar()->setValue(0);
    press(Qt::Key_Space);
    EXPECT_EQ(app.viewModel().dragonTigerTopology().selectedNodeID(), stocks.back().node->id.toStdString());
    // Here the centre alone has to be in view, as a box of one pixel, after the page was scrolled
    // to its top before the press.
    EXPECT_TRUE(inView(*page, *canvas, QRectF(stocks.back().row.dotCentre, QSizeF(1, 1))));
}

TEST_F(KeyboardWalkTest, TheBubbleChartIsATabStopWhoseArrowsReadTheBubblesInReadingOrder)
{
    open(screens()[5]); // the industry matrix, its cache filled by its refresh button
    SmallButton* refresh = qobject_cast<IndustryMatrixView*>(screen())->refreshButton();
    ASSERT_TRUE(tabUntil([&](QWidget* focused) { return focused == refresh; }));
    press(Qt::Key_Space);
    settle(screens()[5]);
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::BubbleChart"); }));
    auto* chart = qobject_cast<BubbleChart*>(QApplication::focusWidget());
    EXPECT_TRUE(showsMark(chart));
    const QString title = accessibleName(chart);
    EXPECT_FALSE(title.isEmpty());
    // Holds indices into items() in the order the arrows visit them, which need not be the order
    // of the items themselves.
    const std::vector<int> order = chart->keyOrder();
    // At least four bubbles, so that the third from the end, used further down, exists and isn't
    // the first one.
    ASSERT_GT(order.size(), 3u);
    // The bubble reached shows its detail card and its name, in view on the page.
    const auto expectReached = [&](int index) {
        const BubbleItem& item = chart->items()[static_cast<std::size_t>(index)];
        EXPECT_EQ(accessibleName(chart), BubbleChart::helpText(item));
        ASSERT_NE(chart->tooltipOverlay(), nullptr) << item.label.toStdString() << " shows no detail";
        EXPECT_EQ(chart->tooltipOverlay()->tooltip().title, item.label);
        // The position is dereferenced without a test, so a bubble the arrows reach must have a
        // place on the chart. One pixel at its centre has to be in view.
        EXPECT_TRUE(inView(*testing::pageOf(*screen()), *chart, QRectF(*chart->position(item), QSizeF(1, 1))));
    };
    std::vector<QPointF> centres;
    for (const int index : order) {
        press(Qt::Key_Right);
        expectReached(index);
        centres.push_back(*chart->position(chart->items()[static_cast<std::size_t>(index)]));
    }
    // Together with the loop above this rules out an order that leaves bubbles out, which would
    // pass the other checks unnoticed.
    EXPECT_EQ(order.size(), chart->items().size()) << "every bubble is reached";
    // From top to bottom, a line at a time.
    for (std::size_t i = 1; i < centres.size(); ++i)
        EXPECT_GE(centres[i].y(), centres[i - 1].y() - 12) << "bubble " << i << " above the one before it";
    press(Qt::Key_Right);
    expectReached(order.back()); // the last stays
    // Up and Left each go back one bubble here. With five bubbles the focus stands on position 4
    // of the order, and the two keys lead to 3 and then 2, which is 5 - 3.
    press(Qt::Key_Up);
    press(Qt::Key_Left);
    expectReached(order[order.size() - 3]);

    press(Qt::Key_Escape);
    // Escape takes the detail card away at once but keeps the bubble reached, so the Space after
    // it still selects that bubble.
    EXPECT_EQ(chart->tooltipOverlay(), nullptr);
    // The id is copied before the press, so the comparison doesn't depend on what the chart holds
    // once the selection has changed.
    const QString reached = chart->items()[static_cast<std::size_t>(order[order.size() - 3])].id;
    press(Qt::Key_Space);
    EXPECT_EQ(app.viewModel().industryMatrix().selectedCode(), reached.toStdString());
}

TEST_F(KeyboardWalkTest, ArrowsMoveTheFocusAlongASegmentedControl)
{
    open(screens()[7]); // the financial health screen's series picker
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::Segment"); }));
    QWidget* first = QApplication::focusWidget();
    press(Qt::Key_Right);
    QWidget* second = QApplication::focusWidget();
    EXPECT_NE(second, first);
    // The same parent shows that Right stayed inside the control, and it makes the two x values
    // comparable, since both are measured from that parent.
    EXPECT_EQ(second->parentWidget(), first->parentWidget());
    EXPECT_GT(second->x(), first->x());
    press(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // At the first segment Left stays inside the control.
    press(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(KeyboardWalkTest, EscClosesTheDatePopUpAndGivesTheFocusBackToItsField)
{
    open(screens()[6]); // the cash-flow audit
    auto* field = screen()->findChild<QDateEdit*>();
    ASSERT_NE(field, nullptr);
    // A date field's focus may rest on the field or on the text editor inside it, so both count as
    // having reached it. The check at the end accepts the same two.
    ASSERT_TRUE(tabUntil([&](QWidget* focused) { return focused == field || field->isAncestorOf(focused); }));
    // Opened with the mouse on its arrow; the focus stays with the field, which the keyboard reached.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, field->height() / 2));
    ASSERT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    press(Qt::Key_Escape);
    EXPECT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    // The window's focus is the field's again. (The offscreen platform gives the window no activation
    // back from a closed pop-up, so the window's own focus is what a desktop would restore.)
    QWidget* focused = window().focusWidget();
    EXPECT_TRUE(focused == field || field->isAncestorOf(focused)) << named(focused);
}

// Whether a screen reader reaches the widget as an object of its own: a date field's text is read as
// part of its field.
bool inTheTree(QWidget* widget)
{
    // Having an accessible object isn't enough: the parent has to list it among its children.
    // indexOfChild gives -1 for one it leaves out, and such a widget needs no name of its own
    // because a reader never comes to it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface* parent = face ? face->parent() : nullptr;
    return parent && parent->indexOfChild(face) >= 0;
}

TEST_F(KeyboardWalkTest, EveryFocusableObjectOfEveryScreenIsNamedInTheLanguageShown)
{
    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
        // Set before the screens are opened. In the second pass the screens have already been
        // shown in Chinese, so this also finds names that were fixed when a screen was built and
        // didn't follow the change.
        setLanguage(app.viewModel(), language);
        for (const Screen& shown : screens()) {
            SCOPED_TRACE(std::string(rawValue(shown.module)) + (language == AppLanguage::en ? " en" : " zh"));
            open(shown);
            // The search starts at the window, so the sidebar is checked with each screen. Widgets
            // with click focus count as well, which is wider than what Tab reaches.
            for (QWidget* widget : window().findChildren<QWidget*>())
                if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus && inTheTree(widget))
                    EXPECT_FALSE(accessibleName(widget).isEmpty()) << named(widget) << " has no name";
            // The page that holds the focus while no control does is named after the screen.
            const auto* area = screen()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(area, nullptr);
            // The cast only drops the const of the pointer above, for a helper that takes a plain
            // widget pointer; nothing is changed through it.
            EXPECT_EQ(accessibleName(const_cast<QScrollArea*>(area)),
                      moduleName(shown.module, L10nStrings::forLanguage(language)));
        }
    }
}

TEST_F(KeyboardWalkTest, ARowIsReadByNameAndCodeThenItsFiguresAndTheSelectedOneSaysSo)
{
    open(screens()[6]); // the cash-flow audit: Space selects a company
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::ScreeningRow"); }));
    auto* company = static_cast<ScreeningRow*>(QApplication::focusWidget());
    // Copied out of the row, because the press below replaces the table and the row may go with
    // it. The code is what finds the new row afterwards.
    const std::string code = company->thscode();
    const QString name = accessibleName(company);
    EXPECT_TRUE(name.contains(QLatin1Char(' ') + QString::fromStdString(code) + QStringLiteral(", ")))
        << name.toStdString();
    // Eight separators mean at least nine parts, the first being the name with the code.
    EXPECT_GE(name.count(QStringLiteral(", ")), 8) << "the period and every figure: " << name.toStdString();
    EXPECT_FALSE(selectedState(company));
    press(Qt::Key_Space); // the table is made anew
    ASSERT_EQ(app.viewModel().cashFlowAudit().selectedCode(), code);
    ScreeningRow* selected = nullptr;
    // Looks for the new row by its code and skips hidden ones, as rows of the replaced table may
    // still be children of the screen until they are deleted. The search runs again at each poll,
    // so no pointer is kept from one poll to the next.
    ASSERT_TRUE(testing::waitUntil([&] {
        const auto rows = screen()->findChildren<ScreeningRow*>();
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](ScreeningRow* row) { return row->isVisible() && row->thscode() == code; });
        selected = found == rows.end() ? nullptr : *found;
        return selected != nullptr;
    }));
    EXPECT_TRUE(selectedState(selected)) << "the selected row reports that it is";
    for (ScreeningRow* other : screen()->findChildren<ScreeningRow*>())
        if (other != selected)
            EXPECT_FALSE(selectedState(other));

    open(screens()[2]); // the heat radar: the row gives its rank and tag too
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::HeatRadarPointRow"); }));
    auto* point = static_cast<HeatRadarPointRow*>(QApplication::focusWidget());
    // The test sets no language, so the Chinese caption is expected here. The space before the
    // code and the comma after it make sure that the whole code is matched and not a piece of a
    // longer number.
    EXPECT_TRUE(accessibleName(point).contains(QLatin1Char(' ') + point->thscode() + QStringLiteral(", 排名 #")))
        << accessibleName(point).toStdString();
    press(Qt::Key_Space);
    EXPECT_TRUE(selectedState(QApplication::focusWidget())) << named(QApplication::focusWidget());
}

TEST_F(KeyboardWalkTest, APeriodChartsPointIsReadWithItsValues)
{
    open(screens()[7]); // the financial check-up
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::PeriodBarChart"); }));
    auto* chart = static_cast<PeriodBarChart*>(QApplication::focusWidget());
    press(Qt::Key_Right);
    // Empty while no point is reached, so the assertion below also shows that the Right key
    // reached one. The tooltip's lines then serve as the expected values, and no figures need to
    // be written here.
    const auto tooltip = chart->shownTooltip();
    ASSERT_TRUE(tooltip.has_value());
    ASSERT_FALSE(tooltip->lines.isEmpty());
    for (const QString& value : tooltip->lines)
        EXPECT_TRUE(accessibleName(chart).contains(value)) << accessibleName(chart).toStdString();
}

// The texts a row shows: those of its parts and those it paints.
QStringList shownTexts(const QWidget& row)
{
    // Two sources, since painted cells aren't widgets and can't be found as children. Parts are
    // asked whether they are visible within the row, so one hidden by the row's own layout is left
    // out.
    QStringList texts;
    for (const FittedText* part : row.findChildren<FittedText*>())
        if (part->isVisibleTo(&row) && !part->text().isEmpty())
            texts << part->text();
    for (const PaintedCells* cells : row.findChildren<PaintedCells*>())
        for (const PaintedCells::ShownCell& cell : cells->shownCells())
            texts << cell.text;
    return texts;
}

// A kind of row on a screen and the titles its figures are read with.
struct RowKind {
    const char* name;
    const Screen& screen;
    // Tried on all the widgets of a screen, so it must be true for the rows of this kind alone.
    std::function<bool(const QWidget&)> is;
    // Takes the texts of a language instead of fixed titles, so the same kind can be checked in
    // both languages.
    std::function<QStringList(const L10nStrings&)> titles;
};

std::vector<RowKind> rowKinds()
{
    // Rows with a class of their own are recognised by it, the watch's rows by their object name.
    // The returned predicates keep the plain pointer, so they must be given string literals, which
    // last as long as the program.
    const auto ofClass = [](const char* name) { return [name](const QWidget& row) { return row.inherits(name); }; };
    const auto named = [](const char* name) { return [name](const QWidget& row) { return isNamed(&row, name); }; };
    return {
        {"cash-flow screening row", screens()[6], ofClass("vantrel::ScreeningRow"),
         [](const L10nStrings& l10n) { return CashFlowAuditPresentation::headerCaptions(l10n).mid(1); }},
        {"industry row", screens()[5], ofClass("vantrel::IndustryRowView"),
         [](const L10nStrings& l10n) {
             return QStringList{uiText(l10n.rankNow), uiText(l10n.strengthScore), uiText(l10n.rs20),
                                uiText(l10n.turnoverPulse)};
         }},
        {"heat radar row", screens()[2], ofClass("vantrel::HeatRadarPointRow"),
         [](const L10nStrings& l10n) {
             return QStringList{uiText(l10n.rank), uiText(l10n.heat)};
         }},
        {"watch stock row", screens()[4], named("stockLine"),
         [](const L10nStrings& l10n) { return QStringList{uiText(l10n.change)}; }},
        {"watch seat row", screens()[4], named("playerLine"),
         [](const L10nStrings& l10n) {
             return QStringList{uiText(l10n.netBuy), uiText(l10n.playerPreference)};
         }},
    };
}

TEST_F(KeyboardWalkTest, EachRowIsReadWithEverythingItShowsEachFigureAfterItsTitleInTheLanguageShown)
{
    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
        setLanguage(app.viewModel(), language);
        const L10nStrings& l10n = L10nStrings::forLanguage(language);
        for (const RowKind& kind : rowKinds()) {
            SCOPED_TRACE(std::string(kind.name) + (language == AppLanguage::en ? " en" : " zh"));
            // Filled and not merely opened, because the industry rows come from the refresh.
            // Without rows the loops below would check nothing.
            openFilled(kind.screen);
            int rows = 0;
            for (QWidget* row : screen()->findChildren<QWidget*>()) {
                if (!row->isVisible() || !kind.is(*row))
                    continue;
                ++rows;
                const QString name = accessibleName(row);
                for (const QString& text : shownTexts(*row))
                    EXPECT_TRUE(name.contains(text)) << text.toStdString() << " shown, not in " << name.toStdString();
                // The space after the title is part of the match: it shows that something follows
                // the title in the name, where the title alone could also be the end of another
                // text.
                for (const QString& title : kind.titles(l10n))
                    EXPECT_TRUE(name.contains(title + QLatin1Char(' ')))
                        << title.toStdString() << " not in " << name.toStdString();
            }
            // A wrong class or object name would match no row and let all the checks above pass
            // unseen; the count turns that into a failure.
            EXPECT_GT(rows, 0);
        }
    }
}

// Whether the tile is read as one text: its caption and figure in its name, its parts not again.
void expectReadAsText(KPITile* tile)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tile);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    // Without children the label and figure inside the tile can't be read a second time after the
    // tile's own name.
    EXPECT_EQ(face->childCount(), 0);
    // A label "Net inflow", a figure "12.5" and a caption "5 days" give "Net inflow 12.5, 5 days".
    // With the caption hidden or empty, the comma goes too and "Net inflow 12.5" is expected.
    QString expected = tile->labelText()->text() + QLatin1Char(' ') + tile->valueText()->text();
    if (tile->captionText()->isVisible() && !tile->captionText()->text().isEmpty())
        expected += QStringLiteral(", ") + tile->captionText()->text();
    EXPECT_EQ(face->text(QAccessible::Name), expected);
}

TEST_F(KeyboardWalkTest, EveryKeyFigureTileIsReadByItsCaptionAndFigureInReadingOrder)
{
    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
        setLanguage(app.viewModel(), language);
        for (const Screen& shown : screens()) {
            SCOPED_TRACE(std::string(rawValue(shown.module)) + (language == AppLanguage::en ? " en" : " zh"));
            openFilled(shown);
            if (shown.module == AgentModule::marketTrend) {
                auto* research = screen()->findChild<StockResearchCard*>();
                ASSERT_NE(research->kpiGrid(), nullptr);
                // The grid may exist with fewer tiles than it should have, and the loop below
                // would accept that, so the full number is checked here.
                EXPECT_EQ(research->kpiGrid()->findChildren<KPITile*>().size(), 12u);
            }
            // Grouped by accessible parent because an index among children means something only
            // between siblings. Qt keeps one interface for each object, so the tiles of one parent
            // share the same key.
            std::map<QAccessibleInterface*, std::vector<KPITile*>> byParent;
            for (KPITile* tile : screen()->findChildren<KPITile*>())
                if (tile->isVisible()) {
                    expectReadAsText(tile);
                    byParent[QAccessible::queryAccessibleInterface(tile)->parent()].push_back(tile);
                }
            if (shown.module != AgentModule::heatRadar) // the one screen without key figures
                EXPECT_FALSE(byParent.empty());
            // Read in the order shown: along a row of tiles, then down to the next.
            for (auto& [parent, tiles] : byParent) {
                // Sorts by the order a screen reader goes through the parent's children. The
                // positions on the screen are then compared along that order, so a tile read too
                // early or too late shows up as a step up or to the left.
                std::sort(tiles.begin(), tiles.end(), [&](KPITile* a, KPITile* b) {
                    return parent->indexOfChild(QAccessible::queryAccessibleInterface(a)) <
                        parent->indexOfChild(QAccessible::queryAccessibleInterface(b));
                });
                for (std::size_t i = 1; i < tiles.size(); ++i) {
                    const QPoint before = tiles[i - 1]->mapTo(screen(), QPoint(0, 0));
                    const QPoint after = tiles[i]->mapTo(screen(), QPoint(0, 0));
                    // A tile at (200, 100) may follow one at (10, 100), and one at (10, 180) may
                    // follow that. One at (10, 100) after (200, 100) fails, as do two tiles in the
                    // same place.
                    EXPECT_TRUE(after.y() > before.y() || (after.y() == before.y() && after.x() > before.x()))
                        << accessibleName(tiles[i - 1]).toStdString() << " read before "
                        << accessibleName(tiles[i]).toStdString();
                }
            }
        }
    }
}

TEST_F(KeyboardWalkTest, EveryTextTheScreensPaintIsReadAsTheTextItShows)
{
    for (const Screen& shown : screens()) {
        SCOPED_TRACE(std::string(rawValue(shown.module)));
        openFilled(shown);
        int texts = 0;
        const auto expectRead = [&](QWidget* painted, const QString& text) {
            // Hidden and empty texts are passed over and not counted, so the count after the loops
            // stands for texts that were really checked.
            if (!painted->isVisible() || text.isEmpty())
                return;
            ++texts;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(painted);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), QAccessible::StaticText) << text.toStdString();
            // The name has to equal the whole text the widget holds. A long text that is drawn
            // shortened must still be read in full.
            EXPECT_EQ(face->text(QAccessible::Name), text);
        };
        for (FittedText* painted : screen()->findChildren<FittedText*>())
            expectRead(painted, painted->text());
        for (LineLimitedText* painted : screen()->findChildren<LineLimitedText*>())
            expectRead(painted, painted->text());
        EXPECT_GT(texts, 0);
    }
}

TEST_F(KeyboardWalkTest, TheRadarsPointsAndTheTrendScreensCopyButtonsAreNamedApartInTheLanguageShown)
{
    setLanguage(app.viewModel(), AppLanguage::en);
    open(screens()[2]);
    ASSERT_TRUE(tabUntil([](QWidget* focused) { return focused->inherits("vantrel::RadarCanvas"); }));
    press(Qt::Key_Right);
    const QString point = accessibleName(QApplication::focusWidget());
    // The caption in English has to be there and the Chinese one gone. The second check catches a
    // name that carries both.
    EXPECT_TRUE(point.contains(QStringLiteral(" Heat "))) << point.toStdString();
    EXPECT_FALSE(point.contains(QStringLiteral("热度"))) << point.toStdString();

    for (const AppLanguage language : {AppLanguage::en, AppLanguage::zh}) {
        setLanguage(app.viewModel(), language);
        openFilled(screens()[3]);
        std::set<QString> names;
        int buttons = 0;
        for (ReportBar* bar : screen()->findChildren<ReportBar*>())
            if (bar->isVisible()) {
                ++buttons;
                // A set of names: two buttons with equal names leave one entry, which the size
                // check below turns into a failure.
                names.insert(accessibleName(bar->copyButton()));
            }
        // The screen's own report and the stock's report have a bar each, and both are shown only
        // after openFilled has run the refresh and the research.
        EXPECT_EQ(buttons, 2);
        EXPECT_EQ(names.size(), 2u) << "two copy buttons of one name";
        // The stock's button adds its section to the common caption, and that is what tells the
        // two apart for someone who only hears the names.
        EXPECT_TRUE(names.count(uiText(L10nStrings::forLanguage(language).copyReport) + QStringLiteral(" · ") +
                                uiText(L10nStrings::forLanguage(language).stockResearch)));
    }
}

// The deepest object under `face` (itself included) whose state says it has the focus; null when none.
QAccessibleInterface* focusedIn(QAccessibleInterface* face)
{
    if (!face)
        return nullptr;
    // The children are asked before the object itself, so a window that is focused together with
    // an item inside it gives the item. A child that is null is answered with null and the search
    // goes on.
    for (int i = 0; i < face->childCount(); ++i)
        if (QAccessibleInterface* found = focusedIn(face->child(i)))
            return found;
    return face->state().focused ? face : nullptr;
}

// The active window of that name among the application's, as a screen reader finds it; null when none.
QAccessibleInterface* shownWindow(const QString& name)
{
    // The application's accessible object has the top-level windows as its children, which is the
    // way a screen reader comes to a pop-up.
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; i < application->childCount(); ++i) {
        QAccessibleInterface* window = application->child(i);
        // The name alone would not do, as the field that opens the pop-up has the same one. Role,
        // active state and the link back to the application make sure that it is a window shown
        // now and known from both sides.
        if (window && window->role() == QAccessible::Window && window->text(QAccessible::Name) == name &&
            window->state().active && window->parent() == application)
            return window;
    }
    return nullptr;
}

TEST_F(KeyboardWalkTest, AnOpenPopUpIsAWindowOfItsOwnWithItsCurrentItemFocusedAsTheKeysMoveIt)
{
    // The two pop-ups are built from different Qt controls, so each case brings its own way to
    // find the control and to read its current item.
    struct Case {
        const char* name;
        const Screen& screen;
        std::function<QWidget*(QWidget&)> opener;
        std::function<QString(QWidget&)> current; // the current item's text, as the control has it
        // A key that really changes the current item of this pop-up: Left goes a day back in the
        // calendar, Down goes to the next entry of the list.
        Qt::Key move;
    };
    const Case cases[] = {
        {"the disclosure cut-off's calendar", screens()[6], [](QWidget& s) { return s.findChild<QDateEdit*>(); },
         [](QWidget& opener) {
             return QString::number(static_cast<QDateEdit&>(opener).calendarWidget()->selectedDate().day());
         },
         Qt::Key_Left},
        {"the window days' list", screens()[4], [](QWidget& s) { return s.findChild<QComboBox*>(); },
         [](QWidget& opener) { return static_cast<QComboBox&>(opener).view()->currentIndex().data().toString(); },
         Qt::Key_Down},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        open(row.screen);
        QWidget* opener = row.opener(*screen());
        ASSERT_NE(opener, nullptr);
        ASSERT_TRUE(tabUntil([&](QWidget* focused) { return focused == opener || opener->isAncestorOf(focused); }));
        // Taken from the control before the pop-up opens, because the window is expected to carry
        // that name. The check after it makes sure that no such window is there already.
        const QString name = accessibleName(opener);
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(shownWindow(name), nullptr);
        press(Qt::Key_F4);
        ASSERT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        QAccessibleInterface* window = shownWindow(name);
        ASSERT_NE(window, nullptr) << "no window named after its control";
        EXPECT_EQ(QAccessible::queryAccessibleInterface(qApp)->focusChild(), window);
        QAccessibleInterface* item = focusedIn(window);
        ASSERT_NE(item, nullptr) << "nothing focused in it";
        // The name read is compared with the control's own current value. With the 14th selected
        // in the calendar, the focused item has to be called "14".
        EXPECT_EQ(item->text(QAccessible::Name), row.current(*opener));
        const QString opened = row.current(*opener);
        press(row.move);
        // Without this, a key that moved nothing would leave the old item focused and the
        // comparison below would pass.
        EXPECT_NE(row.current(*opener), opened);
        // Searched again, because after the move another object in the window has the focus.
        item = focusedIn(window);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), row.current(*opener));
        press(Qt::Key_Escape);
        EXPECT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_EQ(shownWindow(name), nullptr) << "gone with the pop-up";
    }
}

TEST_F(KeyboardWalkTest, TheCashFlowTableShowsInViewThatColumnsFollowAndAClickThereScrollsToThem)
{
    // The narrow window comes first and the usual one second, so the cues are checked at both
    // widths, the second time on a screen that was already built and then resized.
    for (const QSize size : {QSize(960, 664), QSize(1240, 824)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        window().resize(size);
        open(screens()[6]);
        auto* strip = screen()->findChild<HorizontalScroller*>(QStringLiteral("screeningScroll"));
        ASSERT_NE(strip, nullptr);
        QScrollBar* bar = strip->horizontalScrollBar();
        // Each round starts from the left end, where only the trailing cue may show.
        bar->setValue(0);
        // With everything fitting, no cue is due and the checks below would have no meaning.
        ASSERT_GT(bar->maximum(), 0) << "the table is wider than its strip";
        QWidget* leading = strip->moreCue(HorizontalScroller::Edge::leading);
        QWidget* trailing = strip->moreCue(HorizontalScroller::Edge::trailing);
        EXPECT_TRUE(trailing->isVisible());
        EXPECT_FALSE(leading->isVisible());

        // With the page where the table's first rows show, the cue's chevron is in view at the strip's edge.
        QScrollArea* page = testing::pageOf(*screen());
        // Puts the strip's upper edge 40 pixels below the top of the viewport: with the strip at y
        // 500 of the page the value is 460. The scroll bar limits the value to its range on a
        // short page.
        page->verticalScrollBar()->setValue(strip->mapTo(page->widget(), QPoint(0, 0)).y() - 40);
        QApplication::processEvents();
        const QRect cueInPage(trailing->mapTo(page->viewport(), QPoint(0, 0)), trailing->size());
        // The cue may be taller than what the page shows of it, so only the common part is used,
        // both for the picture and for the place of the click.
        const QRect inView = cueInPage & page->viewport()->rect();
        ASSERT_FALSE(inView.isEmpty());
        EXPECT_EQ(cueInPage.right(), QRect(strip->mapTo(page->viewport(), QPoint(0, 0)), strip->size()).right());
        const QImage shown = page->viewport()->grab(inView).toImage();
        EXPECT_TRUE(testing::containsColor(shown, Theme::color(ThemeColor::muted), 16)) << "no chevron in view";

        auto* row = screen()->findChild<ScreeningRow*>();
        ASSERT_NE(row, nullptr);
        const QString name = accessibleName(row);
        EXPECT_TRUE(name.contains(uiText(app.viewModel().interfaceTexts().completeness) + QLatin1Char(' ')))
            << "the last column, out of view, is read too: " << name.toStdString();

        // The middle of the visible part, turned into the cue's own coordinates. A cue at (1180,
        // 40) that shows 24 by 500 pixels has its middle at (1191, 289), so the click goes to (11,
        // 249).
        const QPoint click = inView.center() - cueInPage.topLeft();
        QTest::mouseClick(trailing, Qt::LeftButton, {}, click);
        EXPECT_GT(bar->value(), 0);
        EXPECT_TRUE(leading->isVisible());
        EXPECT_EQ(accessibleName(row), name) << "the name is the same whatever the scroll";
        // A click scrolls by a part of the way, so it is repeated until the cue hides at the end.
        // The limit of 20 keeps a cue that never hides from looping for ever, and the checks after
        // it then fail.
        for (int clicks = 0; clicks < 20 && trailing->isVisible(); ++clicks)
            QTest::mouseClick(trailing, Qt::LeftButton, {}, click);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_FALSE(trailing->isVisible()) << "nothing more follows at the end";
        // The same way back with the other cue. It uses the height of the earlier click, which is
        // in the visible part, with its own middle for the width.
        for (int clicks = 0; clicks < 20 && leading->isVisible(); ++clicks)
            QTest::mouseClick(leading, Qt::LeftButton, {}, QPoint(leading->width() / 2, click.y()));
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(trailing->isVisible());
    }
}

} // namespace
} // namespace vantrel
