/*
 * Checks what a finished report says about its companies: how they rank, which count as loaded or
 * failed, and how values, labels and completeness follow from their periods. The reports are built
 * by hand, so the analyzer takes no part, and a period may hold ratios without statements or
 * statements without ratios. One shared pool with ties, gaps and failures serves both the sorting
 * test and the test of company values, so a change to it touches both.
 */
#include "analyzers/CashFlowAuditReport.h"

#include "FinancialStatementFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

using namespace testing;
using Company = CashFlowAuditReport::Company;
using Period = CashFlowAuditReport::Period;

// Sets the ratios directly and attaches no statements, so a test can choose them freely; counts
// taken from statement amounts need periods built another way.
Period periodWith(int year, CashFlowMetrics metrics)
{
    return {.periodEndMs = annual(year).periodEndMs, .label = std::to_string(year) + " FY", .metrics = metrics};
}

// The loaded companies made here share one code, which leaves the name to tell them apart.
Company loadedCompany(std::string name, std::vector<Period> periods)
{
    return {.thscode = "600519.SH", .name = std::move(name), .periods = std::move(periods)};
}

Company failedCompany(std::string name)
{
    return {.thscode = "300750.SZ", .name = std::move(name), .error = "HTTP 502"};
}

// Reads through the pointers, so the report they come from has to outlive the list and no entry
// may be null.
std::vector<std::string> names(const std::vector<const Company*>& companies)
{
    std::vector<std::string> result;
    for (const Company* company : companies)
        result.push_back(company->name);
    return result;
}

// Accrual ratio and receivable pressure rank from the lowest up, the other four keys from the
// highest down. The raw values have to survive the way to text and back.
TEST(CashFlowAuditSortKey, RawValuesOrderAndDirection)
{
    const struct {
        CashFlowAuditSortKey key;
        std::string_view raw;
        bool ascending;
    } rows[] = {
        {CashFlowAuditSortKey::cashConversion, "cashConversion", false},
        {CashFlowAuditSortKey::fcfMargin, "fcfMargin", false},
        {CashFlowAuditSortKey::accrualRatio, "accrualRatio", true},
        {CashFlowAuditSortKey::receivablePressure, "receivablePressure", true},
        {CashFlowAuditSortKey::netCashRatio, "netCashRatio", false},
        {CashFlowAuditSortKey::averageCashConversion, "averageCashConversion", false},
    };
    // Both arrays are indexed together below, so a key added without a row ends the test here.
    ASSERT_EQ(allCashFlowAuditSortKeys.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(allCashFlowAuditSortKeys[i], rows[i].key) << rows[i].raw;
        EXPECT_EQ(rawValue(rows[i].key), rows[i].raw);
        EXPECT_EQ(id(rows[i].key), rows[i].raw);
        EXPECT_EQ(cashFlowAuditSortKeyFromRawValue(rows[i].raw), rows[i].key);
        EXPECT_EQ(ascending(rows[i].key), rows[i].ascending) << rows[i].raw;
    }
    // The lookup is exact: different case, a leading blank, an underscore or an empty text gives
    // no key rather than the nearest one.
    for (const auto* raw : {"CashConversion", "cashconversion", " cashConversion", "cash_conversion", ""})
        EXPECT_EQ(cashFlowAuditSortKeyFromRawValue(raw), std::nullopt) << raw;
}

// A pool in which every key gives its own order: equal values, companies without a value, an
// empty company and two failed ones.
CashFlowAuditReport screeningPool()
{
    // Delta and Charlie tie on three ratios, Bravo and Alpha on one. Both pairs stand here against
    // the order of their names, so a tie broken by name would show.
    CashFlowAuditReport report;
    report.companies = {
        loadedCompany("Delta",
                      {periodWith(2023, {.cashConversion = 1.2, .accrualRatio = 0.05, .receivablePressure = 0.3})}),
        loadedCompany("Bravo", {periodWith(2023, {.fcfMargin = 0.1, .receivablePressure = 0.1, .netCashRatio = 0.2})}),
        failedCompany("Echo"),
        loadedCompany(
            "Alpha",
            {periodWith(2022, {.cashConversion = 2.0}),
             periodWith(2023, {.cashConversion = 0.9, .fcfMargin = 0.1, .accrualRatio = -0.02, .netCashRatio = -0.1})}),
        loadedCompany(
            "Charlie",
            {periodWith(2023,
                        {.cashConversion = 1.2, .fcfMargin = 0.3, .accrualRatio = 0.05, .receivablePressure = 0.3})}),
        {.thscode = "688981.SH", .name = "Foxtrot"},
        failedCompany("Golf"),
    };
    return report;
}

