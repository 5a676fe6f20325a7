// The real window over the fake market on loopback: after a press, by key or by click, the keyboard
// focus and the page stay with what the user pressed.
#include "app/MainWindow.h"
#include "models/AppViewModel.h"
#include "models/CashFlowAuditModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/FinancialHealthModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/MarketTrendModel.h"
#include "screens/cashflow/CashFlowAuditView.h"
#include "screens/health/FinancialHealthView.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "screens/heatradar/HeatRadarView.h"
#include "screens/industry/IndustryMatrixView.h"
#include "screens/industry/IndustryRowView.h"
#include "screens/topology/DragonTigerTopologyView.h"
#include "screens/trend/MarketTrendView.h"
#include "screens/trend/StockResearchCard.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "support-qt/ServedWindow.h"
#include "ui/charts/BubbleChart.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/charts/TopologyCanvas.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/RowButton.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/input/FocusMark.h"
#include "ui/input/ReadingOrder.h"
#include "ui/layout/HorizontalScroller.h"
#include "ui/page/CardChip.h"
#include "ui/page/ScreenPage.h"
#include "ui/text/ThemedLabel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

using testing::named;

// Where `widget` stands in the part of the page on show; empty while it is out of view.
QRect partInView(const QWidget& screen, const QWidget& widget)
{
    const QScrollArea* page = testing::pageOf(screen);
    // Both rectangles are in the viewport's own coordinates, so scrolling the page moves the
    // result. A widget 40 high whose top is at y 580 in a viewport 600 high gives a part 20 high.
    // One scrolled right out gives an empty rectangle of height 0, which lets callers compare
    // heights without asking first whether it shows at all.
    const QRect inView(widget.mapTo(page->viewport(), QPoint(0, 0)), widget.size());
    return widget.isVisible() ? inView & page->viewport()->rect() : QRect();
}

// The window and the market outlive the single screen: a test may call show() again and again, and
// what one pass leaves in the models is still there in the next. show() comes first, as pageBar(),
// scrollNearTop() and press() work on the screen that is open and on the focus of the active
// window.
class PressedFocusTest : public ::testing::Test, protected testing::ServedWindow {
protected:
    // The module's screen in the active window, its loads done and its cards all placed.
    QWidget* show(AgentModule module, QSize size = {1240, 824})
    {
        QWidget* screen = open(module, size);
        // Qt reports a focus widget only while one of the application's windows is active, so
        // without this press() would find none and the focus checks would fail for a reason that
        // has nothing to do with the screen.
        app.mainWindow().activateWindow();
        // EXPECT and not ASSERT here: an ASSERT returns without a value, which a function that
        // returns the screen can't do. The callers go on after a failure, with the failure
        // recorded.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&app.mainWindow()));
        EXPECT_TRUE(settle([&] { return isAtRest(); }));
        EXPECT_TRUE(testing::pageAtRest(*screen));
        return screen;
    }

    // Looked up at each call, so it follows whichever screen is open now. A reference kept from
    // before another show() may belong to a page that is gone.
    QScrollBar& pageBar() const { return *testing::pageOf(*screen())->verticalScrollBar(); }

    // The page scrolled so that `widget` stands a little below its top.
    void scrollNearTop(const QWidget& widget)
    {
        // The position is taken in the page's content, so it doesn't depend on how far the page is
        // scrolled already. The bar clamps the value: a widget at y 3 asks for -5 and gets 0, and
        // one near the page's end stops at the maximum and stands lower in the view than 8 pixels.
        pageBar().setValue(widget.mapTo(testing::pageOf(*screen())->widget(), QPoint(0, 0)).y() - 8);
        QApplication::processEvents();
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the widget that holds the focus at this moment, as a real one would, not
        // to the one the test has in mind. A test must therefore place the focus first, and a
        // focus that has strayed shows up in what the key does. The ASSERT below leaves press()
        // alone, not the test that called it.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
        QApplication::processEvents();
    }
};

// A button that turns off for the load it starts, the cancel that stands for it (none: the button keeps
// the focus), and a request of the load's that the market answers late, so that the test sees it run.
struct BusyCase {
    const char* name;
    AgentModule module;
    const char* slowPath;
    std::function<QAbstractButton*(QWidget&)> start;
    std::function<QAbstractButton*(QWidget&)> cancel;
    // What the user does first, before the press by key or by click.
    std::function<void(AppViewModel&, bool byKey)> prepare;
};

