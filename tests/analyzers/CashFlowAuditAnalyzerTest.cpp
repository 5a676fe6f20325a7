/*
 * Checks how ratios, aligned periods and a finished audit report come out of the analyzer. The
 * tests work upwards: first the ratios of one period, then the joining of three statement lists by
 * period end under a disclosure cut-off and a limit, then the audited fields, then whole runs
 * whose prompt text is compared word for word. Fixtures supply the dates: the annual statements of
 * 2023 end on 31 December 2023 and are disclosed on 30 April 2024 unless a test changes that.
 * Where a test runs a table of cases, the name of the row appears in the failure message.
 */
#include "analyzers/CashFlowAuditAnalyzer.h"

#include "FinancialStatementFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

using namespace testing;
using Period = CashFlowAuditReport::Period;

// Gives a missing ratio its own word, so that a failure message tells it from a ratio of zero,
// which prints as 0.000000.
std::string text(const std::optional<double>& value)
{
    return value ? std::to_string(*value) : "absent";
}

// Joins the five ratios under their names for the failure messages, so that a reader sees which
// ones differ without knowing their order.
std::string describe(const CashFlowMetrics& metrics)
{
    return "cashConversion " + text(metrics.cashConversion) + ", fcfMargin " + text(metrics.fcfMargin) +
        ", accrualRatio " + text(metrics.accrualRatio) + ", receivablePressure " + text(metrics.receivablePressure) +
        ", netCashRatio " + text(metrics.netCashRatio);
}

// Reduces the periods to their end times but keeps their order, so that one comparison checks both
// which periods were kept and how they are sorted.
std::vector<std::int64_t> periodEnds(const std::vector<Period>& periods)
{
    std::vector<std::int64_t> ends;
    for (const auto& period : periods)
        ends.push_back(period.periodEndMs);
    return ends;
}

// Amounts whose five ratios come out as short decimals: 150 / 100 = 1.5, (150 − 50) / 1000 = 0.1,
// (100 − 150) / 2000 = -0.025, 250 / 1000 = 0.25 and (300 − 800) / 2000 = -0.25. Several tests
// below rely on them, so changing an amount changes their expectations and the expected prompt
// text too.
const IncomeAmounts fullIncome{.operating_income = 1000, .net_profit = 100};
const BalanceAmounts fullBalance{.assets_total = 2000, .cash = 300, .accounts_receivable = 250, .total_debt = 800};
const CashFlowAmounts fullCashFlow{.act_cash_flow_net = 150, .pay_fixed_assets_etc_cash = 50};