// Companies without the value follow those with one, whichever the direction. Ties keep pool
// order, but companies without a value go by name: for the net cash ratio Charlie precedes Delta.
// Foxtrot, with neither periods nor an error, is left out.
TEST(CashFlowAuditReport, SortsLoadedCompaniesByEachKeyAndFailedOnesLast)
{
    const struct {
        CashFlowAuditSortKey key;
        std::vector<std::string> order;
    } rows[] = {
        {CashFlowAuditSortKey::cashConversion, {"Delta", "Charlie", "Alpha", "Bravo", "Echo", "Golf"}},
        {CashFlowAuditSortKey::fcfMargin, {"Charlie", "Bravo", "Alpha", "Delta", "Echo", "Golf"}},
        {CashFlowAuditSortKey::accrualRatio, {"Alpha", "Delta", "Charlie", "Bravo", "Echo", "Golf"}},
        {CashFlowAuditSortKey::receivablePressure, {"Bravo", "Delta", "Charlie", "Alpha", "Echo", "Golf"}},
        {CashFlowAuditSortKey::netCashRatio, {"Bravo", "Alpha", "Charlie", "Delta", "Echo", "Golf"}},
        {CashFlowAuditSortKey::averageCashConversion, {"Alpha", "Delta", "Charlie", "Bravo", "Echo", "Golf"}},
    };
    const auto report = screeningPool();
    for (const auto& row : rows)
        EXPECT_EQ(names(report.sorted(row.key)), row.order) << rawValue(row.key);
}

// Sorting by pronunciation would put 甲 (jia) before 乙 (yi); code points give the reverse. The two
// companies named 乙 differ in year, so the result shows which came first.
TEST(CashFlowAuditReport, CompaniesWithoutAValueSortByCodePointsOfTheirNames)
{
    CashFlowAuditReport report;
    // 甲 is U+7532, 乙 U+4E59, B U+0042.
    report.companies = {loadedCompany("甲", {periodWith(2023, {})}), loadedCompany("乙", {periodWith(2023, {})}),
                        loadedCompany("B", {periodWith(2023, {})}), loadedCompany("乙", {periodWith(2022, {})})};

    const auto sorted = report.sorted(CashFlowAuditSortKey::cashConversion);

    EXPECT_EQ(names(sorted), (std::vector<std::string>{"B", "乙", "乙", "甲"}));
    EXPECT_EQ(sorted[1]->periods[0].label, "2023 FY") << "identical names keep pool order";
}