// The table holds functions and not buttons, because a row's screen doesn't exist until the test
// opens it. The casts are unchecked: the module of a row and the view its functions cast to have
// to agree.
std::vector<BusyCase> busyCases()
{
    const auto trend = [](QWidget& screen) -> MarketTrendView& { return static_cast<MarketTrendView&>(screen); };
    const auto industry = [](QWidget& screen) -> IndustryMatrixView& {
        return static_cast<IndustryMatrixView&>(screen);
    };
    const auto cashFlow = [](QWidget& screen) -> CashFlowAuditView& { return static_cast<CashFlowAuditView&>(screen); };
    // The lambdas in the rows capture by value, since they run after this function has returned
    // and a reference to a helper such as `trend` would dangle. An empty `{}` for the cancel or
    // the preparation makes an empty std::function, which the test checks for before it calls it.
    return {
        {"trend, incremental refresh",
         AgentModule::marketTrend,
         "/api/a-share/prices/snapshot",
         [=](QWidget& s) { return trend(s).refreshButton(); },
         [=](QWidget& s) { return trend(s).cancelButton(); },
         {}},
        {"trend, full rebuild",
         AgentModule::marketTrend,
         "/api/a-share/prices/snapshot",
         [=](QWidget& s) { return trend(s).rebuildButton(); },
         [=](QWidget& s) { return trend(s).cancelButton(); },
         {}},
        {"trend, stock research",
         AgentModule::marketTrend,
         "/api/a-share/prices/historical",
         [](QWidget& s) { return s.findChild<StockResearchCard*>()->researchButton(); },
         {},
         // A stock of its own for each press: one researched before reads from the cache at once.
         [](AppViewModel& app, bool byKey) { app.marketTrend().setStockSymbol(byKey ? "600519.SH" : "000858.SZ"); }},
        {"industry, incremental refresh",
         AgentModule::industryMatrix,
         "/api/a-share-index/catalog/ths-index-list",
         [=](QWidget& s) { return industry(s).refreshButton(); },
         [=](QWidget& s) { return industry(s).cancelButton(); },
         {}},
        {"industry, full rebuild",
         AgentModule::industryMatrix,
         "/api/a-share-index/catalog/ths-index-list",
         [=](QWidget& s) { return industry(s).rebuildButton(); },
         [=](QWidget& s) { return industry(s).cancelButton(); },
         {}},
        {"cash flow, apply",
         AgentModule::cashFlowAudit,
         "/api/a-share/financials/income-statements",
         [=](QWidget& s) { return cashFlow(s).applyButton(); },
         {},
         {}},
    };
}

TEST_F(PressedFocusTest, ABusyButtonKeepsTheFocusOrLendsItToItsCancelUntilTheWorkEnds)
{
    for (const BusyCase& row : busyCases()) {
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (byKey ? ", by key" : ", by click"));
            QWidget* screen = show(row.module);
            ASSERT_NE(screen, nullptr);
            // The preparation changes the model, and the events are run before the buttons are
            // asked for, so that the screen has had its chance to follow and the button is judged
            // in the state the user would meet.
            if (row.prepare) {
                row.prepare(app.viewModel(), byKey);
                QApplication::processEvents();
            }
            QAbstractButton* start = row.start(*screen);
            QAbstractButton* cancel = row.cancel ? row.cancel(*screen) : nullptr;
            ASSERT_TRUE(start->isEnabled());
            // Brought into view before the position is noted. Otherwise a scroll needed just to
            // reach the button would count as the page moving under the press.
            testing::pageOf(*screen)->ensureWidgetVisible(start);
            QApplication::processEvents();
            const int position = pageBar().value();

            // Set before the press, as the load may send its request at once. One request is held
            // for 2 seconds, which leaves time for the checks and the Tab round below while the
            // button is still off; later requests to the path are answered as usual.
            market.setFault(row.slowPath, {.delay = 2s, .times = 1});
            if (byKey) {
                // The focus is given with the Tab reason, so that it counts as placed from the
                // keyboard. The check of the ring below rests on this difference between the two
                // passes.
                start->setFocus(Qt::TabFocusReason);
                press(Qt::Key_Space);
            } else {
                QTest::mouseClick(start, Qt::LeftButton);
            }
            // The stock research error is added to the message for each row, though it has
            // something to say only where the research has failed. It tells a load that ended at
            // once with an error from one that never began.
            ASSERT_FALSE(start->isEnabled())
                << "the load runs; " << app.viewModel().marketTrend().stockError().value_or("");
            // Where there is a cancel it should hold the focus during the load, and otherwise the
            // disabled button itself keeps it. Qt by default moves the focus on from a widget that
            // is disabled, so neither outcome comes of itself.
            QAbstractButton* holder = cancel ? cancel : start;
            EXPECT_EQ(QApplication::focusWidget(), holder) << "the focus is on " << named(QApplication::focusWidget());
            EXPECT_EQ(pageBar().value(), position);
            EXPECT_EQ(FocusMark::markedWidget(), byKey ? holder : nullptr) << "the ring shows for a key only";
            if (cancel) {
                // Tab comes back round to the cancel, past the buttons that are off.
                press(Qt::Key_Backtab);
                // Checked so that the next one means something: if neither key moved the focus, it
                // would still be on the cancel and the round would seem to work.
                EXPECT_NE(QApplication::focusWidget(), cancel);
                press(Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), cancel) << "Tab reached " << named(QApplication::focusWidget());
            }

            // Both conditions are needed: the button must be on again, and the window must have no
            // work left that could still move the focus or the page.
            ASSERT_TRUE(settle([&] { return start->isEnabled() && isAtRest(); }));
            ASSERT_TRUE(testing::pageAtRest(*screen));
            EXPECT_EQ(QApplication::focusWidget(), start) << "the focus is on " << named(QApplication::focusWidget());
            // The page stays, or shows what the work brought below the button.
            EXPECT_EQ(partInView(*screen, *start).height(), start->height());
        }
    }
}

