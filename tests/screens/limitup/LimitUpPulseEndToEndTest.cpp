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
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/LimitUpPulseModel.h"
#include "support-qt/PrivateBus.h"
#include "support-qt/QtTestHelpers.h"
#include "support/TemporaryDirectory.h"
#include "ui/DateNavigator.h"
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
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Generous: the machine running the tests may be slow and busy.
constexpr auto loadTimeout = 60s;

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

    // Runs the event loop until the screen's load has ended.
    bool settle() const
    {
        return testing::waitUntil([this] { return screen() && !model().isLoading(); }, loadTimeout);
    }

    SectionCard* card(const char* name) const
    {
        QWidget* block = screen()->reportBlock();
        return block ? block->findChild<SectionCard*>(QString::fromLatin1(name)) : nullptr;
    }

    void setLanguage(AppLanguage language) const
    {
        AppSettings settings = app.viewModel().settings();
        settings.language = language;
        app.viewModel().setSettings(settings);
    }

    void screenshot(const QString& name) const
    {
        QApplication::processEvents(); // the layouts the last change asked for
        const QString folder = QDir::temp().filePath(QStringLiteral("vantrel-screens"));
        QDir().mkpath(folder);
        EXPECT_TRUE(app.mainWindow().grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    testing::PrivateBus bus;
    fakemarket::FakeMarket market{{.apiKey = "test-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    bool deployed = deploy();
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
    const auto firstBoards = std::count_if(limitUp.begin(), limitUp.end(),
                                           [](const LimitUpItem& item) { return boardCount(item) == 1; });
    const auto tiles = screen()->reportBlock()->findChild<QWidget*>(QStringLiteral("kpiGrid"))->findChildren<KPITile*>();
    ASSERT_GE(tiles.size(), 5);
    EXPECT_EQ(tiles[0]->valueText()->text(), QString::number(firstBoards));
    EXPECT_EQ(tiles[1]->valueText()->text(), QString::number(static_cast<qsizetype>(limitUp.size()) - firstBoards));
    EXPECT_EQ(card("limitUpPool")->titleText()->text(), QStringLiteral("涨停池 · ") + QString::number(limitUp.size()));

    for (const auto appearance : {Appearance::light, Appearance::dark})
        for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
            const testing::ScopedAppearance forced(appearance);
            setLanguage(language);
            screenshot(QStringLiteral("limitup-%1-%2")
                           .arg(language == AppLanguage::zh ? QStringLiteral("zh") : QStringLiteral("en"),
                                appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }

    timer.restart();
    screen()->navigator()->previousButton()->click();
    ASSERT_TRUE(testing::waitUntil([this] { return model().isLoading(); }, loadTimeout));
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

} // namespace
} // namespace vantrel