// The rows after the first depart from it in one or two inputs, and the ratios that change show
// what depends on them. A missing input or a zero denominator, even -0.0, leaves a ratio absent. A
// negative denominator does not: a loss of 100 with 50 of operating cash gives 50 / -100 = -0.5. A
// zero numerator gives a value as well, as in (50 − 50) / 1000 = 0.
TEST(CashFlowMetrics, RatiosAreAbsentForMissingInputsAndZeroDenominators)
{
    const struct {
        const char* name;
        std::optional<IncomeAmounts> income;
        std::optional<BalanceAmounts> balance;
        std::optional<CashFlowAmounts> cashFlow;
        CashFlowMetrics expected;
    } rows[] = {
        {"all three statements", fullIncome, fullBalance, fullCashFlow, {1.5, 0.1, -0.025, 0.25, -0.25}},
        {"zero net profit",
         IncomeAmounts{.operating_income = 1000, .net_profit = 0},
         fullBalance,
         fullCashFlow,
         {std::nullopt, 0.1, -0.075, 0.25, -0.25}},
        {"loss year with positive operating cash",
         IncomeAmounts{.operating_income = 1000, .net_profit = -100},
         fullBalance,
         CashFlowAmounts{.act_cash_flow_net = 50, .pay_fixed_assets_etc_cash = 50},
         {-0.5, 0, -0.075, 0.25, -0.25}},
        {"negative zero revenue",
         IncomeAmounts{.operating_income = -0.0, .net_profit = 100},
         fullBalance,
         fullCashFlow,
         {1.5, std::nullopt, -0.025, std::nullopt, -0.25}},
        {"zero total assets",
         fullIncome,
         BalanceAmounts{.assets_total = 0, .cash = 300, .accounts_receivable = 250, .total_debt = 800},
         fullCashFlow,
         {1.5, 0.1, std::nullopt, 0.25, std::nullopt}},
        {"no balance sheet",
         fullIncome,
         std::nullopt,
         fullCashFlow,
         {1.5, 0.1, std::nullopt, std::nullopt, std::nullopt}},
        {"no income statement",
         std::nullopt,
         fullBalance,
         fullCashFlow,
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, -0.25}},
        {"no cash-flow statement",
         fullIncome,
         fullBalance,
         std::nullopt,
         {std::nullopt, std::nullopt, std::nullopt, 0.25, -0.25}},
        {"no fixed-asset spending",
         fullIncome,
         fullBalance,
         CashFlowAmounts{.act_cash_flow_net = 150},
         {1.5, std::nullopt, -0.025, 0.25, -0.25}},
        {"no cash",
         fullIncome,
         BalanceAmounts{.assets_total = 2000, .accounts_receivable = 250, .total_debt = 800},
         fullCashFlow,
         {1.5, 0.1, -0.025, 0.25, std::nullopt}},
    };
    const auto key = annual(2023);
    for (const auto& row : rows) {
        // A statement missing from the row is passed as no statement at all, not as one with empty
        // fields. The rows that leave a single amount unset test the other case.
        const auto metrics =
            CashFlowMetrics::compute(row.income ? std::optional(income(key, *row.income)) : std::nullopt,
                                     row.balance ? std::optional(balance(key, *row.balance)) : std::nullopt,
                                     row.cashFlow ? std::optional(cashFlow(key, *row.cashFlow)) : std::nullopt);
        EXPECT_EQ(metrics, row.expected) << row.name << ": " << describe(metrics);
    }
}

// A period counts as disclosed once the latest date among its statements is reached. The 2021
// balance sheet is dated 1 January 2025, so the whole period, income statement included, is
// missing at the earlier cut-offs. The period without a disclosure date passes each cut-off, even
// the one in 2000.
TEST(CashFlowAuditAlignment, LeavesOutPeriodsDisclosedAfterTheCutOff)
{
    auto undated = annual(2020);
    undated.reportDateMs.reset();
    auto lateBalance = annual(2021);
    lateBalance.reportDateMs = shanghaiDayMs(2025, 1, 1);
    const std::vector<IncomeStatement> incomes = {income(undated), income(annual(2021)), income(annual(2022)),
                                                  income(annual(2023)), income(annual(2024))};
    const std::vector<BalanceSheet> balances = {balance(lateBalance)};

    // A disclosure exactly at the cut-off is let in. The rows a microsecond before and 999
    // microseconds after pin the step from the finer clock to dates in milliseconds: rounding to
    // the nearest millisecond would let 2023 in a microsecond too early.
    const struct {
        const char* name;
        Instant asOf;
        std::vector<std::int64_t> kept;
    } rows[] = {
        // 2023 is disclosed at 2024-04-30 00:00 Shanghai time, 2024 a year later.
        {"exactly at the 2023 disclosure",
         shanghaiTime(2024, 4, 30),
         {undated.periodEndMs, annual(2022).periodEndMs, annual(2023).periodEndMs}},
        {"below a millisecond after it",
         shanghaiTime(2024, 4, 30) + std::chrono::microseconds(999),
         {undated.periodEndMs, annual(2022).periodEndMs, annual(2023).periodEndMs}},
        {"a microsecond before it",
         shanghaiTime(2024, 4, 30) - std::chrono::microseconds(1),
         {undated.periodEndMs, annual(2022).periodEndMs}},
        {"after every disclosure",
         shanghaiTime(2026, 1, 1),
         {undated.periodEndMs, annual(2021).periodEndMs, annual(2022).periodEndMs, annual(2023).periodEndMs,
          annual(2024).periodEndMs}},
        {"before every disclosure", shanghaiTime(2000, 1, 1), {undated.periodEndMs}},
    };
    for (const auto& row : rows) {
        // The limit of 5 equals the number of distinct periods, so a period that is missing was
        // removed by the cut-off and not by the limit.
        const auto periods = CashFlowAuditAnalyzer::alignPeriods(incomes, balances, {}, row.asOf, 5);
        EXPECT_EQ(periodEnds(periods), row.kept) << row.name;
    }
}