// Where a press selects: a row (pressed by click or by key) or a chart's point (by click).
struct Target {
    // A guarded pointer: a press can make the screen build its rows anew, and this then turns null
    // instead of pointing to a deleted row.
    QPointer<QWidget> widget;
    // In the widget's own coordinates, so it stays right when the page scrolls. For a chart it is
    // what tells one target from another, as the points of a chart share one widget.
    QPoint at;
};

// A selection and the card it opens: what selects, the card, and what the model holds selected.
struct SelectionCase {
    const char* name;
    AgentModule module;
    // Asked again whenever the page has changed, as are the card and the selection below, because
    // the widgets found before a press may have been replaced after it.
    std::function<std::vector<Target>(QWidget&)> targets;
    std::function<QWidget*(QWidget&)> card;
    std::function<std::optional<std::string>(AppViewModel&)> selected;
    // Whether the targets are rows, which Space and Enter press too.
    bool rows = true;
    // What the user does first so that the screen has rows: none, or a press that fills its cache.
    std::function<QAbstractButton*(QWidget&)> fill = {};
    // A window in which the card opens out of view of a target at the top.
    QSize size = {1240, 664};
};

template <class Row>
std::vector<QWidget*> rowsOnShow(QWidget& screen, const QString& objectName = {})
{
    const std::vector<Row*> rows = testing::shownChildren<Row>(&screen, objectName);
    // The range constructor turns each Row pointer into a QWidget pointer; a vector of one type
    // can't be assigned to a vector of the other.
    return {rows.begin(), rows.end()};
}

template <class Row>
std::vector<Target> rowTargets(QWidget& screen, const QString& objectName = {})
{
    std::vector<Target> targets;
    // A row is pressed at its centre. The focus check of the selection test relies on this: it
    // compares the centre of the focused row with the point that was pressed.
    for (Row* row : testing::shownChildren<Row>(&screen, objectName))
        targets.push_back({row, row->rect().center()});
    return targets;
}

std::vector<Target> radarDots(QWidget& screen)
{
    RadarCanvas* radar = static_cast<HeatRadarView&>(screen).radar();
    std::vector<Target> targets;
    // A dot counts if it is drawn and the radar has a help text at its centre, so that there is
    // something to hit at that point. Three are enough: the test asks for two at least, and a
    // third gives it more choice for its last press. The centre is rounded to whole pixels, so
    // 10.6 becomes 11.
    for (const RadarDotGeometry& dot : radar->dots())
        if (dot.drawn && radar->helpTextAt(dot.centre) && targets.size() < 3)
            targets.push_back({radar, dot.centre.toPoint()});
    return targets;
}

std::vector<Target> bubbles(QWidget& screen)
{
    BubbleChart* chart = static_cast<IndustryMatrixView&>(screen).bubbleChart();
    std::vector<Target> targets;
    // The chart gives no position for an item it can't place, and such an item is passed over. The
    // `centre` declared in the condition is tested before it is read.
    for (const BubbleChart::Item& item : chart->items())
        if (const auto centre = chart->position(item); centre && targets.size() < 3)
            targets.push_back({chart, centre->toPoint()});
    return targets;
}

// The rows named `row` in the watch's card named `card`.
std::vector<Target> watchRows(QWidget& screen, const QString& card, const QString& row)
{
    // The search stays inside one card because the row name alone isn't enough: "stockLine" is
    // used for both "orgBuysCard" and "repeatedCard".
    return rowTargets<RowButton>(*testing::shownChild<SectionCard>(&screen, card), row);
}

std::vector<Target> topologyNodes(QWidget& screen)
{
    TopologyCanvas* canvas = static_cast<DragonTigerTopologyView&>(screen).canvas();
    std::vector<Target> targets;
    // Nodes that are shown but not active are left out, so the list may be shorter than what the
    // canvas draws. The point aimed at is the node's dot, not its whole row.
    for (const TopologyCanvas::ShownNode& shown : canvas->shownNodes())
        if (shown.active && targets.size() < 3)
            targets.push_back({canvas, shown.row.dotCentre.toPoint()});
    return targets;
}

