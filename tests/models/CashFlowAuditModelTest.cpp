/*
 * Checks how the audit model turns a pool of stock codes into a report: which codes it requests,
 * what it keeps between loads, how many requests run at once and how the cut-off limits the
 * periods. A fake provider supplies generated statements, and the test runs the main executor
 * until loading ends. While load has to be waited for, reanalyze rebuilds the report at once from
 * what is already loaded. The later tests put the model on a movable clock to compare the cut-off
 * with the time of disclosure.
 */
#include "models/CashFlowAuditModel.h"

#include "data/TolvaError.h"
#include "models/AppSettings.h"

#include "ModelTesting.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono;
using testing::periodStatements;
using testing::ProgressRecorder;
using Strings = std::vector<std::string>;

// Gives consecutive codes from 600000.SH on, so codes(2) is 600000.SH and 600001.SH, and a shorter
// list is the beginning of a longer one.
Strings codes(int count)
{
    Strings result;
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(600000 + i);
        result.push_back(number + ".SH");
    }
    return result;
}

TickerSearchItem ticker(const std::string& code, std::optional<std::string> name)
{
    return {.thscode = code,
            .ticker = std::nullopt,
            .name = std::move(name),
            .exchange = std::nullopt,
            .asset_type = "a-share",
            .currency = std::nullopt};
}

class CashFlowAuditModelTest : public ::testing::Test {
protected:
    // Sets default answers that fit every code, and single tests replace them afterwards. The
    // model member already exists at this point, but it is not asked to load before a test says
    // so.
    CashFlowAuditModelTest()
    {
        auto& script = world.data->script;
        script.searchTickers.answerWith([](const std::string& code) {
            // A stranger comes first in the answer, so the model has to find the company by its
            // code and cannot just take the first hit.
            return std::vector<TickerSearchItem>{ticker("000000.SZ", "别的"), ticker(code, "公司" + code.substr(0, 6))};
        });
        script.incomeStatements.answerWith([](const std::string& code, FinancialPeriod, int) {
            std::vector<IncomeStatement> list;
            // Five annual periods, oldest first. The requested count is ignored here, so the tests
            // check it in the recorded calls.
            for (int year = 2020; year <= 2024; ++year)
                list.push_back(periodStatements(code, year, "FY", std::chrono::year(year) / 12 / 31).income);
            return list;
        });
        script.balanceSheets.answerWith([](const std::string& code, FinancialPeriod, int) {
            std::vector<BalanceSheet> list;
            for (int year = 2020; year <= 2024; ++year)
                list.push_back(periodStatements(code, year, "FY", std::chrono::year(year) / 12 / 31).balance);
            return list;
        });
        script.cashFlowStatements.answerWith([](const std::string& code, FinancialPeriod, int) {
            std::vector<CashFlowStatement> list;
            for (int year = 2020; year <= 2024; ++year)
                list.push_back(periodStatements(code, year, "FY", std::chrono::year(year) / 12 / 31).cashFlow);
            return list;
        });
    }

    // A load that does not finish fails the assertion, which leaves this helper but not the
    // calling test.
    void loadAndWait(bool force)
    {
        model.load(force);
        ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoading(); }));
    }

    // Needs a report, so call it after a finished load. The order of the companies is kept,
    // because some tests compare it with the pool order.
    Strings auditedCodes() const
    {
        Strings result;
        for (const auto& company : model.report()->companies)
            result.push_back(company.thscode);
        return result;
    }

    // Counts the three kinds of statements and leaves the ticker searches out, so one fully
    // requested company adds three.
    std::size_t statementCalls() const
    {
        const auto& script = world.data->script;
        return script.incomeStatements.callCount() + script.balanceSheets.callCount() +
            script.cashFlowStatements.callCount();
    }

    // Declared before the model, which takes its services from here and is therefore also
    // destroyed first.
    testing::ModelWorld world;
    CashFlowAuditModel model{world.services()};
};