// Six years go in, and the limit keeps the newest: 5 drops 2018, and 2 leaves 2022 and 2023. The
// result ascends although the input descends. A limit of 0 gives an empty list; it does not mean
// "no limit".
TEST(CashFlowAuditAlignment, KeepsTheNewestPeriodsAscending)
{
    std::vector<IncomeStatement> incomes;
    for (int year = 2023; year >= 2018; --year)
        incomes.push_back(income(annual(year))); // newest first: the order does not matter
    const auto asOf = shanghaiTime(2025, 1, 1);

    EXPECT_EQ(periodEnds(CashFlowAuditAnalyzer::alignPeriods(incomes, {}, {}, asOf, 5)),
              (std::vector<std::int64_t>{annual(2019).periodEndMs, annual(2020).periodEndMs, annual(2021).periodEndMs,
                                         annual(2022).periodEndMs, annual(2023).periodEndMs}));
    EXPECT_EQ(periodEnds(CashFlowAuditAnalyzer::alignPeriods(incomes, {}, {}, asOf, 2)),
              (std::vector<std::int64_t>{annual(2022).periodEndMs, annual(2023).periodEndMs}));
    EXPECT_TRUE(CashFlowAuditAnalyzer::alignPeriods(incomes, {}, {}, asOf, 0).empty());
}

// The income statement, the cash-flow statement and the balance sheet name the period in that
// order of preference. If the preferred one has no fiscal period, the label falls back to the day
// the period ends, even though the balance sheet in that row says FY. The disclosure date is the
// latest one known among the three: 27 April, none and 29 April give 29 April.
TEST(CashFlowAuditAlignment, LinesUpTheStatementsOfOnePeriod)
{
    // The variants share their period end, which is what joins them. Their labels and disclosure
    // dates differ, so that the result shows whose was taken.
    auto key = annual(2023);
    auto withoutPeriod = key;
    withoutPeriod.fiscalPeriod.reset();
    auto earlier = key;
    earlier.reportDateMs = shanghaiDayMs(2024, 4, 27);
    auto later = key;
    later.reportDateMs = shanghaiDayMs(2024, 4, 29);
    auto undated = key;
    undated.reportDateMs.reset();
    auto quarterLabel = key;
    quarterLabel.fiscalPeriod = "Q4";
    auto yearLabel = key;
    yearLabel.fiscalPeriod = "年报";
    // The moment at which the unchanged key is disclosed, and so the earliest cut-off that lets
    // all the rows through.
    const auto asOf = shanghaiTime(2024, 4, 30);

    const struct {
        const char* name;
        std::vector<IncomeStatement> income;
        std::vector<BalanceSheet> balance;
        std::vector<CashFlowStatement> cashFlow;
        std::string label;
        std::optional<std::int64_t> reportDateMs;
    } rows[] = {
        {"income labels the period",
         {income(key)},
         {balance(quarterLabel)},
         {cashFlow(yearLabel)},
         "2023 FY",
         key.reportDateMs},
        {"cash flow before balance sheet",
         {},
         {balance(quarterLabel)},
         {cashFlow(yearLabel)},
         "2023 年报",
         key.reportDateMs},
        {"balance sheet alone", {}, {balance(quarterLabel)}, {}, "2023 Q4", key.reportDateMs},
        {"no fiscal period: the Shanghai day",
         {income(withoutPeriod)},
         {balance(key)},
         {},
         "2023-12-31",
         key.reportDateMs},
        {"latest disclosure of the three",
         {income(earlier)},
         {balance(undated)},
         {cashFlow(later)},
         "2023 FY",
         later.reportDateMs},
        {"no disclosure time at all", {income(undated)}, {}, {}, "2023 FY", std::nullopt},
    };
    for (const auto& row : rows) {
        const auto periods = CashFlowAuditAnalyzer::alignPeriods(row.income, row.balance, row.cashFlow, asOf, 5);
        // Ends the test before `periods[0]` is read from an empty list; more than one period would
        // mean that the statements were not joined.
        ASSERT_EQ(periods.size(), 1u) << row.name;
        EXPECT_EQ(periods[0].label, row.label) << row.name;
        EXPECT_EQ(periods[0].reportDateMs, row.reportDateMs) << row.name;
        // A list left empty has to leave its slot empty too, so a gap stays visible to whoever
        // reads the period.
        EXPECT_EQ(periods[0].income.has_value(), !row.income.empty()) << row.name;
        EXPECT_EQ(periods[0].balance.has_value(), !row.balance.empty()) << row.name;
        EXPECT_EQ(periods[0].cashFlow.has_value(), !row.cashFlow.empty()) << row.name;
    }
}

