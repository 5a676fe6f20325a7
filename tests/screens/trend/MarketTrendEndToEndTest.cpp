#include "screens/trend/MarketTrendView.h"

#include "models/MarketTrendModel.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/FittedText.h"
#include "ui/KPITile.h"
#include "ui/ModuleStatusBar.h"
#include "ui/SectionCard.h"
#include "ui/SegmentedPicker.h"
#include "ui/SmallButton.h"
#include "ui/ThemedLabel.h"
#include "ui/charts/HeatCell.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's market
// trend model and the screen, at today's date so that the refreshed series reach the report's days.
class MarketTrendEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    MarketTrendEndToEndTest() : ServedApp({.apiKey = "test-key"}) {}

    MarketTrendModel& model() { return app.marketTrend(); }

    bool settle() { return executor->runUntil([this] { return !model().isLoading(); }, std::chrono::seconds(60)); }

    void screenshot(const QString& name)
    {
        view.resize(1280, 3000);
        QApplication::processEvents(); // the layouts the last change asked for
        testing::saveScreenshot(view, QStringLiteral("trend-page-") + name);
    }

    MarketTrendView view{app, model()};
};

TEST_F(MarketTrendEndToEndTest, RefreshesTheCacheAndShowsTheServedMarket)
{
    view.show();
    ASSERT_TRUE(executor->runUntil([this] { return !model().isReadingCache(); }));
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_EQ(view.reportBlock()->objectName(), QStringLiteral("cacheHint"));
    screenshot(QStringLiteral("empty"));

    QElapsedTimer timer;
    timer.start();
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model().report()) << model().errorText().value_or("");
    std::cout << "[ measured ] incremental refresh over loopback, with the redraw: " << timer.elapsed() << " ms\n";

    const MarketTrendReport& report = *model().report();
    ASSERT_TRUE(report.breadth);
    EXPECT_FALSE(report.sectors.empty());
    const auto regime = view.reportBlock()->findChild<QWidget*>(QStringLiteral("regimeRow"))->findChildren<KPITile*>();
    ASSERT_EQ(regime.size(), 4);
    EXPECT_EQ(regime[1]->valueText()->text(),
              QStringLiteral("%1 / %2").arg(report.bullishCount()).arg(report.sectors.size()));
    EXPECT_EQ(regime[3]->valueText()->text(), QStringLiteral("%1 / %2").arg(report.breadth->up).arg(report.breadth->down));
    const auto* rotation = view.reportBlock()->findChild<SectionCard*>(QStringLiteral("rotationCard"));
    EXPECT_FALSE(rotation->findChildren<HeatCell*>().isEmpty());

    testing::inEveryLook(app, [this](const QString& look) { screenshot(look); });
    setLanguage(AppLanguage::zh);

    // The concept scope was never refreshed: the cache gives the indices and the breadth alone.
    view.scopePicker()->segment(1)->click();
    ASSERT_TRUE(executor->runUntil([this] { return !model().isReadingCache(); }));
    ASSERT_TRUE(model().report());
    EXPECT_TRUE(model().report()->sectors.empty());
    EXPECT_NE(view.reportBlock()->findChild<QWidget*>(QStringLiteral("breadthCard")), nullptr);
}

TEST_F(MarketTrendEndToEndTest, AFailingSnapshotShowsTheErrorOverTheHint)
{
    market.setFault("/api/a-share/prices/snapshot", {.httpStatus = 404}); // not retried
    view.show();
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(model().report());
    EXPECT_EQ(view.reportBlock()->objectName(), QStringLiteral("cacheHint"));
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("error"));
}

} // namespace
} // namespace vantrel