TEST_F(CashFlowAuditModelTest, AuditsThePoolFromItsAnnualStatements)
{
    model.setPool({"600519.SH", "000858.SZ"});
    loadAndWait(false);

    ASSERT_TRUE(model.report());
    EXPECT_EQ(auditedCodes(), (Strings{"600519.SH", "000858.SZ"}));
    EXPECT_EQ(model.report()->companies[0].name, "公司600519");
    EXPECT_EQ(model.report()->companies[0].periods.size(), 5u);
    EXPECT_EQ(model.errorText(), std::nullopt);
    const auto income = world.data->script.incomeStatements.calls();
    // One income request per company: a single request brings all five years, as the count of 5
    // below shows.
    ASSERT_EQ(income.size(), 2u);
    EXPECT_EQ(std::get<1>(income[0]), FinancialPeriod::annual);
    EXPECT_EQ(std::get<2>(income[0]), 5);
    EXPECT_EQ(model.selectedCompany()->thscode, "600519.SH") << "the first loaded company by default";
}

TEST_F(CashFlowAuditModelTest, FetchesOnlyCodesNotCachedUnlessForced)
{
    model.setPool({"600519.SH", "000858.SZ"});
    loadAndWait(false);
    const auto firstReport = model.report()->generatedAt;

    // From here on each balance sheet request would fail. The two companies loaded before stay
    // without an error, which shows that they were not requested again.
    world.data->script.balanceSheets.fail(TolvaError::http(500));
    model.setPool({"600519.SH", "000858.SZ", "300750.SZ"});
    loadAndWait(false);
    // Two searches from the first load and one for the added code.
    EXPECT_EQ(world.data->script.searchTickers.callCount(), 3u) << "only the new code";
    EXPECT_EQ(auditedCodes(), (Strings{"600519.SH", "000858.SZ", "300750.SZ"}));
    // A failure belongs to its company: it drops that company's periods, although the other two
    // tables were answered, while the model's own error text stays empty.
    EXPECT_EQ(model.report()->companies[2].error, TolvaError::http(500).description());
    EXPECT_TRUE(model.report()->companies[2].periods.empty());
    EXPECT_FALSE(model.report()->companies[0].error);
    EXPECT_EQ(model.errorText(), std::nullopt);

    // Everything cached: no request, a new report.
    const std::size_t calls = statementCalls();
    // The failed company counts as cached too, so a plain load does not try it again.
    loadAndWait(false);
    EXPECT_EQ(statementCalls(), calls);
    EXPECT_GE(model.report()->generatedAt, firstReport);
    EXPECT_TRUE(model.report()->companies[2].error) << "a failed company stays failed until forced";

    world.data->script.balanceSheets.answerWith([](const std::string& code, FinancialPeriod, int) {
        return std::vector<BalanceSheet>{periodStatements(code, 2024, "FY", std::chrono::year(2024) / 12 / 31).balance};
    });
    loadAndWait(true);
    // Forcing asks for all three companies again, cached or not: 3 + 3 = 6.
    EXPECT_EQ(world.data->script.searchTickers.callCount(), 6u);
    EXPECT_FALSE(model.report()->companies[2].error);
}

TEST_F(CashFlowAuditModelTest, AuditsAtMostTwentyCodesAndNamesACompanyByItsCodeWithoutAMatch)
{
    model.setPool(codes(25));
    // Every search answers with some other company, so no hit matches and the code itself must
    // serve as the name.
    world.data->script.searchTickers.answerWith(
        [](const std::string&) { return std::vector<TickerSearchItem>{ticker("000001.SZ", "平安银行")}; });
    loadAndWait(false);
    EXPECT_EQ(world.data->script.searchTickers.callCount(), 20u);
    EXPECT_EQ(auditedCodes(), codes(20));
    EXPECT_EQ(model.report()->companies[0].name, "600000.SH");

    // A failing search costs only the name: the statements are still loaded and the company
    // carries no fewer periods.
    world.data->script.searchTickers.fail(TolvaError::network("down"));
    model.setPool({"688981.SH"});
    loadAndWait(false);
    EXPECT_EQ(model.report()->companies[0].name, "688981.SH");
    EXPECT_EQ(model.report()->companies[0].periods.size(), 5u);
}

