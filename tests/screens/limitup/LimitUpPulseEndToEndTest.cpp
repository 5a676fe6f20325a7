#include "screens/limitup/LimitUpPulseView.h"

#include "analyzers/LimitUpPulseReport.h"
#include "data/AShareDataProvider.h"
#include "data/CurlTransport.h"
#include "data/TradingCalendar.h"
#include "models/AppViewModel.h"
#include "models/LimitUpPulseModel.h"
#include "support-qt/PrivateBus.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "fake-market/FakeMarket.h"
#include "ui/FittedText.h"
#include "ui/KPITile.h"
#include "ui/ModuleStatusBar.h"
#include "ui/SectionCard.h"
#include "ui/SmallButton.h"
#include "ui/Theme.h"
#include "ui/ThemedLabel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the pulse model and the screen.
class LimitUpPulseEndToEndTest : public ::testing::Test {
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

    SectionCard* card(const char* name) const
    {
        return view.reportBlock() ? view.reportBlock()->findChild<SectionCard*>(QString::fromLatin1(name)) : nullptr;
    }

    void screenshot(const QString& name)
    {
        view.resize(1180, 2200);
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
    std::shared_ptr<TradingCalendar> calendar = std::make_shared<TradingCalendar>(app.data(), executor);
    LimitUpPulseModel model{{app.data(), calendar, executor}};
    LimitUpPulseView view{app, model};
};

TEST_F(LimitUpPulseEndToEndTest, ShowsTheReportOfTheServedPools)
{
    QElapsedTimer timer;
    timer.start();
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.reportBlock(), nullptr) << model.errorText().value_or("");
    view.repaint();
    std::cout << "[ measured ] first show to painted dashboard: " << timer.elapsed() << " ms\n";

    const auto limitUp = app.data()->limitUpPool(std::nullopt, {});
    const auto firstBoards = std::count_if(limitUp.begin(), limitUp.end(),
                                           [](const LimitUpItem& item) { return boardCount(item) == 1; });
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiGrid"))->findChildren<KPITile*>();
    ASSERT_GE(tiles.size(), 5);
    EXPECT_EQ(tiles[0]->valueText()->text(), QString::number(firstBoards));
    EXPECT_EQ(tiles[1]->valueText()->text(), QString::number(static_cast<qsizetype>(limitUp.size()) - firstBoards));
    EXPECT_EQ(card("limitUpPool")->titleText()->text(), QStringLiteral("涨停池 · ") + QString::number(limitUp.size()));

    for (const auto appearance : {Appearance::light, Appearance::dark})
        for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
            Theme::forceAppearance(appearance);
            AppSettings settings = app.settings();
            settings.language = language;
            app.setSettings(settings);
            screenshot(QStringLiteral("limitup-%1-%2")
                           .arg(language == AppLanguage::zh ? QStringLiteral("zh") : QStringLiteral("en"),
                                appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    Theme::forceAppearance(std::nullopt);

    // The screen's update after a publish: a reload of the same day rebuilds nothing, another day everything.
    timer.restart();
    model.load(std::string("2024-06-13"));
    ASSERT_TRUE(settle());
    const qint64 withNetwork = timer.elapsed();
    std::cout << "[ measured ] load of another day over loopback, with the redraw: " << withNetwork << " ms\n";
}

TEST_F(LimitUpPulseEndToEndTest, FailingPoolsShowTheErrorAndRetryRecovers)
{
    market.setFault("/api/a-share/special-data/limit-break-pool", {.httpStatus = 500});
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_FALSE(view.statusBar()->errorLabel()->text().isEmpty());
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("limitup-error"));

    market.clearFaults();
    view.reloadButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

} // namespace
} // namespace vantrel
