/*
 * Loads the heat radar through the real client and service and checks the screen against what the
 * market serves. A test sets the clock or a fault first, then shows the view, which starts the
 * load, and waits with settle() before it reads any widget. Clicking a row or the reload button
 * starts further work, so each needs another settle(). Screenshots are written along the way, for
 * the loaded report in each look and for the error state.
 */
#include "screens/heatradar/HeatRadarView.h"

#include "data/AShareDataProvider.h"
#include "models/HeatRadarModel.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/charts/LineCharts.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's heat radar
// model and the screen.
class HeatRadarEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    // Waits for the report and the history together, as a click on a row starts only the latter.
    // It gives false after thirty seconds, so a stuck load fails the assertion instead of hanging.
    bool settle()
    {
        return executor->runUntil([this] { return !model.isLoading() && !model.isLoadingTrend(); },
                                  std::chrono::seconds(30));
    }

    SectionCard* card(const char* name) const { return testing::namedCard(view.reportBlock(), name); }

    // Every picture is taken at one fixed size, whatever size the view had before.
    void screenshot(const QString& name)
    {
        view.resize(1240, 2600);
        QApplication::processEvents(); // the layouts the last change asked for
        testing::saveScreenshot(view, name);
    }

    // A reference to the application's own model. It must stay above `view`, since members are
    // built in order and the view is handed this model.
    HeatRadarModel& model = app.heatRadar();
    HeatRadarView view{app, model};
};

TEST_F(HeatRadarEndToEndTest, ShowsTheServedListsAndASelectedStocksHistory)
{
    // The market's own day, so that the history window covers its trading days.
    model.setClock([] {
        using namespace std::chrono;
        // 15:00 on the same date in Shanghai.
        return system_clock::time_point(sys_days(year{2024} / June / 14) + hours(7));
    });
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.reportBlock(), nullptr) << model.errorText().value_or("");
    // The same list is asked of the data client directly, so the expected number of rows comes
    // from what is served and not from a constant.
    const auto hot = app.data()->hotStocks(HotListPeriod::day, {});
    ASSERT_FALSE(hot.empty());
    const auto rows = card("hotCard")->findChild<CollapsibleListView*>()->shownRows();
    // A folded list shows at most fifteen rows: a hundred stocks give 15, nine would give 9.
    ASSERT_EQ(rows.size(), std::min<std::size_t>(hot.size(), 15));
    auto* first = qobject_cast<HeatRadarPointRow*>(rows.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rankText()->text(), QStringLiteral("#1"));

    // Selects the stock and so starts its history load, which the second settle() waits for.
    first->click();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.trendChart(), nullptr) << "the fake market serves a history for every stock";
    EXPECT_FALSE(view.trendChart()->points().empty());

    testing::inEveryLook(app, [this](const QString& look) { screenshot(QStringLiteral("heatradar-") + look); });
}

TEST_F(HeatRadarEndToEndTest, FailingHotListShowsTheErrorAndReloadRecovers)
{
    // Set before the view is shown, because showing it sends the first request. Only the hot list
    // fails here, and that alone is enough to leave no report.
    market.setFault("/api/a-share/special-data/hot-stock-list", {.httpStatus = 500});
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("heatradar-error"));

    market.clearFaults();
    // Clearing the fault changes nothing on screen by itself; the click sends the new request that
    // succeeds.
    view.reloadButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

} // namespace
} // namespace vantrel
