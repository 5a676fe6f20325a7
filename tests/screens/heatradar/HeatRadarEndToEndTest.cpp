#include "screens/heatradar/HeatRadarView.h"

#include "data/AShareDataProvider.h"
#include "data/CurlTransport.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/HeatRadarModel.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "support-qt/PrivateBus.h"
#include "support-qt/QtTestHelpers.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/CollapsibleList.h"
#include "ui/FittedText.h"
#include "ui/ModuleStatusBar.h"
#include "ui/SectionCard.h"
#include "ui/SmallButton.h"
#include "ui/ThemedLabel.h"
#include "ui/charts/LineCharts.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's heat radar
// model and the screen.
class HeatRadarEndToEndTest : public ::testing::Test {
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
        return executor->runUntil([this] { return !model.isLoading() && !model.isLoadingTrend(); },
                                  std::chrono::seconds(30));
    }

    SectionCard* card(const char* name) const
    {
        return view.reportBlock() ? view.reportBlock()->findChild<SectionCard*>(QString::fromLatin1(name)) : nullptr;
    }

    void screenshot(const QString& name)
    {
        view.resize(1240, 2600);
        QApplication::processEvents(); // the layouts the last change asked for
        const QString folder = QDir::temp().filePath(QStringLiteral("vantrel-screens"));
        QDir().mkpath(folder);
        EXPECT_TRUE(view.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    testing::PrivateBus bus;
    fakemarket::FakeMarket market{{.apiKey = "test-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    bool deployed = deploy();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    AppViewModel app{temporary.path(), executor, std::make_shared<CurlTransport>()};
    HeatRadarModel& model = app.heatRadar();
    HeatRadarView view{app, model};
};

TEST_F(HeatRadarEndToEndTest, ShowsTheServedListsAndASelectedStocksHistory)
{
    // The market's own day, so that the history window covers its trading days.
    model.setClock([] {
        using namespace std::chrono;
        return system_clock::time_point(sys_days(year{2024} / June / 14) + hours(7));
    });
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.reportBlock(), nullptr) << model.errorText().value_or("");
    const auto hot = app.data()->hotStocks(HotListPeriod::day, {});
    ASSERT_FALSE(hot.empty());
    const auto rows = card("hotCard")->findChild<CollapsibleListView*>()->shownRows();
    ASSERT_EQ(rows.size(), std::min<std::size_t>(hot.size(), 15));
    auto* first = qobject_cast<HeatRadarPointRow*>(rows.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rankText()->text(), QStringLiteral("#1"));

    first->click();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.trendChart(), nullptr) << "the fake market serves a history for every stock";
    EXPECT_FALSE(view.trendChart()->points().empty());

    for (const auto appearance : {Appearance::light, Appearance::dark})
        for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
            testing::ScopedAppearance forced(appearance);
            AppSettings settings = app.settings();
            settings.language = language;
            app.setSettings(settings);
            screenshot(QStringLiteral("heatradar-%1-%2")
                           .arg(language == AppLanguage::zh ? QStringLiteral("zh") : QStringLiteral("en"),
                                appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
}

TEST_F(HeatRadarEndToEndTest, FailingHotListShowsTheErrorAndReloadRecovers)
{
    market.setFault("/api/a-share/special-data/hot-stock-list", {.httpStatus = 500});
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("heatradar-error"));

    market.clearFaults();
    view.reloadButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

} // namespace
} // namespace vantrel
