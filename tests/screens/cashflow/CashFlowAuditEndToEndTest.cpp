/*
 * Runs the cash-flow audit from served statements to the finished screen and checks the model's
 * report and the cards drawn from it together. Each test sets its faults on the fake market first,
 * then shows the view, waits for the model to stop loading and only then reads the report. One
 * test covers a full pool, the others a fault on one company and a fault on most of them. Two
 * tests also save pictures, after the cards have been built and laid out.
 */
#include "screens/cashflow/CashFlowAuditView.h"

#include "models/CashFlowAuditModel.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <iostream>

namespace vantrel {
namespace {

// The real data client and service over the fake market on loopback, the application's own
// cash-flow audit model and the screen.
class CashFlowAuditEndToEndTest : public ::testing::Test, protected testing::ServedApp {
protected:
    // Gives false when 60 seconds pass with the model still loading, so the tests assert on it
    // before they touch the report.
    bool settle()
    {
        return executor->runUntil([this] { return !model.isLoading(); }, std::chrono::seconds(60));
    }

    SectionCard* card(const char* name) const { return testing::namedCard(view.reportBlock(), name); }

    void screenshot(const QString& name, int width = 1280)
    {
        // A language change rebuilds the cards over time, so the picture waits until none is still
        // being built.
        EXPECT_TRUE(executor->runUntil([this] { return !view.isBuildingBlock(); })) << "the cards of a language change";
        view.resize(width, 2900);
        // The layouts the last change asked for, then those that the fields growing to fit asked for.
        QApplication::processEvents();
        QApplication::processEvents();
        testing::saveScreenshot(view, name);
    }

    // Refers to the application's own model and is declared before the view, which takes it in its
    // constructor.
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
    // One request for each company of the pool, with no repeats.
    EXPECT_EQ(market.requests("/api/a-share/financials/cash-flow-statements").size(), 12U);
    for (const auto& company : report.companies) {
        EXPECT_FALSE(company.error) << company.thscode << ": " << company.error.value_or("");
        EXPECT_EQ(company.periods.size(), 5U) << company.thscode;
        EXPECT_NE(company.name, company.thscode) << "the fake market names every pool stock";
    }
    EXPECT_EQ(report.loaded().size(), 12U);
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiRow"))->findChildren<KPITile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0]->valueText()->text(), QStringLiteral("%1 / 12").arg(report.loaded().size()));
    // An empty list gives null here, so the test stops at the assertion below instead of reading
    // the front of an empty list.
    const auto* first = report.loaded().empty() ? nullptr : report.loaded().front();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(card("bridgeCard")->titleText()->text().contains(QString::fromStdString(first->name)));

    testing::inEveryLook(app, [this](const QString& look) { screenshot(QStringLiteral("cashflow-") + look); });
    // Set again so that the narrow picture does not depend on which look came last.
    setLanguage(AppLanguage::zh);
    screenshot(QStringLiteral("cashflow-narrow"), 760);
}

TEST_F(CashFlowAuditEndToEndTest, AFaultOnOneCompanysStatementsFailsThatCompanyAlone)
{
    // The query limits the fault to one company. Its balance sheet alone fails, yet the company
    // ends with no periods at all, and 12 - 1 = 11 stay loaded.
    market.setFault("/api/a-share/financials/balance-sheets", {.httpStatus = 404, .query = {{"thscode", "601888.SH"}}});
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.reportBlock(), nullptr);
    const auto failed = model.report()->failed();
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_EQ(failed.front()->thscode, "601888.SH");
    EXPECT_TRUE(failed.front()->periods.empty());
    EXPECT_EQ(model.report()->loaded().size(), 11U);
}

TEST_F(CashFlowAuditEndToEndTest, FailingStatementsBecomeFailedCompanies)
{
    // The first two requests are let through and the later ones fail, which leaves 12 - 2 = 10
    // failed companies.
    market.setFault("/api/a-share/financials/balance-sheets", {.httpStatus = 404, .skip = 2});
    view.show();
    ASSERT_TRUE(settle());
    ASSERT_NE(view.reportBlock(), nullptr);
    // Failures of single companies are counted in the first tile and do not raise the screen's
    // error banner, even when most of the pool fails.
    EXPECT_FALSE(view.statusBar()->errorBanner()->isVisibleTo(&view));
    EXPECT_EQ(model.report()->failed().size(), 10U);
    const auto tiles = view.reportBlock()->findChild<QWidget*>(QStringLiteral("kpiRow"))->findChildren<KPITile*>();
    EXPECT_EQ(tiles[0]->captionText()->text(), QStringLiteral("取数失败 10"));
    // Selecting a failed company first makes the picture show the screen for a company without
    // statements.
    model.setSelectedCode(model.report()->failed().front()->thscode);
    screenshot(QStringLiteral("cashflow-failures"));
}

} // namespace
} // namespace vantrel
