// The whole application over the fake market on loopback: the real data client and service, the
// Qt main executor, the main window; the module is opened from the sidebar as a user opens it.
#include "screens/limitup/LimitUpPulseView.h"

#include "app/MainWindow.h"
#include "app/ModulesView.h"
#include "app/QtMainExecutor.h"
#include "app/RootView.h"
#include "app/SidebarView.h"
#include "app/VantrelApp.h"
#include "data/AShareDataProvider.h"
#include "data/CurlTransport.h"
#include "data/ShanghaiDate.h"
#include "data/TolvaDataService.h"
#include "models/AppViewModel.h"
#include "models/LimitUpPulseModel.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/ChartReading.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/UiText.h"
#include "ui/charts/LineCharts.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/style/Theme.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Generous: the machine running the tests may be slow and busy.
class LimitUpPulseEndToEndTest : public ::testing::Test, protected testing::ServedDeployment {
protected:
    void openModuleFromTheSidebar()
    {
        app.mainWindow().resize(1440, 960);
        app.mainWindow().show();
        QListWidget* list = app.mainWindow().root()->sidebar()->moduleList();
        QListWidgetItem* row = list->item(static_cast<int>(AgentModule::limitUpPulse));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    }

    LimitUpPulseView* screen() const
    {
        return qobject_cast<LimitUpPulseView*>(app.mainWindow().root()->modules()->screen());
    }

    LimitUpPulseModel& model() const { return app.viewModel().limitUpPulse(); }

    // Runs the event loop until the screen's load has ended and its cards are all built.
    bool settle() const
    {
        return testing::waitUntil([this] { return screen() && !model().isLoading() && !screen()->isBuildingBlock(); },
                                  testing::loadTimeout);
    }

    SectionCard* card(const char* name) const { return testing::namedCard(screen()->reportBlock(), name); }

    struct FailedLoad {
        AppLanguage language;
        std::string error;
    };

    // Reloads in each language in turn: each load fails with its line, and the report stays under it.
    void expectEachReloadToFail(const std::vector<FailedLoad>& loads)
    {
        const auto report = model().report();
        for (const auto& load : loads) {
            testing::setLanguage(app.viewModel(), load.language);
            screen()->reloadButton()->click();
            ASSERT_TRUE(testing::waitUntil([this] { return model().isLoading(); }, testing::loadTimeout));
            ASSERT_TRUE(settle());
            EXPECT_EQ(model().errorText(), load.error);
            EXPECT_TRUE(screen()->statusBar()->errorBanner()->isVisibleTo(screen()));
            EXPECT_EQ(model().report(), report);
            ASSERT_NE(screen()->reportBlock(), nullptr);
        }
        testing::setLanguage(app.viewModel(), AppLanguage::zh);
    }

    void screenshot(const QString& name) const
    {
        QApplication::processEvents(); // the layouts the last change asked for
        testing::saveScreenshot(app.mainWindow(), name);
    }

    VantrelApp app{std::make_unique<AppViewModel>(temporary.path(), std::make_shared<QtMainExecutor>(),
                                                  std::make_shared<CurlTransport>())};
};

TEST_F(LimitUpPulseEndToEndTest, ShowsTheReportOfTheServedPools)
{
    QElapsedTimer timer;
    timer.start();
    openModuleFromTheSidebar();
    ASSERT_TRUE(settle());
    ASSERT_NE(screen()->reportBlock(), nullptr) << model().errorText().value_or("");
    app.mainWindow().repaint();
    std::cout << "[ measured ] click on the module to painted dashboard: " << timer.elapsed() << " ms\n";

    for (const auto& request : market.requests("/api/a-share/special-data/limit-up-pool"))
        EXPECT_EQ(request.apiKey, "test-key");
    const auto limitUp = app.viewModel().data()->limitUpPool(std::nullopt, {});
    const auto firstBoards =
        std::count_if(limitUp.begin(), limitUp.end(), [](const LimitUpItem& item) { return boardCount(item) == 1; });
    const auto tiles =
        screen()->reportBlock()->findChild<QWidget*>(QStringLiteral("kpiGrid"))->findChildren<KPITile*>();
    ASSERT_GE(tiles.size(), 5);
    EXPECT_EQ(tiles[0]->valueText()->text(), QString::number(firstBoards));
    EXPECT_EQ(tiles[1]->valueText()->text(), QString::number(static_cast<qsizetype>(limitUp.size()) - firstBoards));
    EXPECT_EQ(card("limitUpPool")->titleText()->text(), QStringLiteral("涨停池 · ") + QString::number(limitUp.size()));

    testing::inEveryLook(app.viewModel(),
                         [this](const QString& look) { screenshot(QStringLiteral("limitup-") + look); });

    timer.restart();
    screen()->navigator()->previousButton()->click();
    ASSERT_TRUE(testing::waitUntil([this] { return model().isLoading(); }, testing::loadTimeout));
    ASSERT_TRUE(settle());
    EXPECT_NE(screen()->reportBlock(), nullptr) << model().errorText().value_or("");
    std::cout << "[ measured ] previous trading day over loopback, with the redraw: " << timer.elapsed() << " ms\n";
}