// With the first statement of 2023 the ratio is 150 / 100 = 1.5; the second would give 150 / 1 =
// 150. The 2022 statement keeps the duplicates from being neighbours and, being older, puts 2023
// at index 1 of the result.
TEST(CashFlowAuditAlignment, FirstOfTwoStatementsWithOnePeriodEndWins)
{
    const auto key = annual(2023);
    const std::vector<IncomeStatement> incomes = {
        income(key, {.operating_income = 1000, .net_profit = 100}),
        income(annual(2022)), // out of order: the first of the list still wins
        income(key, {.operating_income = 9999, .net_profit = 1}),
    };
    const std::vector<CashFlowStatement> cashFlows = {cashFlow(key, {.act_cash_flow_net = 150})};

    const auto periods = CashFlowAuditAnalyzer::alignPeriods(incomes, {}, cashFlows, shanghaiTime(2025, 1, 1), 5);

    ASSERT_EQ(periods.size(), 2u);
    EXPECT_EQ(periods[1].income, incomes[0]);
    EXPECT_EQ(periods[1].metrics.cashConversion, 1.5);
}

// Periods come from all three lists together, so a lone balance sheet is enough to make one. Four
// of the ratios need income or cash-flow amounts, and those of 2022 must not leak into 2023; (300
// − 800) / 2000 = -0.25 needs neither.
TEST(CashFlowAuditAlignment, APeriodOnlyInTheBalanceSheetsHasOnlyItsNetCashRatio)
{
    const auto periods =
        CashFlowAuditAnalyzer::alignPeriods({income(annual(2022), fullIncome)}, {balance(annual(2023), fullBalance)},
                                            {cashFlow(annual(2022), fullCashFlow)}, shanghaiTime(2025, 1, 1), 5);

    ASSERT_EQ(periods.size(), 2u);
    EXPECT_EQ(periods[1].label, "2023 FY");
    EXPECT_EQ(periods[1].metrics, (CashFlowMetrics{.netCashRatio = -0.25})) << describe(periods[1].metrics);
}