TEST_F(CashFlowAuditModelTest, NeverHasMoreThanThreeCompaniesOrNineStatementRequestsInFlight)
{
    model.setPool(codes(5));
    auto& script = world.data->script;
    // Held requests are counted but not answered, so the load stops at its limit and the test can
    // look at it there.
    script.incomeStatements.hold();
    script.balanceSheets.hold();
    script.cashFlowStatements.hold();
    // Attached before the load begins, so that it records the progress from its first change.
    ProgressRecorder progress(model);
    model.load(false);

    const auto waiting = [&] {
        return script.incomeStatements.waiting() + script.balanceSheets.waiting() + script.cashFlowStatements.waiting();
    };
    // Three companies with three statements each make nine. The two checks that follow show that
    // the fourth company has not even been searched for.
    ASSERT_TRUE(world.pumpUntil([&] { return waiting() == 9; }));
    EXPECT_EQ(script.searchTickers.callCount(), 3u) << "the fourth company waits for a free lane";
    EXPECT_EQ(statementCalls(), 9u);

    script.incomeStatements.release();
    script.balanceSheets.release();
    script.cashFlowStatements.release();
    ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoading(); }));
    // All five companies are through after the release: 5 × 3 = 15.
    EXPECT_EQ(statementCalls(), 15u);
    EXPECT_EQ(auditedCodes(), codes(5)) << "in pool order whatever the order of completion";
    // Progress counts companies and not requests, so fifteen requests give five steps, with ∅
    // before and after them.
    EXPECT_EQ(
        progress.lines(),
        (Strings{"∅", "财务报表 1/5 只(每只 3 张表)", "财务报表 2/5 只(每只 3 张表)", "财务报表 3/5 只(每只 3 张表)",
                 "财务报表 4/5 只(每只 3 张表)", "财务报表 5/5 只(每只 3 张表)", "∅"}));
}

TEST_F(CashFlowAuditModelTest, ANewerLoadSupersedesTheRunningOne)
{
    model.setPool({"600519.SH"});
    world.data->script.incomeStatements.hold();
    model.load(false);
    // Waits until the first load really has a request under way. Otherwise the second load might
    // replace it before it had anything to deliver.
    ASSERT_TRUE(world.data->script.incomeStatements.waitForCalls(1));
    model.setPool({"000858.SZ"});
    model.load(false);
    ASSERT_TRUE(world.data->script.incomeStatements.waitForCalls(2));
    world.data->script.incomeStatements.release();
    ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoading(); }));
    // Runs whatever the replaced load may still have queued, so a late result that overwrote the
    // report would show in the checks below.
    world.main->drain();
    EXPECT_EQ(auditedCodes(), Strings{"000858.SZ"});
    EXPECT_EQ(model.errorText(), std::nullopt);
}

TEST_F(CashFlowAuditModelTest, ReanalysesAsOfTheCutOffAndDropsASelectionLeftOutOfThePool)
{
    model.setPool({"600519.SH", "000858.SZ"});
    loadAndWait(false);
    model.setSelectedCode("000858.SZ");
    EXPECT_EQ(model.selectedCompany()->thscode, "000858.SZ");

    // Before every disclosure: companies without periods and without errors.
    model.setAsOf(sys_days(std::chrono::year(2019) / 1 / 1));
    model.reanalyze();
    // The cut-off hides periods, not companies: both stay in the report, empty but without an
    // error.
    ASSERT_EQ(model.report()->companies.size(), 2u);
    EXPECT_TRUE(model.report()->companies[0].periods.empty());
    EXPECT_FALSE(model.report()->companies[0].error);
    EXPECT_EQ(model.selectedCompany()->thscode, "000858.SZ");
    // An explicit selection finds a company even without periods, but the default looks for one
    // with loaded periods, and at this cut-off there is none.
    model.setSelectedCode(std::nullopt);
    EXPECT_FALSE(model.selectedCompany()) << "no loaded company";

    model.setAsOf(system_clock::now());
    model.setSelectedCode("000858.SZ");
    model.setPool({"600519.SH"});
    // The selection is checked against the pool here: 000858.SZ is no longer in it, so the
    // selection is cleared and the default applies again.
    model.reanalyze();
    EXPECT_EQ(model.selectedCode(), std::nullopt);
    EXPECT_EQ(model.selectedCompany()->thscode, "600519.SH");

    model.setSelectedCode("300750.SZ");
    EXPECT_FALSE(model.selectedCompany()) << "no fallback for a selection without company";
}

// Shanghai is eight hours ahead of UTC all year.
system_clock::time_point shanghai(year_month_day day, int hour)
{
    // 10:00 on 1 July becomes 02:00 UTC of the same day, while an hour below 8 would fall on the
    // UTC day before.
    return sys_days(day) + hours(hour) - hours(8);
}