TEST_F(LimitUpPulseEndToEndTest, FailingPoolsShowTheErrorAndRetryRecovers)
{
    market.setFault("/api/a-share/special-data/limit-break-pool", {.httpStatus = 500});
    openModuleFromTheSidebar();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen()->reportBlock(), nullptr);
    EXPECT_TRUE(screen()->statusBar()->errorBanner()->isVisibleTo(screen()));
    EXPECT_EQ(screen()->statusBar()->errorLabel()->text(), QStringLiteral("数据服务返回 HTTP 500"));
    screenshot(QStringLiteral("limitup-error"));

    market.clearFaults();
    screen()->reloadButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(screen()->reportBlock(), nullptr) << model().errorText().value_or("");
    EXPECT_FALSE(screen()->statusBar()->errorBanner()->isVisibleTo(screen()));
}

// Every page answered as page 1 with 50 pages announced would multiply the pool: the load fails
// with its own line in the interface language and the screen keeps the day's report under it.
TEST_F(LimitUpPulseEndToEndTest, PagesThatRepeatPageOneFailTheLoadAndKeepTheReport)
{
    openModuleFromTheSidebar();
    ASSERT_TRUE(settle());
    ASSERT_NE(screen()->reportBlock(), nullptr) << model().errorText().value_or("");
    const QString poolTitle = card("limitUpPool")->titleText()->text();

    const std::string pool = "/api/a-share/special-data/limit-up-pool";
    const std::string firstCode = app.viewModel().data()->limitUpPool(std::nullopt, {}).front().thscode;
    market.setFault(pool,
                    {.ignorePaging = true,
                     .dataPatch = {{"pagination", {{"page", 1}, {"pages", 50}, {"size", 200}, {"total", 10000}}}}});
    expectEachReloadToFail({
        {AppLanguage::zh, "数据服务返回了重复行:" + pool + " 的后续分页再次给出 " + firstCode + ",本次结果未采用"},
        {AppLanguage::en,
         "The data service sent repeated rows: a later page of " + pool + " brought " + firstCode +
             " again; the result was not used"},
    });
    EXPECT_EQ(card("limitUpPool")->titleText()->text(), poolTitle);
    screenshot(QStringLiteral("limitup-repeated-rows"));
}

// The ladder's charts (height, count and rate) label the newest day, at both common window sizes.
TEST_F(LimitUpPulseEndToEndTest, TheLadderChartsLabelTheirNewestDay)
{
    openModuleFromTheSidebar();
    ASSERT_TRUE(settle());
    for (const QSize window : {QSize(960, 664), QSize(1240, 824)}) {
        app.mainWindow().resize(window);
        QApplication::processEvents();
        const auto charts = card("ladderCard")->findChildren<LineSeries*>();
        ASSERT_EQ(charts.size(), 3);
        EXPECT_EQ(charts[0]->points().size() + charts[1]->points().size() + charts[2]->points().size(), 29u)
            << "the fake market's ladder covers ten days, the rate all but the newest";
        for (LineSeries* chart : charts)
            for (const std::string& fault : testing::newestDayFaults(*chart))
                ADD_FAILURE() << window.width() << ": " << fault;
    }
}