// The order of the cases matters, since they run one after another in the same window and each
// leaves its selection behind. The watch's repeat rows have to come before its seat rows, because
// a selected seat would take the place of the listings they are in.
std::vector<SelectionCase> selectionCases()
{
    const auto industryFill = [](QWidget& s) -> QAbstractButton* {
        return static_cast<IndustryMatrixView&>(s).refreshButton();
    };
    const auto evidence = [](QWidget& s) -> QWidget* { return static_cast<IndustryMatrixView&>(s).evidenceCard(); };
    const auto industrySelected = [](AppViewModel& app) { return app.industryMatrix().selectedCode(); };
    const auto trend = [](QWidget& s) -> QWidget* { return static_cast<HeatRadarView&>(s).trendCard(); };
    const auto radarSelected = [](AppViewModel& app) { return app.heatRadar().selectedCode(); };
    const auto screeningRows = [](QWidget& s) { return rowTargets<ScreeningRow>(s); };
    // Looked for among the children on show, so a card that isn't open yet isn't found. The test
    // uses this to wait until the press has brought the card.
    const auto bridge = [](QWidget& s) -> QWidget* {
        return testing::shownChild<SectionCard>(&s, QStringLiteral("bridgeCard"));
    };
    const auto cashFlowSelected = [](AppViewModel& app) { return app.cashFlowAudit().selectedCode(); };
    const auto stockDetail = [](QWidget& s) -> QWidget* {
        return testing::shownChild<SectionCard>(&s, QStringLiteral("stockDetailCard"));
    };
    // The list of the watch's card named `card` unfolded: the detail of a row at its top stands below it.
    const auto unfold = [](const QString& card) {
        // Captures the name by value: the function returned here is called long after the
        // parameter `card` of the outer one has gone.
        return [card](QWidget& s) -> QAbstractButton* {
            return testing::shownChild<SectionCard>(&s, card)->findChild<CollapsibleListView*>()->toggle();
        };
    };
    const auto watchStock = [](AppViewModel& app) { return app.dragonTigerWatch().selectedStock(); };
    return {
        {"heat radar rows", AgentModule::heatRadar, [](QWidget& s) { return rowTargets<HeatRadarPointRow>(s); }, trend,
         radarSelected},
        {"heat radar dots", AgentModule::heatRadar, radarDots, trend, radarSelected, false},
        {"industry rows", AgentModule::industryMatrix, [](QWidget& s) { return rowTargets<IndustryRowView>(s); },
         evidence, industrySelected, true, industryFill},
        {"industry bubbles", AgentModule::industryMatrix, bubbles, evidence, industrySelected, false, industryFill},
        {"cash-flow rows", AgentModule::cashFlowAudit, screeningRows, bridge, cashFlowSelected},
        {"cash-flow rows, the table wider than the page",
         AgentModule::cashFlowAudit,
         screeningRows,
         bridge,
         cashFlowSelected,
         true,
         {},
         {960, 664}},
        {"watch institution rows", AgentModule::dragonTigerWatch,
         [](QWidget& s) { return watchRows(s, QStringLiteral("orgBuysCard"), QStringLiteral("stockLine")); },
         stockDetail, watchStock},
        // While no seat is selected: its detail takes the listings' place.
        {"watch repeat rows",
         AgentModule::dragonTigerWatch,
         [](QWidget& s) { return watchRows(s, QStringLiteral("repeatedCard"), QStringLiteral("stockLine")); },
         stockDetail,
         watchStock,
         true,
         unfold(QStringLiteral("repeatedCard")),
         {960, 664}},
        {"watch seat rows",
         AgentModule::dragonTigerWatch,
         [](QWidget& s) { return watchRows(s, QStringLiteral("playersCard"), QStringLiteral("playerLine")); },
         [](QWidget& s) -> QWidget* {
             return testing::shownChild<SectionCard>(&s, QStringLiteral("playerDetailCard"));
         },
         [](AppViewModel& app) { return app.dragonTigerWatch().selectedPlayer(); },
         true,
         unfold(QStringLiteral("playersCard")),
         {960, 664}},
        {"topology nodes", AgentModule::dragonTigerTopology, topologyNodes,
         [](QWidget& s) -> QWidget* { return testing::shownChild<SectionCard>(&s, QStringLiteral("selectionCard")); },
         [](AppViewModel& app) { return app.dragonTigerTopology().selectedNodeID(); }, false},
    };
}

