/*
 * Checks how FinancialHealthAnalyzer::run turns lists of income statements, balance sheets and
 * cash-flow statements into one series of periods, and what the report then writes as text.
 * Statements are joined by period end, cut to the newest periods, and then compared with each
 * other to get single-quarter values and year-on-year changes. Because those comparisons see only
 * the periods that were kept, many cases vary which periods are present. The analyze helper fixes
 * the company, the time and the indicator period, so that a test passes only the statements it is
 * about; workedCompany supplies a full example for the number and text checks.
 */
#include "analyzers/FinancialHealthAnalyzer.h"

#include "FinancialStatementFixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vantrel {
namespace financial_health_analyzer_test {

using namespace testing;
using Period = FinancialHealthReport::Period;

// One hundred million, the unit in which the report text writes large amounts.
constexpr double yi = 1e8;

// Keeps eight periods unless told otherwise, and passes "2024-3" as the indicator period even when
// there are no indicators. A test that needs another indicator period has to call run itself.
FinancialHealthReport analyze(const std::vector<IncomeStatement>& income, const std::vector<BalanceSheet>& balance,
                              const std::vector<CashFlowStatement>& cashFlow, std::size_t keep = 8,
                              std::optional<FinancialIndicatorsData> indicators = std::nullopt)
{
    return FinancialHealthAnalyzer::run("600519.SH", "贵州茅台", shanghaiTime(2024, 11, 1, 2), income, balance,
                                        cashFlow, std::move(indicators), "2024-3", keep);
}

// Follows the order of report.periods, so comparing the result also checks that periods run from
// oldest to newest.
std::vector<std::string> labels(const FinancialHealthReport& report)
{
    std::vector<std::string> result;
    for (const auto& period : report.periods)
        result.push_back(period.label);
    return result;
}

// getline drops the line breaks, and a break at the very end adds no empty line, so the number of
// entries equals the number of lines written.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// Returns a reference into the report, which must outlive it. A label that is not there throws,
// which fails the test with the label in the message.
const Period& periodLabelled(const FinancialHealthReport& report, const std::string& label)
{
    for (const auto& period : report.periods)
        if (period.label == label)
            return period;
    throw std::runtime_error("no period " + label);
}

// The closing line of the text whenever there are periods; with none, the text is a single line
// without it.
const std::string note = "说明:季度利润表 / 现金流量表为年初至今累计值,资产负债表为期末时点值;null 保持缺失不补零;"
                         "未计算估值、行业均值与评分。仅供研究参考,不构成投资建议。";

// Without any statement the currency falls back to CNY and the indicator period is still carried
// over, although the text mentions neither.
TEST(FinancialHealthAnalyzer, ThreeEmptyListsGiveAReportWithoutPeriods)
{
    const auto report = analyze({}, {}, {});

    EXPECT_TRUE(report.periods.empty());
    EXPECT_EQ(report.currency, "CNY");
    EXPECT_EQ(report.yearAgo(), std::nullopt);
    EXPECT_EQ(report.completePeriods(), 0);
    EXPECT_EQ(report.indicatorReport, "2024-3");
    EXPECT_EQ(report.promptText(), "【单股财务体检 · 贵州茅台 600519.SH】没有拿到报表数据");
}

// Seven quarters of 贵州茅台 in 100 million yuan: year-to-date income for each, cash flows for three
// of them, balance sheets for the last two, and the indicators of 2024 Q3.
struct WorkedCompany {
    std::vector<IncomeStatement> income;
    std::vector<BalanceSheet> balance;
    std::vector<CashFlowStatement> cashFlow;
    FinancialIndicatorsData indicators;
};

WorkedCompany workedCompany()
{
    WorkedCompany company;
    const struct {
        int year;
        int quarter;
        double revenue;
        double netProfit;
    } incomes[] = {{2023, 1, 100, 40}, {2023, 2, 220, 80}, {2023, 3, 330, 120}, {2023, 4, 500, 170},
                   {2024, 1, 120, 45}, {2024, 2, 250, 90}, {2024, 3, 396, 132}};
    // The figures are totals since the start of the fiscal year, which is why 2023 rises from 100
    // to 500 and 2024 starts again at 120.
    for (const auto& row : incomes) {
        auto key = quarterOf(row.year, row.quarter);
        // The fourth quarter is labelled FY, to check that it still counts as the quarter after
        // Q3.
        if (row.quarter == 4)
            key.fiscalPeriod = "FY";
        key.currency = "CNY";
        company.income.push_back(income(key, {.operating_income = row.revenue * yi, .net_profit = row.netProfit * yi}));
    }
    // The reference points into the vector, so nothing may be added to company.income while it is
    // in use.
    auto& latest = company.income.back();
    // With revenue of 396 this gives a gross margin of (396 - 99) / 396 = 75%.
    latest.operating_costs = 99 * yi;
    latest.parent_holder_net_profit = 130 * yi;
    latest.basic_eps = 10.5;
    // 2023 Q3 is the year-ago base (150 against 100 is 50%) and 2024 Q2 is what the single quarter
    // subtracts (150 - 70 = 80). The other quarters have no cash flow and show a dash.
    company.cashFlow = {
        cashFlow(quarterOf(2023, 3), {.act_cash_flow_net = 100 * yi}),
        cashFlow(quarterOf(2024, 2), {.act_cash_flow_net = 70 * yi}),
        cashFlow(quarterOf(2024, 3), {.act_cash_flow_net = 150 * yi, .pay_fixed_assets_etc_cash = 30 * yi})};
    // The latest sheet gives a debt ratio of 750 / 3000 = 25% and cash over debt of 600 / 750 =
    // 0.8.
    company.balance = {
        balance(quarterOf(2024, 2), {.assets_total = 2900 * yi}),
        balance(
            quarterOf(2024, 3),
            {.assets_total = 3000 * yi, .cash = 600 * yi, .total_debt = 750 * yi, .holder_equity_total = 2250 * yi})};
    // The groups cover the text's cases: a value that is absent, a known group without entries,
    // and a group and an id that have no Chinese name and are written as they are.
    company.indicators = {
        .thscode = "600519.SH",
        .report = "2024-3",
        .abilities =
            {
                {"growth",
                 {{"operating_income_yoy_growth_ratio", "20.0"}, {"net_profit_yoy_growth_ratio", std::nullopt}}},
                {"profitability", {{"sale_gross_margin", "75.0"}}},
                {"solvency", {}},
                {"unknown_group", {{"custom_id", "1.2"}}},
            },
    };
    return company;
}

TEST(FinancialHealthAnalyzer, ChecksAWorkedCompany)
{
    const auto company = workedCompany();
    const auto report = analyze(company.income, company.balance, company.cashFlow, 8, company.indicators);

    EXPECT_EQ(labels(report),
              (std::vector<std::string>{"2023 Q1", "2023 Q2", "2023 Q3", "2023 FY", "2024 Q1", "2024 Q2", "2024 Q3"}));
    // Only periods with all three statements count. 2023 Q3 has income and cash flow but no
    // balance sheet.
    EXPECT_EQ(report.completePeriods(), 2) << "2024 Q2 and Q3";
    ASSERT_TRUE(report.yearAgo());
    EXPECT_EQ(report.yearAgo()->label, "2023 Q3");

    const auto& latest = report.periods.back();
    EXPECT_EQ(latest.fiscalYear, 2024);
    EXPECT_EQ(latest.quarter, 3);
    // The year-to-date total less that of the quarter before: 396 - 250 = 146 here, and 132 - 90 =
    // 42 for net profit.
    EXPECT_EQ(latest.revenueQ, 146 * yi);
    EXPECT_EQ(latest.netProfitQ, 42 * yi);
    EXPECT_EQ(latest.ocfQ, 80 * yi);
    EXPECT_EQ(periodLabelled(report, "2023 FY").revenueQ, 170 * yi) << "FY follows Q3";
    // Missing cash flow in Q1 leaves the second quarter unknown; taking it as 0 would pass the
    // half-year total of 70 off as one quarter.
    EXPECT_EQ(periodLabelled(report, "2024 Q2").ocfQ, std::nullopt) << "2024 Q1 has no cash flow";
    EXPECT_DOUBLE_EQ(*periodLabelled(report, "2024 Q1").revenueYoY, 0.2);
    EXPECT_EQ(periodLabelled(report, "2023 Q3").revenueYoY, std::nullopt) << "2022 is not kept";

    // Ratios are rounded to at most two decimals: 132 / 396 is 33.33% and 150 / 132 is 1.14.
    // Indicator values are the delivered strings, so 20.0 keeps its zero. The 8 in the series line
    // is not the number of periods, which is seven here.
    EXPECT_EQ(report.promptText(),
              "【单股财务体检 · 贵州茅台 600519.SH · 最新报告期 2024 Q3(累计)· 币种 CNY · 生成 2024-11-01】\n"
              "增长:营业收入 396亿,同比 20%;净利润 132亿,同比 10%;经营现金流净额 150亿,同比 50%\n"
              "盈利:毛利率 75%,净利率 33.33%,归母净利润 130亿,基本 EPS 10.5 元\n"
              "现金流:经营现金流 / 净利润 1.14,购建固定资产等支付 30亿,自由现金流 120亿\n"
              "杠杆:资产负债率 25%,货币资金 / 负债合计 0.8,资产总计 3000亿,股东权益 2250亿\n"
              "单季推算(本期累计 − 同财年上期累计):营收 146亿,净利润 42亿,经营现金流 80亿\n"
              "8 期序列(累计):2023 Q1 营收100亿 净利40亿 经营现金流—;2023 Q2 营收220亿 净利80亿 经营现金流—;"
              "2023 Q3 营收330亿 净利120亿 经营现金流100亿;2023 FY 营收500亿 净利170亿 经营现金流—;"
              "2024 Q1 营收120亿 净利45亿 经营现金流—;2024 Q2 营收250亿 净利90亿 经营现金流70亿;"
              "2024 Q3 营收396亿 净利132亿 经营现金流150亿\n"
              "财务指标(2024-3):成长能力:营业收入同比增长率 20.0 净利润同比增长率 —;盈利能力:销售毛利率 75.0;偿债能力:;"
              "unknown_group:custom_id 1.2\n" +
                  note);
}

TEST(FinancialHealthAnalyzer, KeepsTheNewestPeriodEndsOfTheUnion)
{
    std::vector<IncomeStatement> incomes;
    std::vector<BalanceSheet> balances;
    for (int i = 0; i < 10; ++i) {
        // i counts quarters from 2022 Q1, so i = 9 gives 2022 + 2 and quarter 1 + 1, that is 2024
        // Q2.
        const auto key = quarterOf(2022 + i / 4, i % 4 + 1); // 2022 Q1 … 2024 Q2
        incomes.push_back(income(key, {.operating_income = 100.0 * (i + 1)}));
        if (i >= 2)
            balances.push_back(balance(key));
    }
    // Adds an eleventh period end that only the balance sheets have. Keeping eight of eleven drops
    // 2022 Q1 to Q3.
    balances.push_back(balance(quarterOf(2024, 3), {.assets_total = 1}));

    const auto report = analyze(incomes, balances, {}, 8);

    EXPECT_EQ(labels(report),
              (std::vector<std::string>{"2022 Q4", "2023 Q1", "2023 Q2", "2023 Q3", "2023 Q4", "2024 Q1", "2024 Q2",
                                        "2024 Q3"}));
    // A period without an income statement has no revenue, but its quarter is still known from the
    // balance sheet.
    const auto& balanceOnly = report.periods.back();
    EXPECT_FALSE(balanceOnly.income);
    EXPECT_EQ(balanceOnly.revenue, std::nullopt);
    EXPECT_EQ(balanceOnly.revenueQ, std::nullopt);
    EXPECT_EQ(balanceOnly.quarter, 3);
    EXPECT_EQ(report.completePeriods(), 0);

    // Keeping 0 leaves no periods, and asking for more than there are returns all eleven.
    EXPECT_TRUE(analyze(incomes, balances, {}, 0).periods.empty());
    EXPECT_EQ(analyze(incomes, balances, {}, 20).periods.size(), 11u);
}

TEST(FinancialHealthAnalyzer, TakesLabelYearAndQuarterFromTheCashFlowBeforeTheBalanceSheet)
{
    // Both statements share a period end but disagree on fiscal year, quarter and report date.
    // They still form one period, so the join does not use those fields, and the cash-flow values
    // win.
    auto balanceKey = quarterOf(2024, 3);
    balanceKey.fiscalYear = 2099;
    balanceKey.fiscalPeriod = "Q1";
    auto cashFlowKey = quarterOf(2024, 3);
    cashFlowKey.reportDateMs = shanghaiDayMs(2024, 10, 30);
    balanceKey.reportDateMs = shanghaiDayMs(2024, 10, 29);

    const auto report = analyze({}, {balance(balanceKey)}, {cashFlow(cashFlowKey, {.act_cash_flow_net = 5})});

    ASSERT_EQ(report.periods.size(), 1u);
    const auto& period = report.periods[0];
    EXPECT_EQ(period.label, "2024 Q3");
    EXPECT_EQ(period.fiscalYear, 2024);
    EXPECT_EQ(period.quarter, 3);
    EXPECT_EQ(period.reportDateMs, cashFlowKey.reportDateMs);
    EXPECT_EQ(period.ocf, 5);
}

// The second statement is neither added to the first nor put in its place.
TEST(FinancialHealthAnalyzer, FirstOfTwoStatementsWithOnePeriodEndWins)
{
    const auto key = quarterOf(2024, 1);
    const auto report =
        analyze({income(key, {.operating_income = 100}), income(key, {.operating_income = 999})}, {}, {});

    ASSERT_EQ(report.periods.size(), 1u);
    EXPECT_EQ(report.periods[0].revenue, 100);
}

// A first quarter is its own single-quarter value and needs no fiscal year. A later one needs the
// quarter before it, in the same fiscal year and with a value; otherwise the result stays missing.
// H1 is not recognised as a quarter, so 180 - 100 is not computed even though Q1 is there.
TEST(FinancialHealthAnalyzer, DerivesSingleQuartersFromYearToDateTotals)
{
    auto withoutYear = quarterOf(2024, 1);
    withoutYear.fiscalYear.reset();
    auto halfYear = quarterOf(2024, 2);
    halfYear.fiscalPeriod = "H1";
    auto fullYear = quarterOf(2024, 4);
    fullYear.fiscalPeriod = "FY";

    const struct {
        const char* name;
        std::vector<IncomeStatement> income;
        std::optional<double> revenueQ; // of the last period
    } rows[] = {
        {"first quarter alone", {income(quarterOf(2024, 1), {.operating_income = 100})}, 100},
        {"first quarter without fiscal year", {income(withoutYear, {.operating_income = 100})}, 100},
        {"first quarter without revenue", {income(quarterOf(2024, 1))}, std::nullopt},
        {"third less second",
         {income(quarterOf(2024, 2), {.operating_income = 180}), income(quarterOf(2024, 3), {.operating_income = 300})},
         120},
        {"second quarter not kept", {income(quarterOf(2024, 3), {.operating_income = 300})}, std::nullopt},
        {"second quarter of another year",
         {income(quarterOf(2023, 2), {.operating_income = 180}), income(quarterOf(2024, 3), {.operating_income = 300})},
         std::nullopt},
        {"second quarter without revenue",
         {income(quarterOf(2024, 2)), income(quarterOf(2024, 3), {.operating_income = 300})},
         std::nullopt},
        {"FY less the third quarter",
         {income(quarterOf(2024, 3), {.operating_income = 300}), income(fullYear, {.operating_income = 420})},
         120},
        {"no recognised quarter",
         {income(quarterOf(2024, 1), {.operating_income = 100}), income(halfYear, {.operating_income = 180})},
         std::nullopt},
    };
    for (const auto& row : rows) {
        const auto report = analyze(row.income, {}, {});
        // Only the last period is checked; the ones before it are there to be subtracted.
        EXPECT_EQ(report.periods.back().revenueQ, row.revenueQ) << row.name;
    }
}

// Moving the period end by itself makes two periods with one fiscal quarter. The older ones must
// be used: 300 - 180 = 120 and 300 / 200 for the change of 0.5, where the newer ones would give
// 100 and 0.2.
TEST(FinancialHealthAnalyzer, ThePeriodFoundForAQuarterIsTheOlderOfTwoWithTheSameQuarter)
{
    auto older = quarterOf(2024, 2);
    auto newer = older;
    newer.periodEndMs = shanghaiDayMs(2024, 7, 1);
    auto lastYear = quarterOf(2023, 3);
    auto lastYearAgain = lastYear;
    lastYearAgain.periodEndMs = shanghaiDayMs(2023, 10, 1);

    const auto report =
        analyze({income(lastYear, {.operating_income = 200}), income(lastYearAgain, {.operating_income = 250}),
                 income(older, {.operating_income = 180}), income(newer, {.operating_income = 200}),
                 income(quarterOf(2024, 3), {.operating_income = 300})},
                {}, {});

    const auto& latest = report.periods.back();
    EXPECT_EQ(latest.revenueQ, 120);
    EXPECT_DOUBLE_EQ(*latest.revenueYoY, 0.5);
    EXPECT_EQ(report.yearAgo()->periodEndMs, lastYear.periodEndMs);
}

// The difference is divided by the size of the base, so the sign shows improvement: from -100 to
// -50 is 50 / 100 = 0.5, where -50 / -100 - 1 would give -0.5. A base of zero, of either sign,
// gives no change.
TEST(FinancialHealthAnalyzer, ComparesYearToDateTotalsWithTheYearAgoMagnitude)
{
    const struct {
        const char* name;
        std::optional<double> yearAgo;
        std::optional<double> current;
        std::optional<double> change;
    } rows[] = {
        {"growth", 100, 120, 0.2},
        {"narrowing loss", -100, -50, 0.5},
        {"widening loss", -100, -150, -0.5},
        {"from a loss to a profit", -100, 100, 2},
        {"zero base", 0, 50, std::nullopt},
        {"negative zero base", -0.0, 50, std::nullopt},
        {"absent base", std::nullopt, 50, std::nullopt},
        {"absent value", 100, std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        const auto report = analyze({income(quarterOf(2023, 2), {.net_profit = row.yearAgo}),
                                     income(quarterOf(2024, 2), {.net_profit = row.current})},
                                    {},
                                    {cashFlow(quarterOf(2023, 2), {.act_cash_flow_net = row.yearAgo}),
                                     cashFlow(quarterOf(2024, 2), {.act_cash_flow_net = row.current})});
        // The comparison is exact, so the difference must be taken before dividing: 20 / 100
        // equals 0.2, while 1.2 - 1 in doubles does not.
        EXPECT_EQ(report.periods.back().netProfitYoY, row.change) << row.name;
        EXPECT_EQ(report.periods.back().ocfYoY, row.change) << row.name;
        EXPECT_EQ(report.periods.front().netProfitYoY, std::nullopt) << row.name;
    }
}

// With eight periods kept, the quarters of 2023 have no earlier year to look at, so only indexes 4
// to 7, the quarters of 2024, get a change.
TEST(FinancialHealthAnalyzer, OnlyTheNewestFourOfEightQuartersFindTheirYearAgo)
{
    std::vector<IncomeStatement> incomes;
    for (int i = 0; i < 8; ++i)
        incomes.push_back(income(quarterOf(2023 + i / 4, i % 4 + 1), {.operating_income = 100.0 + i}));

    const auto report = analyze(incomes, {}, {});

    for (std::size_t i = 0; i < report.periods.size(); ++i)
        EXPECT_EQ(report.periods[i].revenueYoY.has_value(), i >= 4) << report.periods[i].label;
}

TEST(FinancialHealthAnalyzer, YearAgoIsTheSameQuarterOfTheYearBefore)
{
    const auto q3 = income(quarterOf(2023, 3));
    const auto q4 = income(quarterOf(2023, 4));
    const auto latest = income(quarterOf(2024, 3));
    auto undetermined = quarterOf(2024, 4);
    undetermined.fiscalPeriod = "H2";

    EXPECT_EQ(analyze({q3, q4, latest}, {}, {}).yearAgo()->label, "2023 Q3");
    EXPECT_EQ(analyze({q3, q4, latest}, {}, {}, 1).yearAgo(), std::nullopt) << "2023 Q3 not kept";
    // The nearest earlier period, 2023 Q4, is not taken as a substitute for the missing 2023 Q3.
    EXPECT_EQ(analyze({q4, latest}, {}, {}).yearAgo(), std::nullopt);
    EXPECT_EQ(analyze({q3, income(undetermined)}, {}, {}).yearAgo(), std::nullopt);
}

// Only the first statement of each list is asked, in the order income, balance sheet, cash flow.
// In the second row a later income statement names EUR, yet the balance sheet's HKD is used. CNY
// is the last resort.
TEST(FinancialHealthAnalyzer, CurrencyComesFromTheFirstStatementThatNamesOne)
{
    auto inUsd = quarterOf(2024, 1);
    inUsd.currency = "USD";
    auto inHkd = quarterOf(2024, 1);
    inHkd.currency = "HKD";
    auto laterInEur = quarterOf(2024, 2);
    laterInEur.currency = "EUR";
    const auto plain = quarterOf(2024, 1);

    const struct {
        const char* name;
        std::vector<IncomeStatement> income;
        std::vector<BalanceSheet> balance;
        std::vector<CashFlowStatement> cashFlow;
        std::string currency;
    } rows[] = {
        {"first income statement", {income(inUsd)}, {balance(inHkd)}, {}, "USD"},
        {"first balance sheet when the income statement has none",
         {income(plain), income(laterInEur)},
         {balance(inHkd)},
         {cashFlow(inUsd)},
         "HKD"},
        {"first cash-flow statement last", {}, {balance(plain)}, {cashFlow(inUsd)}, "USD"},
        {"none names one", {income(plain)}, {balance(plain)}, {cashFlow(plain)}, "CNY"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(analyze(row.income, row.balance, row.cashFlow).currency, row.currency) << row.name;
}

TEST(FinancialHealthReport, TextWritesDashesForWhatIsMissingAndLeavesOutOptionalLines)
{
    auto company = workedCompany();
    const auto full =
        lines(analyze(company.income, company.balance, company.cashFlow, 8, company.indicators).promptText());
    ASSERT_EQ(full.size(), 9u);

    // The latest period only in the cash flows: dashes, " 元" still written, and no single-quarter
    // line although its single-quarter cash flow is known.
    const auto cashFlowOnly = analyze({company.income.begin(), company.income.end() - 1}, {company.balance.front()},
                                      company.cashFlow, 8, company.indicators);
    ASSERT_EQ(cashFlowOnly.periods.back().ocfQ, 80 * yi);
    // Free cash flow is still written, 150 - 30 = 120, because it needs the cash-flow statement
    // alone; ratios that also need income become dashes.
    const auto withoutLatest = lines(cashFlowOnly.promptText());
    ASSERT_EQ(withoutLatest.size(), 8u);
    EXPECT_EQ(withoutLatest[2], "盈利:毛利率 —,净利率 —,归母净利润 —,基本 EPS — 元");
    EXPECT_EQ(withoutLatest[3], "现金流:经营现金流 / 净利润 —,购建固定资产等支付 30亿,自由现金流 120亿");
    EXPECT_EQ(withoutLatest[4], "杠杆:资产负债率 —,货币资金 / 负债合计 —,资产总计 —,股东权益 —");
    // rfind with position 0 matches only at the start of the line. The series now stands where the
    // single-quarter line was in the full text.
    EXPECT_EQ(withoutLatest[5].rfind("8 期序列(累计):", 0), 0u) << withoutLatest[5];

    const struct {
        const char* name;
        std::optional<FinancialIndicatorsData> indicators;
    } withoutIndicatorLine[] = {
        {"no indicators", std::nullopt},
        {"no abilities", FinancialIndicatorsData{}},
        {"only empty abilities", FinancialIndicatorsData{.abilities = {{"growth", {}}, {"solvency", {}}}}},
    };
    // Groups that are all empty drop the whole line, while an empty group next to filled ones is
    // still written, as in the worked company.
    for (const auto& row : withoutIndicatorLine) {
        const auto text =
            lines(analyze(company.income, company.balance, company.cashFlow, 8, row.indicators).promptText());
        ASSERT_EQ(text.size(), 8u) << row.name;
        EXPECT_EQ(text[7], note) << row.name;
    }

    // Calls run directly because analyze always passes an indicator period. Without one the
    // brackets stay empty, and the value's own spaces are not trimmed.
    const auto noReport = FinancialHealthAnalyzer::run(
        "600519.SH", "贵州茅台", shanghaiTime(2024, 11, 1), company.income, {}, {},
        FinancialIndicatorsData{.abilities = {{"cash-flow", {{"cash_ratio", " 12 "}}}}}, std::nullopt, 8);
    EXPECT_EQ(lines(noReport.promptText())[7], "财务指标():现金流:现金比率  12 ") << "values are written as delivered";
}

} // namespace financial_health_analyzer_test
} // namespace vantrel
