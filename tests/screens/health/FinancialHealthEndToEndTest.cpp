#include "screens/health/FinancialHealthView.h"

#include "data/CurlTransport.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/FinancialHealthModel.h"
#include "support-qt/PrivateBus.h"
#include "support-qt/QtTestHelpers.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/KPITile.h"
#include "ui/ModuleStatusBar.h"
#include "ui/FittedText.h"
#include "ui/SectionCard.h"
#include "ui/ThemedLabel.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's own health
// model and the screen.
class FinancialHealthEndToEndTest : public ::testing::Test {
protected:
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
        return executor->runUntil([this] { return !app.financialHealth().isLoading(); }, std::chrono::seconds(30));
    }

    void setLanguage(AppLanguage language)
    {
        AppSettings settings = app.settings();
        settings.language = language;
        app.setSettings(settings);
    }

    void screenshot(const QString& name, int height = 2300)
    {
        view.resize(1180, height);
        // The layouts the last change asked for; the adaptive grids reflow once they know their width,
        // which asks for one more pass.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        const QString folder = QDir::temp().filePath(QStringLiteral("vantrel-screens"));
        QDir().mkpath(folder);
        EXPECT_TRUE(view.grab().save(folder + QStringLiteral("/health-") + name + QStringLiteral(".png")));
    }

    testing::PrivateBus bus;
    fakemarket::FakeMarket market{{.apiKey = "test-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    bool deployed = deploy();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    AppViewModel app{temporary.path(), executor, std::make_shared<CurlTransport>()};
    FinancialHealthView view{app, app.financialHealth()};
};

TEST_F(FinancialHealthEndToEndTest, ChecksAStockAndLooksRightInBothAppearancesAndLanguages)
{
    app.financialHealth().setQuery("宁德时代");
    view.show();
    ASSERT_TRUE(settle());
    const auto& report = app.financialHealth().report();
    ASSERT_TRUE(report) << app.financialHealth().errorText().value_or("no report");
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(report->periods.empty());
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("headline"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("宁德时代"));
    EXPECT_EQ(tiles[0]->captionText()->text(), QStringLiteral("300750.SZ · 创业板"));
    EXPECT_EQ(view.periodRows().size(), report->periods.size());

    // A hovered period, so that the chart's marker, tooltip and the table's highlight show too.
    app.financialHealth().setHoveredPeriodID(report->periods[report->periods.size() - 2].periodEndMs);
    for (const auto appearance : {Appearance::light, Appearance::dark})
        for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
            testing::ScopedAppearance scoped(appearance);
            setLanguage(language);
            screenshot(QStringLiteral("%1-%2").arg(language == AppLanguage::zh ? QStringLiteral("zh") : QStringLiteral("en"),
                                                   appearance == Appearance::dark ? QStringLiteral("dark")
                                                                                  : QStringLiteral("light")));
        }
    setLanguage(AppLanguage::zh);
    app.financialHealth().setSeriesKind(FinancialSeriesKind::cashFlow);
    screenshot(QStringLiteral("cashflow"));
}

TEST_F(FinancialHealthEndToEndTest, AmbiguousAndUnknownQueries)
{
    auto& model = app.financialHealth();
    model.setQuery("科技");
    view.show();
    ASSERT_TRUE(settle());
    if (!model.candidates().empty()) {
        ASSERT_NE(view.candidateCard(), nullptr);
        EXPECT_EQ(view.candidateCard()->findChildren<CandidateRow*>().size(),
                  static_cast<qsizetype>(model.candidates().size()));
        testing::ScopedAppearance dark(Appearance::dark);
        screenshot(QStringLiteral("candidates"), 900);
    } else {
        std::cout << "[ note ] the fake market resolved 科技 to one stock\n";
    }

    model.setQuery("没有这只股票");
    model.search();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.candidateCard(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_TRUE(view.statusBar()->errorLabel()->text().contains(QStringLiteral("没有匹配的 A 股")))
        << view.statusBar()->errorLabel()->text().toStdString();
    testing::ScopedAppearance light(Appearance::light);
    screenshot(QStringLiteral("no-match"), 600);
}

TEST_F(FinancialHealthEndToEndTest, FailingStatementsShowTheError)
{
    market.setFault("/api/a-share/financials/balance-sheets", {.httpStatus = 500});
    app.financialHealth().setQuery("300750");
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("error"), 500);
}

} // namespace
} // namespace vantrel
