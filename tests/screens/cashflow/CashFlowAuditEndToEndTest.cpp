#include "screens/cashflow/CashFlowAuditView.h"

#include "data/CurlTransport.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/CashFlowAuditModel.h"
#include "support-qt/PrivateBus.h"
#include "support-qt/QtTestHelpers.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/FittedText.h"
#include "ui/KPITile.h"
#include "ui/ModuleStatusBar.h"
#include "ui/SectionCard.h"
#include "ui/ThemedLabel.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's own
// cash-flow audit model and the screen.
class CashFlowAuditEndToEndTest : public ::testing::Test {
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
        return executor->runUntil([this] { return !model.isLoading(); }, std::chrono::seconds(60));
    }

    SectionCard* card(const char* name) const
    {
        return view.reportBlock() ? view.reportBlock()->findChild<SectionCard*>(QString::fromLatin1(name)) : nullptr;
    }

    void setLanguage(AppLanguage language)
    {
        AppSettings settings = app.settings();
        settings.language = language;
        app.setSettings(settings);
    }

    void screenshot(const QString& name, int width = 1280)
    {
        view.resize(width, 2900);
        // The layouts the last change asked for, then those that the fields growing to fit asked for.
        QApplication::processEvents();
        QApplication::processEvents();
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
    CashFlowAuditModel& model = app.cashFlowAudit();
    CashFlowAuditView view{app, model};
};

TEST_F(CashFlowAuditEndToEndTest, AuditsTheDefaultPoolFromTheServedStatements)
{
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.reportBlock(), nullptr);
    const auto& report = *model.report();
    EXPECT_EQ(report.companies.size(), 12U);
    EXPECT_EQ(market.requests("/api/a-share/financials/cash-flow-statements").size(), 12U);
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiRow"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("%1 / 12").arg(report.loaded().size()));
    const auto* first = report.loaded().empty() ? nullptr : report.loaded().front();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(card("bridgeCard")->titleText()->text().contains(QString::fromStdString(first->name)));

    for (const auto appearance : {Appearance::light, Appearance::dark})
        for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
            testing::ScopedAppearance forced(appearance);
            setLanguage(language);
            screenshot(QStringLiteral("cashflow-%1-%2")
                           .arg(language == AppLanguage::zh ? QStringLiteral("zh") : QStringLiteral("en"),
                                appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    setLanguage(AppLanguage::zh);
    screenshot(QStringLiteral("cashflow-narrow"), 760);
}

TEST_F(CashFlowAuditEndToEndTest, FailingStatementsBecomeFailedCompanies)
{
    market.setFault("/api/a-share/financials/balance-sheets", {.httpStatus = 404, .skip = 2});
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_EQ(model.report()->failed().size(), 10U);
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiRow"))->findChildren<KPITile*>();
    EXPECT_EQ(tiles[0]->captionText()->text(), QStringLiteral("取数失败 10"));
    model.setSelectedCode(model.report()->failed().front()->thscode);
    screenshot(QStringLiteral("cashflow-failures"));
}

} // namespace
} // namespace vantrel