// The amounts 1 to 8 are all different and follow the expected order of the fields, so a field
// read from the wrong member or listed in the wrong place shows up.
TEST(CashFlowAuditAnalyzer, FieldValuesNameEveryAuditedFieldFromItsStatement)
{
    const auto key = annual(2023);
    Period period{
        .income = income(key, {.operating_income = 2, .net_profit = 1}),
        .balance = balance(key, {.assets_total = 5, .cash = 7, .accounts_receivable = 6, .total_debt = 8}),
        .cashFlow = cashFlow(key, {.act_cash_flow_net = 3, .pay_fixed_assets_etc_cash = 4}),
    };
    const auto values = CashFlowAuditAnalyzer::fieldValues(period);
    const std::pair<std::string_view, double> expected[] = {{"net_profit", 1},
                                                            {"operating_income", 2},
                                                            {"act_cash_flow_net", 3},
                                                            {"pay_fixed_assets_etc_cash", 4},
                                                            {"assets_total", 5},
                                                            {"accounts_receivable", 6},
                                                            {"cash", 7},
                                                            {"total_debt", 8}};
    // The loop indexes both lists, so a different length has to end the test here.
    ASSERT_EQ(values.size(), std::size(expected));
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].field, expected[i].first);
        EXPECT_EQ(values[i].value, expected[i].second) << expected[i].first;
    }

    // Without its balance sheet the period loses the values of the four fields taken from it,
    // while the income and cash-flow fields keep theirs.
    period.balance.reset();
    for (const auto& value : CashFlowAuditAnalyzer::fieldValues(period)) {
        const bool fromBalanceSheet = value.field == "assets_total" || value.field == "accounts_receivable" ||
            value.field == "cash" || value.field == "total_debt";
        EXPECT_EQ(value.value.has_value(), !fromBalanceSheet) << value.field;
    }
}

// An empty pool still lists the eight fields, each with 0 of 0. Completeness is then 0 and not the
// NaN that dividing zero by zero would give. The prompt text keeps its heading, an empty line
// where the companies would stand, the field counts and the definitions.
TEST(CashFlowAuditAnalyzer, NoInputsGiveEightEmptyFieldRows)
{
    // The time the report is made comes first and the cut-off second. Both are given in the same
    // form, so it takes the two different dates in the heading to reveal a swap.
    const auto report = CashFlowAuditAnalyzer::run(shanghaiTime(2024, 7, 1), shanghaiTime(2024, 6, 30), {});

    EXPECT_TRUE(report.companies.empty());
    const std::vector<CashFlowAuditReport::FieldCompleteness> expected = {
        {"net_profit", "income", 0, 0},
        {"operating_income", "income", 0, 0},
        {"act_cash_flow_net", "cashflow", 0, 0},
        {"pay_fixed_assets_etc_cash", "cashflow", 0, 0},
        {"assets_total", "balance", 0, 0},
        {"accounts_receivable", "balance", 0, 0},
        {"cash", "balance", 0, 0},
        {"total_debt", "balance", 0, 0},
    };
    EXPECT_EQ(report.fields, expected);
    EXPECT_EQ(report.overallCompleteness(), 0);
    EXPECT_EQ(report.promptText(),
              "【现金流质量稽核台 · 观察池 0 只 · 年报 ×5 · 披露截止 2024-06-30 · 生成 2024-07-01】\n"
              "\n"
              "字段完整度:net_profit 0/0,operating_income 0/0,act_cash_flow_net 0/0,pay_fixed_assets_etc_cash 0/0,"
              "assets_total 0/0,accounts_receivable 0/0,cash 0/0,total_debt 0/0;整体 0%\n"
              "口径:现金转化率=经营现金流净额/净利润;自由现金流率=(经营现金流净额−购建固定资产等支付现金)/营业收入;"
              "应计利润率=(净利润−经营现金流净额)/资产总计;应收压力=应收账款/营业收入;"
              "净现金比例=(货币资金−负债合计)/资产总计;分母为 0 或缺失留空。仅供研究参考,不构成投资建议。");
}

