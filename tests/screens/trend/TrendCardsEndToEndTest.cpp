#include "screens/trend/DataPackDownloadCard.h"
#include "screens/trend/StockResearchCard.h"

#include "models/MarketTrendModel.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeSaveLocationChooser.h"
#include "ui/charts/LineCharts.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/Spinner.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The foot of the market trend page: the two cards on the page's background.
class CardColumn : public QWidget {
public:
    CardColumn(AppViewModel& app, MarketTrendModel& model)
        : research(new StockResearchCard(app, model)), packs(new DataPackDownloadCard(app, model))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(16);
        layout->addWidget(research);
        layout->addWidget(packs);
        layout->addStretch(1);
    }

    StockResearchCard* research;
    DataPackDownloadCard* packs;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::color(ThemeColor::background)); }
};

// The real data client and service over the fake market on loopback, at today's date so that the
// research's window of the last 400 days holds the market's bars.
class TrendCardsEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    TrendCardsEndToEndTest() : ServedApp({.apiKey = "test-key"}) {}

    MarketTrendModel& model() { return app.marketTrend(); }

    void screenshot(const QString& name, int width = 1100)
    {
        column.resize(width, 2000);
        QApplication::processEvents();
        column.resize(width, column.packs->geometry().bottom() + 24); // down to the last card
        QApplication::processEvents();
        testing::saveScreenshot(column, QStringLiteral("trend-") + name);
    }

    CardColumn column{app, app.marketTrend()};
};

TEST_F(TrendCardsEndToEndTest, ResearchesAServedStockAndReportsAnUnusablePackAddress)
{
    column.show();
    screenshot(QStringLiteral("cards-fresh"));

    QTest::keyClicks(column.research->symbolField(), QStringLiteral("600519"));
    QTest::keyClick(column.research->symbolField(), Qt::Key_Return);
    ASSERT_TRUE(executor->runUntil([this] { return !model().isLoadingStock(); }, std::chrono::seconds(30)));
    ASSERT_FALSE(model().stockError()) << *model().stockError();
    EXPECT_EQ(column.research->nameText()->text(), QStringLiteral("贵州茅台"));
    ASSERT_TRUE(column.research->resultsBlock()->isVisible());
    EXPECT_EQ(column.research->kpiGrid()->findChildren<KPITile*>().size(), 12)
        << "about 270 trading days: every tool runs";
    EXPECT_EQ(column.research->closeLine()->points().size(), 120U);

    // Without a TLS identity the fake market hands out plain http addresses, which the download
    // refuses before any dialog.
    auto chooser = std::make_shared<testing::FakeSaveLocationChooser>(temporary.path());
    model().setSaveLocationChooser(chooser);
    column.packs->button(MarketDumpKind::dailyK10d)->click();
    ASSERT_TRUE(
        executor->runUntil([this] { return model().dumpStatus() != "获取下载链接…"; }, std::chrono::seconds(30)));
    EXPECT_EQ(column.packs->statusText()->text(), QStringLiteral("下载链接不是 https 地址"));
    EXPECT_TRUE(chooser->proposed.empty());

    testing::inEveryLook(app, [this](const QString& look) { screenshot(QStringLiteral("cards-") + look); });

    // A research under way: the indicator beside the disabled button, the last results still shown.
    market.setFault("/api/a-share/prices/historical", {.delay = std::chrono::milliseconds(400), .times = 1});
    setLanguage(AppLanguage::zh);
    column.research->researchButton()->click();
    EXPECT_TRUE(column.research->progressIndicator()->isVisible());
    EXPECT_FALSE(column.research->researchButton()->isEnabled());
    screenshot(QStringLiteral("cards-computing"));
    ASSERT_TRUE(executor->runUntil([this] { return !model().isLoadingStock(); }, std::chrono::seconds(30)));
    market.clearFaults();

    // A failed second research: its error above the first stock's results.
    market.setFault("/api/a-share/prices/historical", {.httpStatus = 404}); // not retried
    column.research->researchButton()->click();
    ASSERT_TRUE(executor->runUntil([this] { return !model().isLoadingStock(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(column.research->errorText()->isVisible());
    EXPECT_TRUE(column.research->resultsBlock()->isVisible());
    std::cout << "[ status ] " << column.research->errorText()->text().toStdString() << "\n";
    screenshot(QStringLiteral("cards-error"));
    screenshot(QStringLiteral("cards-narrow"), 560);
    EXPECT_LE(column.research->minimumSizeHint().width(), 560 - 48) << "the card fits a narrow window";
}

} // namespace
} // namespace vantrel
