/*
 * Drives the whole path from a query to the painted health screen: the model searches and loads
 * over the served fake market, and the view shows the outcome. The tests set the query and any
 * fault first, show the view, which starts the search, and then wait for loading to end. They
 * cover a full report, the default query, a choice of candidates, an unknown name and a failing
 * statement request. Along the way they save screenshots for a person to look at.
 */
#include "screens/health/FinancialHealthView.h"

#include "models/FinancialHealthModel.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's own health
// model and the screen.
class FinancialHealthEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    // Runs the executor until the model stops loading, and returns false if that takes more than
    // 30 seconds. Call it after show() or search() has started a load, because an idle model
    // already meets the condition.
    bool settle()
    {
        return executor->runUntil([this] { return !app.financialHealth().isLoading(); }, std::chrono::seconds(30));
    }

    void screenshot(const QString& name, int height = 2300)
    {
        view.resize(1180, height);
        // The layouts the last change asked for; the adaptive grids reflow once they know their width,
        // which asks for one more pass.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        testing::saveScreenshot(view, QStringLiteral("health-") + name);
    }

    // Base classes are constructed before members and destroyed after them, so the application
    // exists for as long as the view that refers to it.
    FinancialHealthView view{app, app.financialHealth()};
};

TEST_F(FinancialHealthEndToEndTest, ChecksAStockAndLooksRightInBothAppearancesAndLanguages)
{
    // The query is set before the view is shown, so the first search is already for this stock and
    // not for the default one.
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
    // The table has one row for each period of the report.
    EXPECT_EQ(view.periodRows().size(), report->periods.size());

    // A hovered period, so that the chart's marker, tooltip and the table's highlight show too.
    app.financialHealth().setHoveredPeriodID(report->periods[report->periods.size() - 2].periodEndMs);
    testing::inEveryLook(app, [this](const QString& look) { screenshot(look); });
    // The run through the looks is over, so the language is chosen explicitly for the cash flow
    // picture.
    setLanguage(AppLanguage::zh);
    app.financialHealth().setSeriesKind(FinancialSeriesKind::cashFlow);
    screenshot(QStringLiteral("cashflow"));
}

// What a newcomer sees first: the screen searches its default query and checks that stock, with
// the indicator lists under the catalogue's names.
TEST_F(FinancialHealthEndToEndTest, OpensOnTheDefaultQuery)
{
    view.show();
    ASSERT_TRUE(settle());
    const auto& report = app.financialHealth().report();
    ASSERT_TRUE(report) << app.financialHealth().errorText().value_or("no report");
    EXPECT_EQ(report->thscode, "300033.SZ");
    EXPECT_EQ(report->name, "同花顺");
    EXPECT_EQ(report->periods.size(), 8U);
    ASSERT_TRUE(report->indicators);
    EXPECT_EQ(report->indicators->abilities.size(), 5U);
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    // The searched text ends in a space after the indicator's name, so it matches only where the
    // prompt uses the catalogue's Chinese name and puts a space, not a line break, after it.
    EXPECT_NE(report->promptText().find("成长能力:总资产增长率 "), std::string::npos) << report->promptText();
}

TEST_F(FinancialHealthEndToEndTest, AmbiguousAndUnknownQueries)
{
    auto& model = app.financialHealth();
    model.setQuery("科技");
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_GT(model.candidates().size(), 1U) << "a part of many names gives candidates";
    ASSERT_NE(view.candidateCard(), nullptr);
    // Qt counts in a signed type and the standard vector in an unsigned one; the cast keeps the
    // comparison between equal types.
    EXPECT_EQ(view.candidateCard()->findChildren<CandidateRow*>().size(),
              static_cast<qsizetype>(model.candidates().size()));
    {
        testing::ScopedAppearance dark(Appearance::dark);
        screenshot(QStringLiteral("candidates"), 900);
    }

    model.setQuery("没有这只股票");
    // The view is already visible, so the new query needs an explicit search. The null check below
    // also shows that the candidates of the previous search are gone.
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
    // Only the balance sheets fail, yet no report block may appear: one failing statement is
    // enough to show the error in place of a partial report. The fault must be in place before
    // show(), which starts the load.
    market.setFault("/api/a-share/financials/balance-sheets", {.httpStatus = 500});
    app.financialHealth().setQuery("300750");
    view.show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.reportBlock(), nullptr);
    EXPECT_TRUE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    // The wording is printed for the reader and not asserted; the test requires only that the
    // banner shows.
    std::cout << "[ status ] " << view.statusBar()->errorLabel()->text().toStdString() << "\n";
    screenshot(QStringLiteral("error"), 500);
}

} // namespace
} // namespace vantrel