// A pool of five: three companies with periods, one whose fetch failed and one with nothing
// disclosed by the cut-off.
std::vector<CashFlowAuditAnalyzer::Input> workedPool()
{
    // No net profit: the two ratios that need it stay absent, while (100 − 20) / 1000 = 8%, 100 /
    // 1000 = 10% and (400 − 300) / 1000 = 10% can still be worked out.
    CashFlowAuditAnalyzer::Input byd{.thscode = "002594.SZ", .name = "比亚迪"};
    byd.income = {income(annual(2023), {.operating_income = 1000})};
    byd.balance = {
        balance(annual(2023), {.assets_total = 1000, .cash = 400, .accounts_receivable = 100, .total_debt = 300})};
    byd.cashFlow = {cashFlow(annual(2023), {.act_cash_flow_net = 100, .pay_fixed_assets_etc_cash = 20})};

    // No balance sheet: 40 / 50 = 0.8 and (40 − 10) / 500 = 6% remain, and the period lacks four
    // of the eight audited fields.
    CashFlowAuditAnalyzer::Input pingAn{.thscode = "000001.SZ", .name = "平安银行"};
    pingAn.income = {income(annual(2023), {.operating_income = 500, .net_profit = 50})};
    pingAn.cashFlow = {cashFlow(annual(2023), {.act_cash_flow_net = 40, .pay_fixed_assets_etc_cash = 10})};

    CashFlowAuditAnalyzer::Input catl{.thscode = "300750.SZ", .name = "宁德时代", .error = "网络连接失败"};

    // Two complete years, 80 / 100 = 0.8 and 150 / 100 = 1.5, average 1.15, and cash covers profit
    // in the second alone. The 2024 cash-flow statement must not open a third period.
    CashFlowAuditAnalyzer::Input moutai{.thscode = "600519.SH", .name = "贵州茅台"};
    moutai.income = {income(annual(2022), {.operating_income = 800, .net_profit = 100}),
                     income(annual(2023), fullIncome)};
    moutai.balance = {
        balance(annual(2022), {.assets_total = 1600, .cash = 200, .accounts_receivable = 100, .total_debt = 600}),
        balance(annual(2023), fullBalance)};
    moutai.cashFlow = {cashFlow(annual(2022), {.act_cash_flow_net = 80, .pay_fixed_assets_etc_cash = 20}),
                       cashFlow(annual(2023), fullCashFlow), cashFlow(annual(2024), {.act_cash_flow_net = 1})};

    // Neither an error nor a period in time: it counts in the size of the pool but gets no line in
    // the prompt text, not even among the failures.
    CashFlowAuditAnalyzer::Input undisclosed{.thscode = "688981.SH", .name = "中芯国际"};
    undisclosed.income = {income(annual(2024), fullIncome)};

    return {byd, pingAn, catl, moutai, undisclosed};
}

// Goes the whole way from statements to prompt text. At 04:00 on 1 July in Shanghai it is still 30
// June in UTC, so the heading shows 1 July only if the day is taken in Shanghai time.
TEST(CashFlowAuditAnalyzer, AuditsAWorkedPool)
{
    // The cut-off is noon on 30 June in Shanghai; the report is made at 04:00 on 1 July there.
    const auto report =
        CashFlowAuditAnalyzer::run(shanghaiTime(2024, 7, 1, 4), shanghaiTime(2024, 6, 30, 12), workedPool());

    // The companies stay in pool order, so index 2 is the failed one, 3 the one with two years and
    // 4 the one with nothing disclosed.
    ASSERT_EQ(report.companies.size(), 5u);
    EXPECT_EQ(report.companies[2].error, "网络连接失败");
    EXPECT_TRUE(report.companies[2].periods.empty());
    EXPECT_TRUE(report.companies[4].periods.empty()) << "its only period is disclosed in 2025";
    EXPECT_FALSE(report.companies[4].error);
    EXPECT_EQ(report.companies[3].periods.size(), 2u) << "the 2024 cash-flow statement comes after the cut-off";

    std::vector<std::pair<int, int>> counts;
    for (const auto& row : report.fields)
        counts.emplace_back(row.present, row.expected);
    // Three companies bring 1 + 1 + 2 = 4 periods, hence 4 expected values per field. Net profit
    // is missing once, and so is each balance-sheet field.
    EXPECT_EQ(counts,
              (std::vector<std::pair<int, int>>{{3, 4}, {4, 4}, {4, 4}, {4, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}}));

    // The companies stand by cash conversion, highest first and the absent one last, not in pool
    // order. The average divides by the years present, so (0.8 + 1.5) / 2 = 1.15 appears under the
    // five-year label. Overall completeness is 27 of 32 values, 84.375%, shown as 84.38%.
    EXPECT_EQ(
        report.promptText(),
        "【现金流质量稽核台 · 观察池 5 只 · 年报 ×5 · 披露截止 2024-06-30 · 生成 2024-07-01】\n"
        "贵州茅台(2023 FY):现金转化 1.5,FCF率 10%,应计率 -2.5%,应收压力 25%,净现金比例 -25%;5年均值 1.15,现金覆盖利润 "
        "1/2 年\n"
        "平安银行(2023 FY):现金转化 0.8,FCF率 6%,应计率 —,应收压力 —,净现金比例 —;5年均值 0.8,现金覆盖利润 0/1 年\n"
        "比亚迪(2023 FY):现金转化 —,FCF率 8%,应计率 —,应收压力 10%,净现金比例 10%;5年均值 —,现金覆盖利润 0/0 年\n"
        "字段完整度:net_profit 3/4,operating_income 4/4,act_cash_flow_net 4/4,pay_fixed_assets_etc_cash 4/4,"
        "assets_total 3/4,accounts_receivable 3/4,cash 3/4,total_debt 3/4;整体 84.38%\n"
        "取数失败:300750.SZ 网络连接失败\n"
        "口径:现金转化率=经营现金流净额/净利润;自由现金流率=(经营现金流净额−购建固定资产等支付现金)/营业收入;"
        "应计利润率=(净利润−经营现金流净额)/资产总计;应收压力=应收账款/营业收入;"
        "净现金比例=(货币资金−负债合计)/资产总计;分母为 0 或缺失留空。仅供研究参考,不构成投资建议。");
}

