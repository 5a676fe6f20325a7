// Nothing moves under the pointer: a module header's controls stand where they stood while a load runs
// and after it ends, and a history card that empties keeps its height until the next selection.

#include "models/CashFlowAuditModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/MarketTrendModel.h"
#include "screens/cashflow/CashFlowAuditView.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "screens/heatradar/HeatRadarView.h"
#include "screens/industry/IndustryMatrixView.h"
#include "screens/trend/MarketTrendView.h"
#include "support-qt/PageScroll.h"
#include "support-qt/ServedWindow.h"
#include "ui/ModuleHeader.h"
#include "ui/SectionCard.h"
#include "ui/SegmentedControl.h"
#include "ui/SmallButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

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

class SteadyControlsTest : public ::testing::Test, protected testing::ServedWindow {};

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

} // namespace
} // namespace vantrel
