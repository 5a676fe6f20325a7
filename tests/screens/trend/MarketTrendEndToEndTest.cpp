#include "screens/trend/MarketTrendView.h"

#include "data/ShanghaiDate.h"
#include "models/MarketTrendModel.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/charts/HeatCell.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's market
// trend model and the screen, at today's date so that the refreshed series reach the report's days.
class MarketTrendEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    MarketTrendEndToEndTest() : ServedApp({.apiKey = "test-key"}) {}

    MarketTrendModel& model() { return app.marketTrend(); }

    bool settle()
    {
        return executor->runUntil([this] { return !model().isLoading(); }, std::chrono::seconds(60));
    }

    void screenshot(const QString& name)
    {
        view.resize(1280, 3000);
        QApplication::processEvents(); // the layouts the last change asked for
        testing::saveScreenshot(view, QStringLiteral("trend-page-") + name);
    }

    // The files of the research cache, by name, with their content.
    std::map<std::string, std::string> cacheFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(app.marketTrend().store()->directory())) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
        }
        return files;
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
    EXPECT_EQ(regime[3]->valueText()->text(),
              QStringLiteral("%1 / %2").arg(report.breadth->up).arg(report.breadth->down));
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

// Answers that decode cleanly but are wrong: each fails the refresh with its own line in the
// interface language, the screen keeps its report under the error, and the cache files stay byte
// for byte as the good refresh left them.
TEST_F(MarketTrendEndToEndTest, WrongAnswersFailTheRefreshAndLeaveTheCacheAsItWas)
{
    view.show();
    ASSERT_TRUE(executor->runUntil([this] { return !model().isReadingCache(); }));
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model().report()) << model().errorText().value_or("");
    const auto files = cacheFiles();
    ASSERT_EQ(files.size(), 4u);
    const auto report = model().report();
    const std::string firstCode = app.data()->fullMarketSnapshot({}).front().thscode;

    const std::string snapshot = "/api/a-share/prices/snapshot";
    const fakemarket::Fault sliceAgain{.ignorePaging = true, .dataPatch = {{"total", 30000}}};
    const fakemarket::Fault impossibleFigures{
        .itemPatch = {{"last_price", 1e300}, {"price_change_ratio_pct", 1e300}, {"turnover", 1e300}}};
    const struct Row {
        const char* name;
        fakemarket::Fault fault;
        AppLanguage language;
        std::string error;
    } rows[] = {
        {"slices that ignore the offset", sliceAgain, AppLanguage::zh,
         "数据服务返回了重复行:" + snapshot + " 的后续分页再次给出 " + firstCode + ",本次结果未采用"},
        {"slices that ignore the offset", sliceAgain, AppLanguage::en,
         "The data service sent repeated rows: a later page of " + snapshot + " brought " + firstCode +
             " again; the result was not used"},
        {"no price",
         {.itemPatch = {{"last_price", nullptr}}},
         AppLanguage::zh,
         "全市场快照为空(0 只股票),本次刷新没有写入缓存,稍后再试"},
        {"negative prices",
         {.itemPatch = {{"last_price", -1}}},
         AppLanguage::en,
         "The full-market snapshot came back empty (0 stocks); nothing was written to the cache — try again later"},
        {"prices, changes and turnovers of 1e300", impossibleFigures, AppLanguage::zh,
         "全市场快照为空(0 只股票),本次刷新没有写入缓存,稍后再试"},
        {"prices, changes and turnovers of 1e300", impossibleFigures, AppLanguage::en,
         "The full-market snapshot came back empty (0 stocks); nothing was written to the cache — try again later"},
        {"no stock code",
         {.itemPatch = {{"thscode", ""}}},
         AppLanguage::zh,
         "全市场快照为空(0 只股票),本次刷新没有写入缓存,稍后再试"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        market.setFault(snapshot, row.fault);
        setLanguage(row.language);
        view.refreshButton()->click();
        ASSERT_TRUE(settle());
        EXPECT_EQ(model().errorText(), row.error);
        EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
        EXPECT_EQ(model().report(), report);
        EXPECT_NE(view.reportBlock()->objectName(), QStringLiteral("cacheHint"));
        EXPECT_EQ(cacheFiles(), files);
    }
    market.clearFaults();
    setLanguage(AppLanguage::zh);
}

