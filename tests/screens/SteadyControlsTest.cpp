// Nothing moves under the pointer: a module header's controls stand where they stood while a load runs
// and after it ends, and end at the cards' edge; the cards under the header stay while a load runs and
// when it ends; what a press brings stands in a place kept for it; and a history card that empties
// keeps its height until the next selection.

#include "models/CashFlowAuditModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/LimitUpPulseModel.h"
#include "models/MarketTrendModel.h"
#include "screens/cashflow/CashFlowAuditView.h"
#include "screens/cashflow/PoolTextField.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "screens/heatradar/HeatRadarView.h"
#include "screens/industry/IndustryMatrixView.h"
#include "screens/limitup/LimitUpPulseView.h"
#include "screens/trend/MarketTrendView.h"
#include "screens/trend/StockResearchCard.h"
#include "support-qt/PageScroll.h"
#include "support-qt/ServedWindow.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/TileGrid.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenPage.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// A screen whose header starts a load: the button that starts it, the cancel it brings up, and a
// request of the load's that the market answers late, so that the test sees the load running.
struct HeaderCase {
    const char* name;
    AgentModule module;
    const char* slowPath;
    std::function<QAbstractButton*(QWidget&)> start;
    std::function<QAbstractButton*(QWidget&)> cancel;
    std::function<bool(AppViewModel&)> loading;
};

std::vector<HeaderCase> headerCases()
{
    return {
        {"market trend, full rebuild", AgentModule::marketTrend, "/api/a-share/prices/snapshot",
         [](QWidget& s) { return static_cast<MarketTrendView&>(s).rebuildButton(); },
         [](QWidget& s) { return static_cast<MarketTrendView&>(s).cancelButton(); },
         [](AppViewModel& app) { return app.marketTrend().isLoading(); }},
        {"market trend, incremental refresh", AgentModule::marketTrend, "/api/a-share/prices/snapshot",
         [](QWidget& s) { return static_cast<MarketTrendView&>(s).refreshButton(); },
         [](QWidget& s) { return static_cast<MarketTrendView&>(s).cancelButton(); },
         [](AppViewModel& app) { return app.marketTrend().isLoading(); }},
        {"industry matrix, full rebuild", AgentModule::industryMatrix, "/api/a-share-index/catalog/ths-index-list",
         [](QWidget& s) { return static_cast<IndustryMatrixView&>(s).rebuildButton(); },
         [](QWidget& s) { return static_cast<IndustryMatrixView&>(s).cancelButton(); },
         [](AppViewModel& app) { return app.industryMatrix().isLoading(); }},
        {"cash-flow audit, reload", AgentModule::cashFlowAudit, "/api/a-share/financials/income-statements",
         [](QWidget& s) { return static_cast<CashFlowAuditView&>(s).reloadButton(); },
         [](QWidget& s) { return static_cast<CashFlowAuditView&>(s).cancelButton(); },
         [](AppViewModel& app) { return app.cashFlowAudit().isLoading(); }},
    };
}

// Where each control of the header's trailing row stands in the window, the cancel left out.
std::map<const QWidget*, QRect> placesOf(const ModuleHeader& header, const QWidget* cancel)
{
    std::map<const QWidget*, QRect> places;
    for (int i = 0; i < header.trailingRow()->count(); ++i) {
        const QWidget* control = header.trailingRow()->itemAt(i)->widget();
        if (control && control != cancel && control->isVisible())
            places[control] = QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    }
    return places;
}

QPoint windowPlace(const QWidget& widget)
{
    return widget.mapTo(widget.window(), QPoint(0, 0));
}

QRect windowRect(const QWidget& widget)
{
    return {windowPlace(widget), widget.size()};
}

// Whether no load of any module runs and the screen has all the cards of what it shows.
bool atRest(const AppViewModel& app, const QWidget& screen)
{
    for (const ModuleModel* model : app.modules())
        if (model->isLoading())
            return false;
    return !app.heatRadar().isLoadingTrend() && !app.marketTrend().isReadingCache() &&
        !app.industryMatrix().isReadingCache() && !static_cast<const ScreenPage&>(screen).isBuildingBlock();
}

