/*
 * Runs the industry screen against a served application: a click on refresh goes through the model
 * to the data service, and the tests then compare the widgets with the model and with what the
 * same service returns. One fixture owns the view and shares the application's model with it. Each
 * click starts asynchronous work, so a test has to settle before it reads the model or the
 * widgets. The failure test uses the same view twice, first with a broken catalogue and then with
 * a working one.
 */
#include "screens/industry/IndustryMatrixView.h"

#include "data/AShareDataProvider.h"
#include "models/IndustryMatrixModel.h"
#include "screens/industry/EvidenceBody.h"
#include "screens/industry/IndustryRowView.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/charts/BubbleChart.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's industry
// model and the screen.
class IndustryMatrixEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    // The market at the clock's day, so that the refresh's window of the last 400 days holds its bars.
    IndustryMatrixEndToEndTest() : ServedApp({.apiKey = "test-key"}) {}

    // Waits on both flags because a refresh and a row click start different loads. The result must
    // be asserted, since after a timeout the model may still be changing.
    bool settle()
    {
        return executor->runUntil([this] { return !model.isLoading() && !model.isLoadingEvidence(); },
                                  std::chrono::seconds(60));
    }

    void screenshot(const QString& name, int height = 2900, int width = 1240)
    {
        view.resize(width, height);
        // The layouts the last change asked for, and those the tile grids ask for once they know their widths.
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
        testing::saveScreenshot(view, QStringLiteral("industry-") + name);
    }

    IndustryMatrixModel& model = app.industryMatrix();
    // Declared after the model reference, since members are initialised in this order and the view
    // takes the bound reference.
    IndustryMatrixView view{app, model};
};

TEST_F(IndustryMatrixEndToEndTest, RefreshesTheServedIndustriesAndShowsTheSelectedEvidence)
{
    view.show();
    // The hint is judged once the cache has been read, when it is settled that no earlier report
    // will appear.
    ASSERT_TRUE(executor->runUntil([this] { return !model.isReadingCache(); }));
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

    // A reference, not a copy: the report has to stay in place until the title check below.
    const auto& top = model.report()->rows.front();
    view.industryRows().front()->click();
    ASSERT_TRUE(settle());
    // The cast yields null if the card holds another widget, so the assertion stops the test
    // before the tiles are read and prints the evidence error.
    auto* body = qobject_cast<EvidenceBody*>(view.evidenceContent());
    ASSERT_NE(body, nullptr) << model.evidenceError().value_or("");
    const auto members = app.data()->indexConstituents(top.thscode, {});
    EXPECT_EQ(body->tiles()[0]->valueText()->text(), QString::number(members.size()));
    EXPECT_TRUE(view.evidenceCard()->titleText()->text().endsWith(QString::fromStdString(top.name)));

    testing::inEveryLook(app, [this](const QString& look) { screenshot(look); });
    screenshot(QStringLiteral("narrow"), 3000, 900);
}

TEST_F(IndustryMatrixEndToEndTest, AFailingCatalogueShowsTheErrorAndTheHintStays)
{
    // Set before the click, so that the first refresh already meets the 500.
    market.setFault("/api/a-share-index/catalog/ths-index-list", {.httpStatus = 500});
    view.show();
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_TRUE(view.emptyHint()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("error"), 700);

    // Recovery on the same view: the new report has to appear and the old error banner has to go.
    market.clearFaults();
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

} // namespace
} // namespace vantrel
