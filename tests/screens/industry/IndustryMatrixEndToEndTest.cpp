#include "screens/industry/IndustryMatrixView.h"

#include "data/AShareDataProvider.h"
#include "data/CurlTransport.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/IndustryMatrixModel.h"
#include "screens/industry/EvidenceBody.h"
#include "screens/industry/IndustryRowView.h"
#include "support-qt/PrivateBus.h"
#include "support-qt/QtTestHelpers.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/KPITile.h"
#include "ui/FittedText.h"
#include "ui/ModuleStatusBar.h"
#include "ui/SectionCard.h"
#include "ui/SmallButton.h"
#include "ui/ThemedLabel.h"
#include "ui/charts/BubbleChart.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's industry
// model and the screen.
class IndustryMatrixEndToEndTest : public ::testing::Test {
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
        return executor->runUntil([this] { return !model.isLoading() && !model.isLoadingEvidence(); },
                                  std::chrono::seconds(60));
    }

    void setLanguage(AppLanguage language)
    {
        AppSettings settings = app.settings();
        settings.language = language;
        app.setSettings(settings);
    }

    void screenshot(const QString& name, int height = 2900, int width = 1240)
    {
        view.resize(width, height);
        // The layouts the last change asked for, and those the tile grids ask for once they know their widths.
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
        const QString folder = QDir::temp().filePath(QStringLiteral("vantrel-screens"));
        QDir().mkpath(folder);
        EXPECT_TRUE(view.grab().save(folder + QStringLiteral("/industry-") + name + QStringLiteral(".png")));
    }

    testing::PrivateBus bus;
    // The market at the clock's day, so that the refresh's window of the last 400 days holds its bars.
    fakemarket::FakeMarket market{{.apiKey = "test-key"}};
    testing::TemporaryDirectory temporary;
    bool deployed = deploy();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    AppViewModel app{temporary.path(), executor, std::make_shared<CurlTransport>()};
    IndustryMatrixModel& model = app.industryMatrix();
    IndustryMatrixView view{app, model};
};

TEST_F(IndustryMatrixEndToEndTest, RefreshesTheServedIndustriesAndShowsTheSelectedEvidence)
{
    view.show();
    EXPECT_TRUE(view.emptyHint()->isVisible());
    {
        const testing::ScopedAppearance dark(Appearance::dark);
        screenshot(QStringLiteral("empty-zh-dark"), 700);
    }

    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model.report()) << model.errorText().value_or("");
    const auto catalog = app.data()->indexCatalog("industry", {});
    EXPECT_EQ(model.report()->rows.size(), catalog.size());
    ASSERT_NE(view.reportBlock(), nullptr);
    EXPECT_EQ(view.bubbleChart()->items().size(), model.report()->rows.size());

    const auto& top = model.report()->rows.front();
    view.industryRows().front()->click();
    ASSERT_TRUE(settle());
    auto* body = qobject_cast<EvidenceBody*>(view.evidenceContent());
    ASSERT_NE(body, nullptr) << model.evidenceError().value_or("");
    const auto members = app.data()->indexConstituents(top.thscode, {});
    EXPECT_EQ(body->tiles()[0]->valueText()->text(), QString::number(members.size()));
    EXPECT_TRUE(view.evidenceCard()->titleText()->text().endsWith(QString::fromStdString(top.name)));

    for (const auto appearance : {Appearance::dark, Appearance::light})
        for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
            const testing::ScopedAppearance forced(appearance);
            setLanguage(language);
            screenshot(QStringLiteral("%1-%2").arg(language == AppLanguage::zh ? QStringLiteral("zh") : QStringLiteral("en"),
                                                   appearance == Appearance::dark ? QStringLiteral("dark")
                                                                                  : QStringLiteral("light")));
        }
    screenshot(QStringLiteral("narrow"), 3000, 900);
}

TEST_F(IndustryMatrixEndToEndTest, AFailingCatalogueShowsTheErrorAndTheHintStays)
{
    market.setFault("/api/a-share-index/catalog/ths-index-list", {.httpStatus = 500});
    view.show();
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_TRUE(view.emptyHint()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("error"), 700);

    market.clearFaults();
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

} // namespace
} // namespace vantrel