// Seal money no market can have reads as absent; the largest a real pool could show still leaves the
// page whole at the narrowest window, the day buttons and reload in view, no sideways scroll bar.
TEST_F(LimitUpPulseEndToEndTest, ImpossibleSealMoneyReadsAsAbsentAndNoFigureWidensThePage)
{
    openModuleFromTheSidebar();
    ASSERT_TRUE(settle());
    app.mainWindow().resize(960, 664);
    const std::string pool = "/api/a-share/special-data/limit-up-pool";
    const struct Row {
        const char* name;
        nlohmann::json patch;
        QString totalSeal;
        QString shot;
    } rows[] = {
        {"seal money of 1e300",
         {{"seal_money", 1e300}, {"max_seal_money", 1e300}},
         QStringLiteral("0"),
         QStringLiteral("limitup-960-impossible-seal")},
        {"the largest seal money a record may carry",
         {{"seal_money", 9.99e14}, {"max_seal_money", 9.99e14}},
         {},
         QStringLiteral("limitup-960-largest-seal")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        market.setFault(pool, {.itemPatch = row.patch});
        screen()->reloadButton()->click();
        ASSERT_TRUE(testing::waitUntil([this] { return model().isLoading(); }, testing::loadTimeout));
        ASSERT_TRUE(settle());
        ASSERT_NE(screen()->reportBlock(), nullptr) << model().errorText().value_or("");
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents(); // the grids reflowing at their width
        const auto tiles =
            screen()->reportBlock()->findChild<QWidget*>(QStringLiteral("kpiGrid"))->findChildren<KPITile*>();
        ASSERT_GE(tiles.size(), 5);
        if (!row.totalSeal.isEmpty())
            EXPECT_EQ(tiles[4]->valueText()->text(), row.totalSeal);
        const auto* page = screen()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
        for (QWidget* button : std::initializer_list<QWidget*>{
                 screen()->navigator()->previousButton(), screen()->navigator()->nextButton(),
                 screen()->navigator()->todayButton(), screen()->reloadButton()}) {
            const QRect placed(button->mapTo(&app.mainWindow(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(app.mainWindow().rect().contains(placed)) << button->objectName().toStdString();
        }
        screenshot(row.shot);
    }
    market.clearFaults();
}

// The ladder's days that are no days are left out of its trend, a day listed twice (in its two
// forms) is shown once, and the rest stay in day order: no label of a text that names no day, no
// curve that runs back.
TEST_F(LimitUpPulseEndToEndTest, LadderDaysThatAreNoDaysStayOutOfTheTrend)
{
    auto served = market.universe().limitUpLadder()["item"];
    ASSERT_GE(served.size(), 3u);
    std::vector<QString> shown{QStringLiteral("1700-12-31")};
    for (std::size_t i = 0; i < 3; ++i)
        shown.push_back(uiText(ShanghaiDate::normalizeDay(served[i]["date"].get<std::string>())));
    std::sort(shown.begin(), shown.end());
    const auto dated = [&](const char* date) {
        auto day = served[0];
        day["date"] = date;
        return day;
    };
    const nlohmann::json days = {
        dated("9999-12-31"), served[0], dated("02e30105"),   dated("1700-12-31"), served[1], dated("17001231"),
        dated("2262-01-01"), served[2], dated("2024-02-30"), dated("1677-12-31"), dated("")};
    market.setFault("/api/a-share/special-data/limit-up-ladder", {.dataPatch = {{"item", days}}});

    openModuleFromTheSidebar();
    ASSERT_TRUE(settle());
    ASSERT_NE(screen()->reportBlock(), nullptr) << model().errorText().value_or("");
    const auto charts = card("ladderCard")->findChildren<LineSeries*>();
    ASSERT_EQ(charts.size(), 3);
    for (const auto* chart : charts.mid(0, 2)) {
        std::vector<QString> days;
        for (const auto& point : chart->points())
            days.push_back(point.x);
        EXPECT_EQ(days, shown);
    }
    app.mainWindow().resize(960, 664);
    screenshot(QStringLiteral("limitup-ladder-no-days"));
}

// A pool with more rows than there are listed A-shares is refused at the first row past the bound:
// the damaged row behind it is never read, and the line counts every row the answer brought.
TEST_F(LimitUpPulseEndToEndTest, APoolOfMoreRowsThanListedSharesFailsTheLoadAndKeepsTheReport)
{
    openModuleFromTheSidebar();
    ASSERT_TRUE(settle());
    ASSERT_NE(screen()->reportBlock(), nullptr) << model().errorText().value_or("");

    const std::string pool = "/api/a-share/special-data/limit-up-pool";
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i <= TolvaDataService::maxDayRows; ++i)
        rows.push_back({{"thscode", std::to_string(600000 + i) + ".SH"}, {"name", "n"}});
    rows.push_back({{"thscode", "599999.SH"}, {"name", 1}});
    market.setFault(
        pool,
        {.dataPatch = {{"pagination", {{"page", 1}, {"pages", 1}, {"size", 200}, {"total", 8002}}}, {"item", rows}}});
    expectEachReloadToFail({
        {AppLanguage::zh, pool + " 一个交易日返回 8002 行,多于全部上市 A 股(至多 8000),数据有误,未采用"},
        {AppLanguage::en,
         pool +
             " returned 8002 rows for one trading day, more than there are listed A-shares (at "
             "most 8000); the answer was not used"},
    });
}

} // namespace
} // namespace vantrel
