#include "screens/topology/DragonTigerTopologyView.h"

#include "data/AShareDataProvider.h"
#include "data/CurlTransport.h"
#include "data/TradingCalendar.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "support-qt/PrivateBus.h"
#include "support-qt/QtTestHelpers.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/CollapsibleList.h"
#include "ui/DateNavigator.h"
#include "ui/KPITile.h"
#include "ui/ModuleStatusBar.h"
#include "ui/SectionCard.h"
#include "ui/SmallButton.h"
#include "ui/ThemedLabel.h"
#include "ui/charts/TopologyCanvas.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the topology model and the screen.
class DragonTigerTopologyEndToEndTest : public ::testing::Test {
protected:
    // Before the application model, which reads the deployment when it is built.
    bool deploy()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8()); // no desktop keychain answers
        market.start();
        temporary.write("deployment.json",
                        R"({"apiBaseURL": ")" + market.baseURL() + R"(", "defaultAPIKey": "test-key"})");
        return true;
    }

    bool settle()
    {
        return executor->runUntil([this] { return !model.isLoading(); }, std::chrono::seconds(30));
    }

    void screenshot(const QString& name, int width = 1240)
    {
        view.resize(width, 2600);
        QApplication::processEvents(); // the layouts the last change asked for
        const QString folder = QDir::temp().filePath(QStringLiteral("vantrel-screens"));
        QDir().mkpath(folder);
        EXPECT_TRUE(view.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    void setLanguage(AppLanguage language)
    {
        AppSettings settings = app.settings();
        settings.language = language;
        app.setSettings(settings);
    }

    testing::PrivateBus bus;
    fakemarket::FakeMarket market{{.apiKey = "test-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    bool deployed = deploy();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    AppViewModel app{temporary.path(), executor, std::make_shared<CurlTransport>()};
    std::shared_ptr<TradingCalendar> calendar = std::make_shared<TradingCalendar>(app.data(), executor);
    DragonTigerTopologyModel model{{app.data(), calendar, executor}};
    DragonTigerTopologyView view{app, model};
};

TEST_F(DragonTigerTopologyEndToEndTest, ShowsTheServedDayAndSelectsANode)
{
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.graphBlock(), nullptr) << model.errorText().value_or("");
    const FlowGraph& graph = *model.graph();
    EXPECT_EQ(view.navigator()->dateLabel()->text(), QString::fromStdString(graph.date));
    EXPECT_FALSE(graph.edges.empty());
    EXPECT_EQ(view.edgeList()->itemCount(), static_cast<int>(std::min<std::size_t>(graph.edges.size(), 30)));

    const auto stocks = graph.nodesOf(FlowGraph::NodeKind::stock);
    ASSERT_FALSE(stocks.empty());
    model.setSelectedNodeID(stocks.front().id);
    ASSERT_NE(view.selectionCard(), nullptr);
    EXPECT_EQ(view.selectionCard()->titleText()->text(), QString::fromStdString(stocks.front().label));

    for (const auto appearance : {Appearance::light, Appearance::dark})
        for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
            testing::ScopedAppearance forced(appearance);
            setLanguage(language);
            screenshot(QStringLiteral("topology-%1-%2")
                           .arg(language == AppLanguage::zh ? QStringLiteral("zh") : QStringLiteral("en"),
                                appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    EXPECT_NE(view.selectionCard(), nullptr) << "the selection outlives the language switches";
    screenshot(QStringLiteral("topology-en-narrow"), 760);

    view.navigator()->previousButton()->click();
    ASSERT_TRUE(executor->runUntil([this, &graph] { return model.date() != std::optional<std::string>(graph.date); },
                                   std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    EXPECT_LT(model.displayDate(), std::string("2024-06-14"));
    EXPECT_EQ(view.selectionCard(), nullptr) << "a new day arrives with nothing selected";
}

TEST_F(DragonTigerTopologyEndToEndTest, FailingBoardShowsTheErrorAndReloadRecovers)
{
    market.setFault("/api/a-share/special-data/dragon-tiger-list", {.httpStatus = 500});
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.graphBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("topology-error"));

    market.clearFaults();
    view.reloadButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(view.graphBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

} // namespace
} // namespace vantrel
