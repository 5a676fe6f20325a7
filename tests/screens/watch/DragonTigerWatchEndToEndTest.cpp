/*
 * Drives the dragon-tiger watch screen from served lists to visible cards, with the HTTP side
 * played by the fake market. Showing the view, changing the window or pressing refresh starts a
 * load; settle() then runs the executor until the model is idle, and only after that are the
 * report and its widgets read. One test follows the normal path and counts the requests a change
 * of window costs, the other goes from a failing list to recovery.
 */
#include "screens/watch/DragonTigerWatchView.h"

#include "data/AShareDataProvider.h"
#include "models/DragonTigerWatchModel.h"
#include "support-qt/AppFixtures.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/RowButton.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/style/Theme.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's watch model
// and the screen.
class DragonTigerWatchEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    // Gives false when loading outlasts 30 seconds, hence the ASSERT_TRUE around each call. It
    // looks only at isLoading(), so the action that starts the load has to come first.
    bool settle()
    {
        return executor->runUntil([this] { return !model.isLoading(); }, std::chrono::seconds(30));
    }

    SectionCard* card(const char* name) const { return testing::namedCard(view.reportBlock(), name); }

    // The named card must exist and its list must hold RowButtons, since the cast does not check.
    // An empty list gives null. The row is looked up anew on each call, so no pointer is kept
    // across a rebuilt report.
    RowButton* firstLine(const char* name) const
    {
        const auto rows = card(name)->findChild<CollapsibleListView*>()->shownRows();
        return rows.empty() ? nullptr : static_cast<RowButton*>(rows.front());
    }

    void screenshot(const QString& name)
    {
        executor->drain(); // the cards a new language brings come round one a turn
        view.resize(1280, 2600);
        for (int pass = 0; pass < 3; ++pass) // the layouts the last change asked for, inner ones first
            QApplication::processEvents();
        testing::saveScreenshot(view, name);
    }

    // The model belongs to the application in the base class. The view is declared last and so is
    // destroyed first, while the model and application it uses are still alive.
    DragonTigerWatchModel& model = app.dragonTigerWatch();
    DragonTigerWatchView view{app, model};
};

TEST_F(DragonTigerWatchEndToEndTest, ShowsTheWindowOfTheServedListsAndItsDetails)
{
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.reportBlock(), nullptr) << model.errorText().value_or("");
    const auto& report = *model.report();
    EXPECT_EQ(report.dates.size(), 5U);
    EXPECT_EQ(report.dates.back(), "2024-06-14");
    const auto tiles =
        view.reportBlock()->findChild<QWidget*>(QStringLiteral("headlineGrid"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0]->captionText()->text(), QString::fromStdString(report.dates.front() + " ~ 2024-06-14"));
    EXPECT_EQ(tiles[2]->valueText()->text(), QString::number(report.players.size()));

    testing::inEveryLook(app, [this](const QString& look) { screenshot(QStringLiteral("watch-") + look); });

    // The details of the first seat and the first institution-bought stock.
    ASSERT_NE(firstLine("playersCard"), nullptr);
    // The detail card is expected right after the click, with no settle() between, so it has to be
    // built from the report already loaded.
    firstLine("playersCard")->click();
    ASSERT_NE(card("playerDetailCard"), nullptr);
    ASSERT_NE(firstLine("orgBuysCard"), nullptr);
    firstLine("orgBuysCard")->click();
    ASSERT_NE(card("stockDetailCard"), nullptr);
    Theme::forceAppearance(Appearance::dark);
    screenshot(QStringLiteral("watch-details-en-dark"));
    Theme::forceAppearance(Appearance::light);
    setLanguage(AppLanguage::zh);
    screenshot(QStringLiteral("watch-details-zh-light"));
    // Lifts the forced appearance, which is not part of this fixture and would otherwise carry
    // over into later tests.
    Theme::forceAppearance(std::nullopt);

    // A wider window fetches only the days it adds.
    const std::string path = "/api/a-share/special-data/dragon-tiger-list";
    // Forgets the requests of the first load so that the count covers the wider window alone. Each
    // day takes two requests: the latest day and five new ones make 6 x 2 = 12, and the other four
    // days are reused.
    market.clearRequests();
    app.setWatchDays(10);
    ASSERT_TRUE(settle());
    EXPECT_EQ(model.report()->dates.size(), 10U);
    EXPECT_EQ(market.requests(path).size(), 12U) << "the latest pair again and five new pairs";

    market.clearRequests();
    app.setWatchDays(5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(market.requests(path).size(), 2U) << "back to five days: only the latest pair again";
    EXPECT_EQ(model.report()->dates.size(), 5U);
}

TEST_F(DragonTigerWatchEndToEndTest, AFailingListShowsTheErrorAndRefreshRecovers)
{
    // No number of times is given, so the fault lasts until clearFaults() below, which has to come
    // before the refresh click or the reload would fail too.
    market.setFault("/api/a-share/special-data/dragon-tiger-list", {.httpStatus = 500});
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("watch-error"));

    market.clearFaults();
    view.refreshButton()->click();
    ASSERT_TRUE(settle());
    EXPECT_NE(view.reportBlock(), nullptr);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
}

} // namespace
} // namespace vantrel