TEST_F(PressedFocusTest, ASelectionLeavesThePageWhereItStandsAndAChipPointsToItsCard)
{
    for (const SelectionCase& row : selectionCases()) {
        // The click comes first because the filling press is made in that pass alone, and the pass
        // by key uses what it left. Pressing it in both would fold an unfolded list again.
        for (const bool byKey : {false, true}) {
            if (byKey && !row.rows)
                continue;
            SCOPED_TRACE(std::string(row.name) + (byKey ? ", by key" : ", by click"));
            QWidget* screen = show(row.module, row.size);
            ASSERT_NE(screen, nullptr);
            if (row.fill && !byKey) {
                QTest::mouseClick(row.fill(*screen), Qt::LeftButton);
                ASSERT_TRUE(settle([&] { return isAtRest(); }));
                ASSERT_TRUE(testing::pageAtRest(*screen));
            }
            auto* chip = screen->findChild<CardChip*>();
            ASSERT_NE(chip, nullptr);
            std::vector<Target> targets = row.targets(*screen);
            // Two are needed because one may be selected already from an earlier pass or case, and
            // pressing that one could clear the selection instead of making it.
            ASSERT_GE(targets.size(), 2u);
            // Not selected yet, at the top of the view: what it opens lies below, out of view.
            Target pressed = row.selected(app.viewModel()) ? targets[1] : targets[0];
            // For a chart the choice above stands: the first point while the model has no
            // selection, otherwise the second. Rows can be asked one by one, so the first that
            // isn't selected is taken, wherever it stands in the list.
            if (row.rows) {
                // A row not selected, as a screen reader tells it.
                const auto unselected = std::find_if(targets.begin(), targets.end(), [](const Target& target) {
                    return !QAccessible::queryAccessibleInterface(target.widget)->state().selected;
                });
                ASSERT_NE(unselected, targets.end());
                pressed = *unselected;
            }
            scrollNearTop(*pressed.widget);
            const int before = pageBar().value();
            QWidget& window = app.mainWindow();
            // Kept in the window's coordinates, since the pressed row may be replaced by a new one
            // in the same place. As long as the page doesn't move, this point still finds it,
            // which is how the later presses and the focus check do without the old widget.
            const QPoint inWindow = pressed.widget->mapTo(&window, pressed.at);
            const auto pressAgain = [&] {
                if (byKey) {
                    press(Qt::Key_Space);
                } else {
                    // Takes whatever lies under the point now and maps the point into it, as a
                    // real second click would. The hit may be a child of the row or a row built
                    // since, so the old target isn't used.
                    QWidget* under = window.childAt(inWindow);
                    ASSERT_NE(under, nullptr);
                    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&window, inWindow));
                }
                ASSERT_TRUE(settle([&] { return isAtRest(); }));
                ASSERT_TRUE(testing::pageAtRest(*screen));
            };
            if (byKey) {
                pressed.widget->setFocus(Qt::TabFocusReason);
                press(Qt::Key_Space);
            } else {
                QTest::mouseClick(pressed.widget, Qt::LeftButton, {}, pressed.at);
            }
            // Read straight after the press, before any waiting: the selection has to be in the
            // model at once, even when the card's data comes later. It is the value the later
            // presses are compared with.
            const std::optional<std::string> chosen = row.selected(app.viewModel());
            ASSERT_TRUE(chosen.has_value());
            // Being at rest isn't enough, because the card may appear a moment after the work is
            // done. The checks below need the card itself.
            ASSERT_TRUE(settle([&] { return isAtRest() && row.card(*screen); }));
            ASSERT_TRUE(testing::pageAtRest(*screen));
            EXPECT_EQ(pageBar().value(), before) << "the page stays where the user left it";
            QWidget* focused = QApplication::focusWidget();
            if (byKey) {
                ASSERT_NE(focused, nullptr);
                // Compared by place and not by pointer, so a rebuilt row passes if it took over
                // the focus in the same spot. A page that moved or a focus that went to a
                // neighbour fails.
                EXPECT_EQ(focused->mapTo(&window, focused->rect().center()), inWindow)
                    << "the focus stays on the pressed row: " << named(focused);
                EXPECT_EQ(FocusMark::markedWidget(), focused) << "with its ring";
            }
            QWidget* card = row.card(*screen);
            // A card lower than the opening height counts as showing when the whole of it is in
            // view; a higher one needs just that much of it. `card` is captured by reference, so
            // the pointer fetched again further down is the one measured then.
            const auto openingShows = [&] {
                return partInView(*screen, *card).height() >= std::min(card->height(), CardChip::openingHeight);
            };
            EXPECT_FALSE(openingShows()) << "the card opened out of view";
            ASSERT_TRUE(chip->isVisible()) << "the chip points to it";
            // The arrow points down because the target was put at the top of the view and the card
            // lies below it.
            EXPECT_TRUE(chip->text().startsWith(u'↓')) << chip->text().toStdString();
            EXPECT_TRUE(chip->text().contains(static_cast<SectionCard*>(card)->titleText()->text()))
                << chip->text().toStdString();
            const QRect chipInView(chip->mapTo(testing::pageOf(*screen)->viewport(), QPoint(0, 0)), chip->size());
            const int viewport = testing::pageOf(*screen)->viewport()->height();
            EXPECT_LE(chipInView.bottom(), viewport);
            // In a view 600 high with a chip 30 high, the chip's top must be at 510 or lower, and
            // by the check above its bottom edge must not pass 600.
            EXPECT_GE(chipInView.top(), viewport - 3 * chip->height()) << "at the foot of the view";

            // Pressed again: as a second click does, whether by key or by click; once more, chosen again.
            pressAgain();
            EXPECT_EQ(pageBar().value(), before);
            const std::optional<std::string> second = row.selected(app.viewModel());
            // A selection may work as a switch or stay put when pressed again, and both are
            // accepted. What fails is a second press that selects something else, which would mean
            // that the content had shifted under the same point.
            EXPECT_TRUE(!second || second == chosen)
                << "the second press reaches the same place: it clears or keeps it";
            // If the press cleared the selection, the chip must go with the card, and a third
            // press has to bring the same value back. If it kept the selection, this is skipped,
            // so in both cases the test goes on with the card open and the chip showing.
            if (second != chosen) {
                EXPECT_FALSE(chip->isVisible()) << "no card to point to";
                pressAgain();
                ASSERT_EQ(row.selected(app.viewModel()), chosen);
            }
            ASSERT_TRUE(chip->isVisible());
            EXPECT_EQ(pageBar().value(), before);

            // The chip takes the user to the card: Tab onto it and Space, or a click.
            if (byKey) {
                press(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), chip) << "the chip is the next stop after the row";
                // Tabbing onto the chip mustn't scroll either; the page moves when the chip is
                // pressed, not when it is reached.
                EXPECT_EQ(pageBar().value(), before);
                press(Qt::Key_Space);
            } else {
                QTest::mouseClick(chip, Qt::LeftButton);
            }
            ASSERT_TRUE(testing::pageAtRest(*screen));
            // Fetched again because the presses in between may have closed the card and opened a
            // new one.
            card = row.card(*screen);
            EXPECT_TRUE(testing::topShows(*screen, *card)) << "the card's title is in view";
            EXPECT_TRUE(openingShows());
            EXPECT_FALSE(chip->isVisible());
            const std::vector<QWidget*> inCard = ReadingOrder::controls(*card);
            // A card may hold controls that Tab doesn't stop at, or none, and then there is
            // nowhere in it for the focus to go. The check below is made just where a Tab stop
            // exists.
            const bool hasControls = std::any_of(inCard.begin(), inCard.end(), [](const QWidget* control) {
                return control->focusPolicy() & Qt::TabFocus;
            });
            if (byKey && hasControls) {
                focused = QApplication::focusWidget();
                EXPECT_TRUE(card->isAncestorOf(focused))
                    << "the focus goes to the card's first control: " << named(focused);
                EXPECT_EQ(FocusMark::markedWidget(), focused);
            }

            // Another press where the card shows: nothing moves and no chip comes.
            const int shownAt = pageBar().value();
            // Gathered anew, since the page has moved and rows may have been replaced.
            const std::vector<Target> again = row.targets(*screen);
            const auto inView = std::find_if(again.begin(), again.end(), [&](const Target& other) {
                // On a chart the widget is the same for each target, so the point has to be
                // compared as well; the widget alone would rule out the whole chart.
                if (other.widget == pressed.widget && other.at == pressed.at)
                    return false;
                const QRect part = partInView(*screen, *other.widget);
                // The point to be clicked must lie in the visible part. A row must also show its
                // full height, while a chart may be cut off by the edge of the view as long as the
                // point itself shows.
                return part.contains(other.widget->mapTo(testing::pageOf(*screen)->viewport(), other.at)) &&
                    (!row.rows || part.height() == other.widget->height());
            });
            // With the page scrolled to the card there may be no other target left in view, and
            // then this last step is left out without a failure.
            if (inView != again.end()) {
                QTest::mouseClick(inView->widget, Qt::LeftButton, {}, inView->at);
                ASSERT_TRUE(settle([&] { return isAtRest(); }));
                ASSERT_TRUE(testing::pageAtRest(*screen));
                EXPECT_EQ(pageBar().value(), shownAt) << "the card was in view";
                EXPECT_FALSE(chip->isVisible());
            }
        }
    }
}