// Puts into `window`'s research folder, before its screens read it, what a rebuild of the industry
// matrix over the fake market writes there: its screen then opens on a report from the cache.
void seedIndustryCache(testing::ServedWindow& window)
{
    testing::ServedWindow source;
    auto* screen = static_cast<IndustryMatrixView*>(source.open(AgentModule::industryMatrix, {1240, 824}));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(source.settle([&] { return atRest(source.app.viewModel(), *screen); }));
    QTest::mouseClick(screen->rebuildButton(), Qt::LeftButton);
    ASSERT_TRUE(source.settle([&] { return atRest(source.app.viewModel(), *screen) && screen->reportBlock(); }));
    const std::filesystem::path folder = "research";
    std::filesystem::copy(source.temporary.path() / folder, window.temporary.path() / folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// A load started from a screen's header: what the user did before, so that the screen shows what it
// shows then; the press that starts the load, with a request of it that the market answers late; and
// a card under the header, which keeps its place and size while the load runs and, unless the load
// brings the first cards above it, after it ends.
struct PageLoadCase {
    const char* name;
    AgentModule module;
    std::function<void(testing::ServedWindow&)> prepare;
    std::function<void(QWidget&)> before;
    const char* slowPath;
    std::function<QAbstractButton*(QWidget&)> start;
    std::function<const QWidget*(QWidget&)> card;
    bool staysAfter;
};

std::vector<PageLoadCase> pageLoadCases()
{
    const auto trend = [](QWidget& s) -> MarketTrendView& { return static_cast<MarketTrendView&>(s); };
    const auto industry = [](QWidget& s) -> IndustryMatrixView& { return static_cast<IndustryMatrixView&>(s); };
    return {
        {"market trend, first refresh over an empty cache",
         AgentModule::marketTrend,
         {},
         {},
         "/api/a-share/prices/snapshot",
         [=](QWidget& s) { return trend(s).refreshButton(); },
         [=](QWidget& s) { return trend(s).stockResearchCard(); },
         false},
        {"market trend, refresh over a report",
         AgentModule::marketTrend,
         {},
         [=](QWidget& s) { QTest::mouseClick(trend(s).refreshButton(), Qt::LeftButton); },
         "/api/a-share/prices/snapshot",
         [=](QWidget& s) { return trend(s).rebuildButton(); },
         [=](QWidget& s) { return trend(s).reportBlock(); },
         true},
        {"industry matrix, rebuild over a report from the cache",
         AgentModule::industryMatrix,
         seedIndustryCache,
         {},
         "/api/a-share-index/catalog/ths-index-list",
         [=](QWidget& s) { return industry(s).rebuildButton(); },
         [=](QWidget& s) -> const QWidget* {
             // The data time's tile, which learns the refresh's day.
             const auto* block = industry(s).reportBlock();
             const auto* tiles = block ? block->findChild<AdaptiveGrid*>("kpiRow") : nullptr;
             return tiles ? tilesOf(*tiles).back() : nullptr;
         },
         true},
        {"limit-up pulse, reload",
         AgentModule::limitUpPulse,
         {},
         {},
         "/api/a-share/special-data/limit-break-pool",
         [](QWidget& s) { return static_cast<LimitUpPulseView&>(s).reloadButton(); },
         [](QWidget& s) { return static_cast<LimitUpPulseView&>(s).reportBlock(); },
         true},
    };
}

class SteadyControlsTest : public ::testing::Test, protected testing::ServedWindow {};

TEST(SteadyControls, TheCardsUnderTheHeaderStayWhileALoadRunsAndWhenItEnds)
{
    for (const PageLoadCase& row : pageLoadCases()) {
        SCOPED_TRACE(row.name);
        testing::ServedWindow window;
        if (row.prepare)
            row.prepare(window);
        AppViewModel& app = window.app.viewModel();
        QWidget* screen = window.open(row.module, {1240, 824});
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(window.settle([&] { return atRest(app, *screen); }));
        if (row.before) {
            row.before(*screen);
            ASSERT_TRUE(window.settle([&] { return atRest(app, *screen); }));
        }
        const QWidget* card = row.card(*screen);
        ASSERT_NE(card, nullptr);
        const QRect before = windowRect(*card);

        window.market.setFault(row.slowPath, {.delay = 3s, .times = 1});
        QTest::mouseClick(row.start(*screen), Qt::LeftButton);
        const auto* bar = screen->findChild<ModuleStatusBar*>();
        window.settle([&] { return bar->loadingRow()->isVisible(); }, 2s);
        ASSERT_TRUE(bar->loadingRow()->isVisible()) << "the progress shows while the test looks";
        card = row.card(*screen);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(windowRect(*card), before) << "while the load runs";

        ASSERT_TRUE(window.settle([&] { return atRest(app, *screen); }));
        if (row.staysAfter) {
            card = row.card(*screen);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(windowRect(*card), before) << "after the load";
        }
    }
}

// The header's last control ends where the cards do, whether or not a cancel keeps a place among the
// controls, on every screen at the smallest window and a larger one.
TEST(SteadyControls, EveryHeaderEndsItsControlsAtTheCardsEdge)
{
    testing::ServedWindow window;
    AppViewModel& app = window.app.viewModel();
    for (const QSize size : {QSize(960, 664), QSize(1240, 824)}) {
        for (const AgentModule module : allAgentModules) {
            SCOPED_TRACE(std::to_string(size.width()) + " wide, module " + std::to_string(static_cast<int>(module)));
            QWidget* screen = window.open(module, size);
            ASSERT_NE(screen, nullptr);
            ASSERT_TRUE(window.settle([&] { return atRest(app, *screen); }));
            const auto* header = screen->findChild<ModuleHeader*>();
            ASSERT_NE(header, nullptr);
            const QWidget* last = nullptr;
            for (int i = 0; i < header->trailingRow()->count(); ++i) {
                const QWidget* control = header->trailingRow()->itemAt(i)->widget();
                if (control && control->isVisible())
                    last = control;
            }
            ASSERT_NE(last, nullptr);
            const QWidget& column = *header->parentWidget();
            const int cardsEdge = windowPlace(column).x() + column.width() - column.layout()->contentsMargins().right();
            EXPECT_EQ(windowPlace(*last).x() + last->width(), cardsEdge);
            const auto* bar = screen->findChild<ModuleStatusBar*>();
            EXPECT_EQ(windowPlace(*bar).x() + bar->width(), cardsEdge) << "the status row spans the cards' width";
        }
    }
}

// What a press brings stands in a place kept for it: the line that tells what became of the applied
// pool, and the copy button's confirmation, move nothing beside or below them.
TEST(SteadyControls, WhatAPressBringsMovesNothingBesideOrBelowIt)
{
    testing::ServedWindow window;
    AppViewModel& app = window.app.viewModel();
    auto* view = static_cast<CashFlowAuditView*>(window.open(AgentModule::cashFlowAudit, {1240, 824}));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(window.settle([&] { return atRest(app, *view) && view->reportBlock(); }));
    const QPoint statusPlace = windowPlace(*view->statusBar());
    const QPoint blockPlace = windowPlace(*view->reportBlock());

    // The pool again with its first code once more: applied, with a word on the repeat dropped.
    view->poolField()->setText(view->poolField()->text() + QStringLiteral(", 600519.SH"));
    QTest::mouseClick(view->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(window.settle([&] { return atRest(app, *view) && view->reportBlock(); }));
    ASSERT_TRUE(view->poolNotice()->isVisible());
    EXPECT_EQ(windowPlace(*view->statusBar()), statusPlace) << "the pool's notice";
    EXPECT_EQ(windowPlace(*view->reportBlock()), blockPlace) << "the pool's notice";

    ReportBar& bar = *view->reportBar();
    const QRect button = windowRect(*bar.copyButton());
    const QPoint notice = windowPlace(*bar.notice());
    QTest::mouseClick(bar.copyButton(), Qt::LeftButton);
    window.settle([] { return true; });
    ASSERT_TRUE(bar.isShowingCopied());
    EXPECT_EQ(windowRect(*bar.copyButton()), button) << "the copied mark";
    EXPECT_EQ(windowPlace(*bar.notice()), notice) << "the copied mark";
}

TEST(SteadyControls, HeaderControlsStayWhereTheyStandWhileALoadRuns)
{
    for (const HeaderCase& row : headerCases()) {
        SCOPED_TRACE(row.name);
        testing::ServedWindow window;
        AppViewModel& app = window.app.viewModel();
        QWidget* screen = window.open(row.module, {1240, 824});
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(window.settle([&] { return !row.loading(app); }));
        const auto* header = screen->findChild<ModuleHeader*>();
        ASSERT_NE(header, nullptr);
        QAbstractButton* cancel = row.cancel(*screen);
        const auto before = placesOf(*header, cancel);
        ASSERT_GE(before.size(), 2u);

        window.market.setFault(row.slowPath, {.delay = 3s, .times = 1});
        QAbstractButton* start = row.start(*screen);
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_TRUE(row.loading(app));
        window.settle([&] { return cancel->isVisible(); }, 2s);
        ASSERT_TRUE(row.loading(app)) << "the load still runs while the test looks";
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_EQ(placesOf(*header, cancel), before) << "while the load runs";
        const QRect cancelPlace(cancel->mapTo(cancel->window(), QPoint(0, 0)), cancel->size());
        for (const auto& [control, place] : before)
            EXPECT_FALSE(place.intersects(cancelPlace)) << "the cancel takes a place of its own";

        ASSERT_TRUE(window.settle([&] { return !row.loading(app); }));
        EXPECT_FALSE(cancel->isVisible());
        EXPECT_EQ(placesOf(*header, cancel), before) << "after the load";
    }
}

// The rank history of the radar's selected stock: a second click on its row clears the selection, and
// the card keeps its height, so the lists below stay under the pointer.
TEST_F(SteadyControlsTest, TheRadarHistoryKeepsItsHeightWhenTheSelectionClears)
{
    auto* view = qobject_cast<HeatRadarView*>(open(AgentModule::heatRadar, {1240, 824}));
    ASSERT_NE(view, nullptr);
    HeatRadarModel& model = app.viewModel().heatRadar();
    const auto idle = [&] { return !model.isLoading() && !model.isLoadingTrend() && view->reportBlock(); };
    const auto firstRow = [&]() -> HeatRadarPointRow* {
        const auto* hot = view->reportBlock()->findChild<SectionCard*>(QStringLiteral("hotCard"));
        return hot ? hot->findChild<HeatRadarPointRow*>() : nullptr;
    };
    // The report's cards come one a turn after the load: the hot list may follow the block by a few.
    ASSERT_TRUE(settle([&] { return idle() && firstRow(); }));
    const auto top = [](const QWidget* widget) { return widget->mapTo(widget->window(), QPoint(0, 0)).y(); };

    QTest::mouseClick(firstRow(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return idle() && view->trendChart(); }));
    ASSERT_TRUE(testing::pageAtRest(*view)) << "the history the click opened has come into view";
    const int cardHeight = view->trendCard()->height();
    const int rowTop = top(firstRow());
    const int pickerTop = top(view->trendPicker());

    QTest::mouseClick(firstRow(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return idle() && view->trendNoData(); }));
    EXPECT_EQ(model.selectedCode(), std::nullopt);
    EXPECT_EQ(view->trendCard()->height(), cardHeight);
    EXPECT_EQ(top(firstRow()), rowTop) << "the lists stay where they were";
    EXPECT_EQ(top(view->trendPicker()), pickerTop) << "the card's own picker too";

    QTest::mouseClick(firstRow(), Qt::LeftButton);
    EXPECT_NE(view->trendLoading(), nullptr);
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
    EXPECT_EQ(view->trendCard()->height(), cardHeight) << "while the next history loads";
    ASSERT_TRUE(settle([&] { return idle() && view->trendChart(); }));
    EXPECT_EQ(view->trendCard()->height(), cardHeight);
}

// The first selection's rank history: the card keeps the line of the stock's name and stands as tall
// as its chart while the history loads, so the lists below stay under the pointer at the click and
// when the chart arrives.
TEST_F(SteadyControlsTest, TheRadarHistoryKeepsItsChartsPlaceWhileItLoads)
{
    auto* view = qobject_cast<HeatRadarView*>(open(AgentModule::heatRadar, {1240, 824}));
    ASSERT_NE(view, nullptr);
    HeatRadarModel& model = app.viewModel().heatRadar();
    const auto listCard = [&](const char* name) {
        return view->reportBlock()->findChild<SectionCard*>(QString::fromLatin1(name));
    };
    const auto firstRow = [&]() -> HeatRadarPointRow* {
        const auto* surge = listCard("surgeCard");
        return surge ? surge->findChild<HeatRadarPointRow*>() : nullptr;
    };
    ASSERT_TRUE(settle([&] { return atRest(app.viewModel(), *view) && firstRow(); }));
    const auto place = [&](const char* name) {
        const SectionCard* card = listCard(name);
        return QRect(card->mapTo(view->reportBlock(), QPoint(0, 0)), card->size());
    };

    const QRect hotBefore = place("hotCard");
    market.setFault("/api/a-share/special-data/hot-stock-rank-trend", {.delay = 1s, .times = 1});
    QTest::mouseClick(firstRow(), Qt::LeftButton);
    ASSERT_NE(view->trendLoading(), nullptr);
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
    ASSERT_TRUE(model.isLoadingTrend()) << "the history still loads while the test looks";
    const QRect hotWhileLoading = place("hotCard");
    const QRect surgeWhileLoading = place("surgeCard");
    EXPECT_EQ(hotWhileLoading, hotBefore) << "the stock's name comes into a kept line";

    ASSERT_TRUE(settle([&] { return atRest(app.viewModel(), *view) && view->trendChart(); }));
    EXPECT_EQ(place("hotCard"), hotWhileLoading) << "the lists stay when the chart arrives";
    EXPECT_EQ(place("surgeCard"), surgeWhileLoading);
}

} // namespace
} // namespace vantrel