// Alpha's two years tell the readings apart: the latest gives 0.9, the average (2.0 + 0.9) / 2 =
// 1.45. Both years count among the five periods, but 2022 stays out of the latest labels.
TEST(CashFlowAuditReport, CompanyValuesAndPresentationLists)
{
    const auto report = screeningPool();
    EXPECT_EQ(names(report.loaded()), (std::vector<std::string>{"Delta", "Bravo", "Alpha", "Charlie"}));
    EXPECT_EQ(names(report.failed()), (std::vector<std::string>{"Echo", "Golf"}));
    EXPECT_EQ(report.totalPeriods(), 5);
    EXPECT_EQ(report.latestPeriodLabels(), std::vector<std::string>{"2023 FY"});

    const auto& alpha = report.companies[3];
    EXPECT_EQ(value(CashFlowAuditSortKey::cashConversion, alpha), 0.9) << "the latest period's";
    EXPECT_DOUBLE_EQ(*value(CashFlowAuditSortKey::averageCashConversion, alpha), 1.45);
    // Index 5 is Foxtrot, which has no latest period to read and nothing to average.
    for (const auto key : allCashFlowAuditSortKeys)
        EXPECT_EQ(value(key, report.companies[5]), std::nullopt) << rawValue(key);

    // A year without the ratio is skipped, not taken as zero: (1.2 + 0.8) / 2 = 1.0, where
    // dividing by three would give about 0.67.
    const auto mixed = loadedCompany(
        "Mixed",
        {periodWith(2021, {.cashConversion = 1.2}), periodWith(2022, {}), periodWith(2023, {.cashConversion = 0.8})});
    EXPECT_DOUBLE_EQ(*mixed.averageCashConversion(), 1.0);
    EXPECT_EQ(report.companies[1].averageCashConversion(), std::nullopt);

    // Each label appears once, in ascending order: c repeats 2023 and adds nothing for 2021, and
    // the failed d has no label to give.
    CashFlowAuditReport labels;
    labels.companies = {loadedCompany("a", {periodWith(2023, {})}), loadedCompany("b", {periodWith(2022, {})}),
                        loadedCompany("c", {periodWith(2021, {}), periodWith(2023, {})}), failedCompany("d")};
    EXPECT_EQ(labels.latestPeriodLabels(), (std::vector<std::string>{"2022 FY", "2023 FY"}));
}

// A year is comparable when both amounts are known, and covered when the cash is at least the
// profit. The first, second and fourth compare; the first and fourth are covered, as -5 is above
// -10 although both are negative.
TEST(CashFlowAuditReport, CountsYearsOfCashCoveringProfitAndMissingFields)
{
    const struct {
        std::optional<double> operatingCash;
        std::optional<double> netProfit;
    } years[] = {
        {100, 100}, // covered: equal counts
        {50, 80},   {std::nullopt, 10}, {-5, -10}, {20, std::nullopt},
    };
    // The periods get statements but no ratios, so both counts have to come from the amounts.
    Company company = loadedCompany("Moutai", {});
    int year = 2019;
    for (const auto& row : years) {
        const auto key = annual(year++);
        company.periods.push_back({.periodEndMs = key.periodEndMs,
                                   .income = income(key, {.net_profit = row.netProfit}),
                                   .cashFlow = cashFlow(key, {.act_cash_flow_net = row.operatingCash})});
    }
    EXPECT_EQ(company.yearsCashCovered(), 2);
    EXPECT_EQ(company.yearsComparable(), 3);

    const auto key = annual(2023);
    // The first period has all eight fields; the second has net profit alone and lacks seven,
    // those of its absent statements included. A failed company has no periods, so nothing counts
    // as missing.
    const Company missing = loadedCompany(
        "Missing",
        {{.income = income(key, {.operating_income = 2, .net_profit = 1}),
          .balance = balance(key, {.assets_total = 5, .cash = 7, .accounts_receivable = 6, .total_debt = 8}),
          .cashFlow = cashFlow(key, {.act_cash_flow_net = 3, .pay_fixed_assets_etc_cash = 4})},
         {.income = income(key, {.net_profit = 1})}});
    EXPECT_EQ(missing.missingFields(), 7);
    EXPECT_EQ(failedCompany("none").missingFields(), 0);
}

// Present values are set against expected ones: 8 of 8 gives 1, and 1 of 8 gives 0.125, both exact
// in binary, so plain equality works. The searched text runs to the line break, so a full audit
// has to read 100% without decimals.
TEST(CashFlowAuditReport, OverallCompletenessOfAFullyFilledAudit)
{
    CashFlowAuditReport report;
    report.fields = {{"net_profit", "income", 4, 4}, {"cash", "balance", 4, 4}};
    EXPECT_EQ(report.overallCompleteness(), 1);
    EXPECT_NE(report.promptText().find(";整体 100%\n"), std::string::npos) << report.promptText();

    report.fields = {{"net_profit", "income", 1, 4}, {"cash", "balance", 0, 4}};
    EXPECT_EQ(report.overallCompleteness(), 0.125);
}

} // namespace
} // namespace vantrel