TEST(CashFlowAuditModelCutOff, APickedDayCountsToItsLastMillisecondButNotPastNow)
{
    const year_month_day disclosureDay = year(2025) / 7 / 1;
    const year_month_day nextDay = year(2025) / 7 / 2;
    // The cut-off covers the whole of its day but is held back to the time of the audit. A model
    // started at 10:00 thus includes the 18:00 disclosure when reloaded at 19:00, but not when
    // audited at once.
    const struct {
        const char* what;
        system_clock::time_point start; // when the model is made
        std::optional<year_month_day> picked; // none: the cut-off the model starts with
        system_clock::time_point audit; // when the audit runs
        bool includesTheEveningPeriod;
    } rows[] = {
        {"started at 10:00, reloaded at 19:00", shanghai(disclosureDay, 10), std::nullopt, shanghai(disclosureDay, 19),
         true},
        {"started at 23:00", shanghai(disclosureDay, 23), std::nullopt, shanghai(disclosureDay, 23), true},
        {"started at 10:00, audited at once", shanghai(disclosureDay, 10), std::nullopt, shanghai(disclosureDay, 10),
         false},
        {"day picked the morning after", shanghai(nextDay, 10), disclosureDay, shanghai(nextDay, 10), true},
        {"day picked the night after", shanghai(nextDay, 23), disclosureDay, shanghai(nextDay, 23), true},
        {"the day before picked", shanghai(nextDay, 10), year(2025) / 6 / 30, shanghai(nextDay, 10), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        testing::ModelWorld world;
        // The 2024 annual period is disclosed at 18:00 on 2025-07-01, the 2023 one a year before.
        auto statements = [&](int fiscalYear) {
            auto period = periodStatements("600519.SH", fiscalYear, "FY", year(fiscalYear) / 12 / 31);
            // The month and day are those of the disclosure day, in the year after the fiscal one:
            // 2024 gives 1 July 2025, 18:00 in Shanghai, which is 10:00 UTC.
            const auto disclosed =
                duration_cast<milliseconds>(
                    shanghai(year(fiscalYear + 1) / disclosureDay.month() / disclosureDay.day(), 18).time_since_epoch())
                    .count();
            // All three tables get the same disclosure time, so a period is either complete or
            // absent as a whole.
            period.income.report_date_ms = period.balance.report_date_ms = period.cashFlow.report_date_ms = disclosed;
            return period;
        };
        auto& script = world.data->script;
        script.searchTickers.answer({});
        script.incomeStatements.answer({statements(2023).income, statements(2024).income});
        script.balanceSheets.answer({statements(2023).balance, statements(2024).balance});
        script.cashFlowStatements.answer({statements(2023).cashFlow, statements(2024).cashFlow});

        system_clock::time_point now = row.start;
        // The clock reads the variable by reference, so moving it later moves the model's present
        // without making a new model.
        CashFlowAuditModel model(world.services(), [&now] { return now; });
        model.setPool({"600519.SH"});
        // Subtracting eight hours turns midnight UTC into midnight in Shanghai, the start of the
        // picked day there, from which the end of that day is worked out.
        if (row.picked)
            model.setAsOf(CashFlowAuditModel::endOfDay(sys_days(*row.picked) - hours(8)));
        // Has to come after the model is made and before the load, as the rows tell the two
        // moments apart.
        now = row.audit;
        model.load(false);
        ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoading(); }));

        ASSERT_TRUE(model.report());
        const auto& periods = model.report()->companies.at(0).periods;
        // The 2023 period was disclosed a year earlier and is within every cut-off of the table,
        // so the count is 1 or 2 and never 0.
        EXPECT_EQ(periods.size(), row.includesTheEveningPeriod ? 2u : 1u);
        EXPECT_LE(model.report()->asOf, now) << "never past the present moment";
    }
}

TEST(CashFlowAuditModelStart, StartsWithTheDefaultPoolAndNoReport)
{
    testing::ModelWorld world;
    CashFlowAuditModel model(world.services());
    EXPECT_EQ(model.pool(), AppSettings::defaultCashFlowPool());
    // With nothing loaded yet, this must leave the report missing instead of making an empty one.
    model.reanalyze();
    EXPECT_FALSE(model.report());
    EXPECT_EQ(model.sortKey(), CashFlowAuditSortKey::cashConversion);
}

} // namespace
} // namespace vantrel