TEST_F(PressedFocusTest, TheChipGoesOnceThePageIsScrolledToItsCard)
{
    auto* screen = static_cast<HeatRadarView*>(show(AgentModule::heatRadar, {1240, 664}));
    const std::vector<Target> rows = rowTargets<HeatRadarPointRow>(*screen);
    ASSERT_GE(rows.size(), 2u);
    // Put near the top so that the trend card opens far enough below for the chip to come; were
    // the card in view already, there would be nothing to scroll to.
    scrollNearTop(*rows[1].widget);
    QTest::mouseClick(rows[1].widget, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return isAtRest(); }));
    auto* chip = screen->findChild<CardChip*>();
    ASSERT_TRUE(settle([&] { return chip->isVisible(); }, 5s));
    // Scrolled a step at a time, until the card's opening shows.
    QWidget* card = screen->trendCard();
    const auto openingShows = [&] {
        // The same measure as in the selection test. Here it marks the very step at which the chip
        // has to go.
        return partInView(*screen, *card).height() >= std::min(card->height(), CardChip::openingHeight);
    };
    // The chip must stay through each step before the opening shows and be gone right after it.
    // The limit of 100 steps ends the loop on a page that never gets there, and the ASSERT after
    // it then reports that.
    for (int step = 0; step < 100 && !openingShows(); ++step) {
        EXPECT_TRUE(chip->isVisible());
        pageBar().setValue(pageBar().value() + pageBar().singleStep());
        QApplication::processEvents();
    }
    ASSERT_TRUE(openingShows());
    EXPECT_FALSE(chip->isVisible());
}