// Index and sector bars whose closes no market can have (1e300, below zero) are left out: the series
// keep their cached bars and the trend counts stay as the good refresh left them. A cache that an
// older build wrote with such bars heals at the next incremental refresh.
TEST_F(MarketTrendEndToEndTest, ImpossibleBarsStayOutOfTheCacheAndACacheHoldingThemHeals)
{
    const auto expectOnlyRealBars = [this] {
        for (const std::string tag : {"indices", "industry"}) {
            const auto series = model().store()->loadSeries(tag);
            EXPECT_FALSE(series.empty()) << tag;
            for (const auto& one : series) {
                for (const auto& bar : one.bars) {
                    EXPECT_TRUE(!bar.close_price || (*bar.close_price > 0 && *bar.close_price < 1e7)) << one.thscode;
                    EXPECT_TRUE(!bar.volume || *bar.volume >= 0) << one.thscode;
                }
            }
        }
    };
    view.show();
    ASSERT_TRUE(executor->runUntil([this] { return !model().isReadingCache(); }));
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model().report()) << model().errorText().value_or("");
    const auto good = model().report();
    const auto files = cacheFiles();

    const std::string indexBars = "/api/a-share-index/prices/historical";
    const struct Row {
        const char* name;
        nlohmann::json patch;
    } rows[] = {
        {"closes of 1e300", {{"close_price", 1e300}, {"open_price", 1e300}, {"turnover", 1e300}}},
        {"negative closes and volumes", {{"close_price", -1815}, {"volume", -332668372}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        market.setFault(indexBars, {.itemPatch = row.patch});
        view.refreshButton()->click();
        ASSERT_TRUE(settle());
        ASSERT_TRUE(model().report()) << model().errorText().value_or("");
        EXPECT_EQ(model().report()->bullishCount(), good->bullishCount());
        EXPECT_EQ(model().report()->sectors.size(), good->sectors.size());
        for (const std::string name : {"series-indices.json", "series-industry.json"})
            EXPECT_EQ(cacheFiles().at(name), files.at(name)) << name;
        expectOnlyRealBars();
    }
    market.clearFaults();

    // As an older build kept them: every series ends in a bar of today with an impossible close,
    // and one of its earlier bars has a negative one.
    const std::int64_t todayMs = ShanghaiDate::startOfDayMs(std::chrono::system_clock::now());
    for (const std::string tag : {"indices", "industry"}) {
        auto poisoned = model().store()->loadSeries(tag);
        for (auto& series : poisoned) {
            series.bars.front().close_price = -1815;
            series.bars.front().volume = -332668372;
            if (series.bars.back().date_ms < todayMs)
                series.bars.push_back({.date_ms = todayMs});
            series.bars.back().close_price = 1e300;
        }
        model().store()->saveSeries(poisoned, tag);
    }
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model().report()) << model().errorText().value_or("");
    expectOnlyRealBars();
    EXPECT_EQ(model().report()->bullishCount(), good->bullishCount());
}

// The largest figures a record may carry make long tile values (a turnover of some fifty billion 亿):
// at the narrowest page they are fitted or shortened, and the refresh buttons stay in view without a
// sideways scroll bar.
TEST_F(MarketTrendEndToEndTest, TheLargestFiguresARecordMayCarryNeverWidenThePage)
{
    market.setFault("/api/a-share/prices/snapshot",
                    {.itemPatch = {{"last_price", 9999999}, {"price_change_ratio_pct", 99999}, {"turnover", 9.99e14}}});
    market.setFault("/api/a-share-index/prices/historical",
                    {.itemPatch = {{"close_price", 9999999}, {"turnover", 9.99e14}}});
    view.resize(620, 664);
    view.show();
    ASSERT_TRUE(executor->runUntil([this] { return !model().isReadingCache(); }));
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model().report()) << model().errorText().value_or("");
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents(); // the grids reflowing at their width
    const auto tiles =
        view.reportBlock()->findChild<QWidget*>(QStringLiteral("breadthTiles"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 6);
    EXPECT_GE(tiles[4]->valueText()->text().size(), 12) << tiles[4]->valueText()->text().toStdString();
    const auto* page = view.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
    for (QWidget* button : std::initializer_list<QWidget*>{view.refreshButton(), view.rebuildButton()}) {
        const QRect placed(button->mapTo(&view, QPoint(0, 0)), button->size());
        EXPECT_TRUE(view.rect().contains(placed)) << button->objectName().toStdString();
    }
    testing::saveScreenshot(view, QStringLiteral("trend-620-largest-figures"));
    market.clearFaults();
}

// A bar of the year 3000 in every index answer is left out, so the cards show the real last close;
// and a cache that already holds one (as an older build wrote it) heals at the next incremental
// refresh, which asks from the last real bar.
TEST_F(MarketTrendEndToEndTest, BarsFromTheFutureStayOutOfTheCacheAndACacheHoldingThemHeals)
{
    constexpr std::int64_t year3000Ms = 32'503'680'000'000; // 3000-01-01 00:00 UTC
    const std::string indexBars = "/api/a-share-index/prices/historical";
    market.setFault(indexBars, {.appendedItem = {{"date_ms", year3000Ms}, {"close_price", 1}}});
    const auto now = std::chrono::system_clock::now();
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::int64_t tomorrowMs = ShanghaiDate::startOfDayMs(now) + 86'400'000;
    const auto expectNoFutureBar = [&] {
        for (const std::string tag : {"indices", "industry"}) {
            const auto series = model().store()->loadSeries(tag);
            EXPECT_FALSE(series.empty()) << tag;
            for (const auto& one : series)
                EXPECT_LT(one.bars.back().date_ms, tomorrowMs) << one.thscode;
        }
    };

    view.show();
    ASSERT_TRUE(executor->runUntil([this] { return !model().isReadingCache(); }));
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model().report()) << model().errorText().value_or("");
    expectNoFutureBar();
    for (const auto& index : model().report()->indices)
        EXPECT_GT(index.metrics.ret1, -0.5) << index.thscode;

    auto poisoned = model().store()->loadSeries("indices");
    for (auto& series : poisoned)
        series.bars.push_back({.date_ms = year3000Ms, .close_price = 1});
    model().store()->saveSeries(poisoned, "indices");
    market.clearFaults();
    market.clearRequests();
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model().report()) << model().errorText().value_or("");
    expectNoFutureBar();
    const auto requests = market.requests(indexBars);
    EXPECT_FALSE(requests.empty());
    for (const auto& request : requests) {
        const std::int64_t start = std::stoll(request.query.find("start")->second);
        EXPECT_GT(start, nowMs - std::int64_t{30} * 86'400'000) << request.target;
        EXPECT_LT(start, nowMs) << request.target;
    }
}

} // namespace
} // namespace vantrel