// The middle company has no error and no period: it is one of the 3 in the heading but not one of
// the failures. The failures keep pool order, as 300750 stands before 000001, and each shows its
// own error text.
TEST(CashFlowAuditAnalyzer, APoolWithoutLoadedCompaniesStillListsItsFailures)
{
    const std::vector<CashFlowAuditAnalyzer::Input> pool = {
        {.thscode = "300750.SZ", .name = "宁德时代", .error = "HTTP 502"},
        {.thscode = "600519.SH", .name = "贵州茅台"},
        {.thscode = "000001.SZ", .name = "平安银行", .error = "缺少 API Key"},
    };
    const auto report = CashFlowAuditAnalyzer::run(shanghaiTime(2024, 7, 1), shanghaiTime(2024, 6, 30), pool);

    EXPECT_EQ(report.promptText(),
              "【现金流质量稽核台 · 观察池 3 只 · 年报 ×5 · 披露截止 2024-06-30 · 生成 2024-07-01】\n"
              "\n"
              "字段完整度:net_profit 0/0,operating_income 0/0,act_cash_flow_net 0/0,pay_fixed_assets_etc_cash 0/0,"
              "assets_total 0/0,accounts_receivable 0/0,cash 0/0,total_debt 0/0;整体 0%\n"
              "取数失败:300750.SZ HTTP 502;000001.SZ 缺少 API Key\n"
              "口径:现金转化率=经营现金流净额/净利润;自由现金流率=(经营现金流净额−购建固定资产等支付现金)/营业收入;"
              "应计利润率=(净利润−经营现金流净额)/资产总计;应收压力=应收账款/营业收入;"
              "净现金比例=(货币资金−负债合计)/资产总计;分母为 0 或缺失留空。仅供研究参考,不构成投资建议。");
}

// The error decides, not the lists: this income statement is disclosed before the cut-off and
// would make a period if the error were unset.
TEST(CashFlowAuditAnalyzer, AFailedInputKeepsNoPeriodsWhateverItsLists)
{
    CashFlowAuditAnalyzer::Input failed{.thscode = "600519.SH", .name = "贵州茅台", .error = "网络连接失败"};
    failed.income = {income(annual(2023), fullIncome)};

    const auto report = CashFlowAuditAnalyzer::run(shanghaiTime(2024, 7, 1), shanghaiTime(2024, 6, 30), {failed});

    EXPECT_TRUE(report.companies[0].periods.empty());
    // Field 0 is net profit. A failed company adds no expected value, so a failed fetch does not
    // lower the completeness.
    EXPECT_EQ(report.fields[0].expected, 0);
}

} // namespace
} // namespace vantrel