TEST_F(PressedFocusTest, NoChipComesForADetailThatOpensBesideThePressedRow)
{
    QWidget* screen = show(AgentModule::dragonTigerWatch, {1240, 664});
    const std::vector<Target> seats = watchRows(*screen, QStringLiteral("playersCard"), QStringLiteral("playerLine"));
    // The second seat is the one pressed, so at least one row and the card's title lie above it
    // when it stands at the top.
    ASSERT_GE(seats.size(), 2u);
    // The seats' title gone up past the top of the view, and with it the title of the detail beside them.
    scrollNearTop(*seats[1].widget);
    const int before = pageBar().value();
    QTest::mouseClick(seats[1].widget, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return isAtRest(); }));
    ASSERT_TRUE(testing::pageAtRest(*screen));
    auto* detail = testing::shownChild<SectionCard>(screen, QStringLiteral("playerDetailCard"));
    ASSERT_NE(detail, nullptr);
    // This comes before the check of the chip to show why none is needed: although the detail's
    // title is out of view, enough of the card can be seen.
    EXPECT_GE(partInView(*screen, *detail).height(), CardChip::openingHeight) << "the detail shows beside the seats";
    EXPECT_FALSE(screen->findChild<CardChip*>()->isVisible());
    EXPECT_EQ(pageBar().value(), before);
}

TEST_F(PressedFocusTest, TheCashFlowTableFromTheKeyboardKeepsItsRowAndColumns)
{
    auto* screen = static_cast<CashFlowAuditView*>(show(AgentModule::cashFlowAudit, {960, 664}));
    auto* strip = screen->findChild<HorizontalScroller*>(QStringLiteral("screeningScroll"));
    ASSERT_NE(strip, nullptr);
    QScrollBar* sideways = strip->horizontalScrollBar();
    // Without room to scroll sideways the bar would stay at 0 whatever the keys did, and the
    // checks that it keeps its place would prove nothing.
    ASSERT_GT(sideways->maximum(), 0) << "the table is wider than the page at 960";
    const std::vector<QWidget*> rows = rowsOnShow<ScreeningRow>(*screen);
    ASSERT_GE(rows.size(), 2u);
    scrollNearTop(*strip);

    // Tab onto the first row from the control before it.
    rows[0]->setFocus(Qt::TabFocusReason);
    // Going back and forward again makes the row get its focus from a real Tab. Setting it
    // directly would skip the scrolling that Qt's scroll areas do for a child reached by Tab,
    // which is what could shift a table wider than its strip.
    press(Qt::Key_Backtab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), rows[0]) << named(QApplication::focusWidget());
    EXPECT_EQ(sideways->value(), 0) << "the focused row leaves the table where it was";

    // Copied before the press, because the table is rebuilt by the selection and the row may not
    // outlive it. The code, not the pointer, then identifies the row that should have the focus.
    const std::string code = static_cast<ScreeningRow*>(rows[1])->thscode();
    rows[1]->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(settle([&] { return isAtRest(); }));
    EXPECT_EQ(app.viewModel().cashFlowAudit().selectedCode(), code);
    // The cast gives null if the focus is on anything but a row of this table, so the ASSERT
    // covers both a lost focus and one that went elsewhere.
    const auto* focused = qobject_cast<ScreeningRow*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr) << "the rebuilt table's row keeps the focus: " << named(QApplication::focusWidget());
    EXPECT_EQ(focused->thscode(), code);
    EXPECT_EQ(sideways->value(), 0);

    press(Qt::Key_Right);
    EXPECT_GT(sideways->value(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(sideways->value(), sideways->maximum());
    // The ring goes round what shows of the row, the whole of it inside the strip.
    QWidget* ring = nullptr;
    // The ring is looked for among the children of the focused row, and one that is hidden doesn't
    // count.
    for (QWidget* child : focused->findChildren<QWidget*>())
        if (FocusMark::isRing(child) && child->isVisible())
            ring = child;
    ASSERT_NE(ring, nullptr);
    // Measured at the far right, where the row's left end is out of view: with the bar at 200 the
    // row begins at x -200 in the strip. A ring drawn round the whole row would stick out there
    // and fail the check.
    const QRect ringInStrip(ring->mapTo(strip->viewport(), QPoint(0, 0)), ring->size());
    EXPECT_TRUE(strip->viewport()->rect().contains(ringInStrip))
        << ringInStrip.x() << "," << ringInStrip.y() << " " << ringInStrip.width() << "×" << ringInStrip.height();
    press(Qt::Key_Home);
    EXPECT_EQ(sideways->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

TEST_F(PressedFocusTest, ShowAllPressedByKeyTakesTheFocusAndThePageToItsNewPlace)
{
    QWidget* screen = show(AgentModule::heatRadar, {1240, 824});
    CollapsibleListView* list = nullptr;
    // Takes the first list that is folded and whose toggle shows; `!list` keeps later ones from
    // replacing it. A list with a hidden toggle gives the user nothing to press.
    for (auto* candidate : screen->findChildren<CollapsibleListView*>())
        if (!list && candidate->toggle()->isVisible() && !candidate->isExpanded())
            list = candidate;
    ASSERT_NE(list, nullptr) << "a folded list";
    PlainButton* toggle = list->toggle();
    testing::pageOf(*screen)->ensureWidgetVisible(toggle);
    toggle->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(settle([&] { return isAtRest(); }));
    EXPECT_TRUE(list->isExpanded());
    EXPECT_EQ(QApplication::focusWidget(), toggle);
    // Unfolding puts more rows above the toggle and pushes it down, possibly out of the view. Here
    // the page is meant to move, unlike after a selection, so the check is on the toggle being
    // whole in view and not on the scroll position.
    EXPECT_EQ(partInView(*screen, *toggle).height(), toggle->height()) << "the page shows the toggle at its new place";
}

// The folded lists in `block` whose toggles show, in reading order.
std::vector<CollapsibleListView*> foldedLists(const QWidget& block)
{
    std::vector<CollapsibleListView*> found;
    for (auto* list : block.findChildren<CollapsibleListView*>())
        if (list->toggle()->isVisible() && !list->isExpanded())
            found.push_back(list);
    return found;
}

TEST_F(PressedFocusTest, TheFocusInAGraphBuiltAnewGoesToTheSameControlInTheNewOne)
{
    auto* screen = static_cast<DragonTigerTopologyView*>(show(AgentModule::dragonTigerTopology));
    // The graph can arrive after the screen itself, so the test waits for the block as well before
    // it looks inside.
    ASSERT_TRUE(settle([&] { return isAtRest() && screen->graphBlock(); }));
    const QPointer<QWidget> before = screen->graphBlock();
    const std::vector<CollapsibleListView*> shown = foldedLists(*before);
    ASSERT_FALSE(shown.empty());

    // The day before, stepped to by key; while its graph loads, the user tabs down to a list's toggle.
    market.setFault("/api/a-share/special-data/dragon-tiger-list", {.delay = 1s, .times = 1});
    screen->navigator()->previousButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    // Shows that the old graph is still up, so the focus set next lands in a block that is about
    // to be replaced. If the new one had come already, the handover wouldn't be tested.
    ASSERT_EQ(screen->graphBlock(), before.data()) << "the day before is still on its way";
    testing::pageOf(*screen)->ensureWidgetVisible(shown.back()->toggle());
    shown.back()->toggle()->setFocus(Qt::TabFocusReason);
    // Noted after the toggle was brought into view and focused, so that the comparison at the end
    // covers the rebuild alone.
    const int scrolled = pageBar().value();

    // If the old block is destroyed, `before` turns null, and a moment with no block at all then
    // compares equal and the wait goes on until a new one is there.
    ASSERT_TRUE(settle([&] { return isAtRest() && screen->graphBlock() != before.data(); }));
    const std::vector<CollapsibleListView*> rebuilt = foldedLists(*screen->graphBlock());
    // The same number of folded lists is needed for the last of the new ones to be the counterpart
    // of the last of the old ones.
    ASSERT_EQ(rebuilt.size(), shown.size());
    EXPECT_EQ(QApplication::focusWidget(), rebuilt.back()->toggle()) << named(QApplication::focusWidget());
    EXPECT_EQ(pageBar().value(), scrolled) << "the page stays where it stood";
    press(Qt::Key_Space);
    // The key is sent to whatever holds the focus, so the list unfolds only if the new toggle
    // really takes keys and isn't just reported as focused.
    EXPECT_TRUE(rebuilt.back()->isExpanded()) << "the next key goes to it";
}

TEST_F(PressedFocusTest, ACandidateChosenByKeyHandsTheFocusToTheCheck)
{
    auto* screen = static_cast<FinancialHealthView*>(show(AgentModule::financialHealth));
    screen->queryField()->setFocus(Qt::TabFocusReason);
    // Selects the whole text so that the Backspace after it leaves the field empty; otherwise the
    // new text would be added to what is there.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    // Typed through the input method, as Chinese is.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("科技"));
    // Sent to the focused widget, as an input method does. The committed text arrives as a whole,
    // with no key events of its own.
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    press(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return isAtRest() && screen->candidateCard(); }));
    auto* candidate = screen->candidateCard()->findChild<QAbstractButton*>();
    ASSERT_NE(candidate, nullptr);
    candidate->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    // Checked twice: here, right after the press and before any waiting, and again once the work
    // is done, so that a focus lost in between or at the end is noticed. The button or the field
    // will do, both being part of the same check.
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == screen->searchButton() || focused == screen->queryField()) << named(focused);
    EXPECT_EQ(FocusMark::markedWidget(), focused) << "with its ring";
    ASSERT_TRUE(settle([&] { return isAtRest(); }));
    focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == screen->searchButton() || focused == screen->queryField()) << named(focused);
}

} // namespace
} // namespace vantrel
