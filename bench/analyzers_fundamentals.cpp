// The fundamentals analyzers at the sizes the screens meet: a full watch pool of 20 companies with
// five annual periods each, one company's eight quarters with its indicators, and one indicator value.

#include "analyzers/CashFlowAuditAnalyzer.h"
#include "analyzers/FinancialHealthAnalyzer.h"
#include "analyzers/FinancialIndicatorCatalog.h"

#include "analyzers/FinancialStatementFixtures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using namespace testing;

// Company size cycles through seven scales, from 1e8 to 7e8, and the growth factor rises with both
// the year and the company number: company 3 in 2023 has 1 + 0.28 + 0.03 = 1.31. The three
// statement lists are filled together, so entry n of each belongs to the same year.
std::vector<CashFlowAuditAnalyzer::Input> watchPool()
{
    std::vector<CashFlowAuditAnalyzer::Input> pool;
    for (int company = 0; company < 20; ++company) {
        const double scale = 1e8 * (1 + company % 7);
        CashFlowAuditAnalyzer::Input input{.thscode = std::to_string(600000 + company) + ".SH",
                                           .name = "公司" + std::to_string(company)};
        for (int year = 2019; year <= 2023; ++year) {
            const double growth = 1 + 0.07 * (year - 2019) + 0.01 * company;
            // Every fifth company, starting with the first, makes a loss in all five years, so the
            // audit also meets negative profits.
            input.income.push_back(income(
                annual(year),
                {.operating_income = 10 * scale * growth, .net_profit = (company % 5 == 0 ? -1 : 1) * scale * growth}));
            input.balance.push_back(balance(annual(year),
                                            {.assets_total = 30 * scale,
                                             .cash = 4 * scale * growth,
                                             .accounts_receivable = 2 * scale,
                                             .total_debt = 12 * scale}));
            // The term that grows with the company number pulls operating cash flow below zero for
            // the later ones. Companies 0 to 13 stay positive, 14 to 17 start negative in 2019 and
            // are positive by 2023, and 18 and 19 are negative throughout. Capital spending stays
            // at 0.4 of the scale.
            input.cashFlow.push_back(cashFlow(annual(year),
                                              {.act_cash_flow_net = 1.2 * scale * growth - 0.1 * scale * company,
                                               .pay_fixed_assets_etc_cash = 0.4 * scale}));
        }
        // Hands the statement vectors over without copying them; `input` is not used again in this
        // pass.
        pool.push_back(std::move(input));
    }
    return pool;
}

// Measures the whole path of a report: the analysis, one sort for each key, then the text. The
// report is made anew in every iteration, so its destruction is timed too.
void cashFlowAudit(benchmark::State& state)
{
    const auto pool = watchPool();
    const auto asOf = shanghaiTime(2024, 6, 30);
    const auto generatedAt = shanghaiTime(2024, 7, 1);
    for (auto _ : state) {
        const auto report = CashFlowAuditAnalyzer::run(generatedAt, asOf, pool);
        // Follows the list of keys, so a key added there adds a sort to this timing, while the
        // count in the benchmark's name is fixed text.
        for (const auto key : allCashFlowAuditSortKeys)
            benchmark::DoNotOptimize(report.sorted(key));
        benchmark::DoNotOptimize(report.promptText());
    }
}
BENCHMARK(cashFlowAudit)->Name("CashFlowAudit/run+6sorts+text/20x5")->Unit(benchmark::kMicrosecond);

// The three parts of the above on their own.
void cashFlowAuditRun(benchmark::State& state)
{
    const auto pool = watchPool();
    const auto asOf = shanghaiTime(2024, 6, 30);
    for (auto _ : state)
        benchmark::DoNotOptimize(CashFlowAuditAnalyzer::run(asOf, asOf, pool));
}
BENCHMARK(cashFlowAuditRun)->Name("CashFlowAudit/run/20x5")->Unit(benchmark::kMicrosecond);

void cashFlowAuditSort(benchmark::State& state)
{
    const auto asOf = shanghaiTime(2024, 6, 30);
    // The analysis is done before the loop and stays out of the timing. The pool is a temporary
    // that ends with this statement, so the report has to hold whatever the sort needs by itself.
    const auto report = CashFlowAuditAnalyzer::run(asOf, asOf, watchPool());
    for (auto _ : state)
        benchmark::DoNotOptimize(report.sorted(CashFlowAuditSortKey::averageCashConversion));
}
BENCHMARK(cashFlowAuditSort)->Name("CashFlowAudit/sorted/20x5")->Unit(benchmark::kMicrosecond);

void cashFlowAuditText(benchmark::State& state)
{
    const auto asOf = shanghaiTime(2024, 6, 30);
    // As in the sort benchmark, one report is made up front and each iteration only writes its
    // text again.
    const auto report = CashFlowAuditAnalyzer::run(asOf, asOf, watchPool());
    for (auto _ : state)
        benchmark::DoNotOptimize(report.promptText());
}
BENCHMARK(cashFlowAuditText)->Name("CashFlowAudit/promptText/20x5")->Unit(benchmark::kMicrosecond);

// One company's input for the health analysis. The three statement lists run in step, with the
// same position meaning the same quarter; the indicators are a separate set, not tied to a
// quarter.
struct Quarters {
    std::vector<IncomeStatement> income;
    std::vector<BalanceSheet> balance;
    std::vector<CashFlowStatement> cashFlow;
    FinancialIndicatorsData indicators;
};

Quarters eightQuarters()
{
    Quarters quarters;
    for (int i = 0; i < 8; ++i) {
        // i / 4 picks the year and i % 4 + 1 the quarter, so the entries run in order from the
        // first quarter of 2023 to the fourth of 2024.
        const auto key = quarterOf(2023 + i / 4, i % 4 + 1);
        // Amounts accumulate within a year and start again in the next, which is 10% higher: i = 3
        // gives 4e9, i = 4 gives 1.1e9 and i = 5 gives 2.2e9. A single quarter is the difference
        // between two neighbours of the same year.
        const double toDate = (i % 4 + 1) * 1e9 * (1 + 0.1 * (i / 4));
        // Each amount is a fixed share of the revenue to date, so the margins are the same in
        // every quarter: costs of 0.3 leave 70% gross, and net profit is 50%.
        quarters.income.push_back(income(key,
                                         {.operating_income = toDate,
                                          .operating_costs = 0.3 * toDate,
                                          .research_and_development_expenses = 0.02 * toDate,
                                          .operating_profit = 0.6 * toDate,
                                          .net_profit = 0.5 * toDate,
                                          .parent_holder_net_profit = 0.48 * toDate,
                                          .basic_eps = 0.01 * (i + 1)}));
        // The balance sheet does not change between quarters, and it adds up: debt of 7.5e10 and
        // equity of 2.25e11 make the assets of 3e11.
        quarters.balance.push_back(balance(key,
                                           {.assets_total = 3e11,
                                            .cash = 6e10,
                                            .accounts_receivable = 1e8,
                                            .total_debt = 7.5e10,
                                            .holder_equity_total = 2.25e11}));
        quarters.cashFlow.push_back(
            cashFlow(key, {.act_cash_flow_net = 0.55 * toDate, .pay_fixed_assets_etc_cash = 0.05 * toDate}));
    }
    const char* abilities[] = {"growth", "profitability", "solvency", "operation", "cash-flow"};
    const char* ids[] = {"net_profit_yoy_growth_ratio", "sale_gross_margin",       "current_ratio",
                         "inventory_turnover_ratio",    "net_profit_cash_content", "cash_ratio"};
    // Every group gets the same six indicators with the same value, 30 entries in all, so each id
    // occurs under five abilities.
    for (const auto* ability : abilities) {
        FinancialAbility group{.ability = ability};
        for (const auto* id : ids)
            group.indicators.push_back({.index_id = id, .value = "12.345"});
        quarters.indicators.abilities.push_back(group);
    }
    return quarters;
}

void financialHealth(benchmark::State& state)
{
    const auto quarters = eightQuarters();
    const auto generatedAt = shanghaiTime(2024, 11, 1);
    for (auto _ : state) {
        // The period and count passed at the end match the data: the last quarter built is the
        // fourth of 2024, and there are eight. They need to change together with eightQuarters.
        const auto report =
            FinancialHealthAnalyzer::run("600519.SH", "贵州茅台", generatedAt, quarters.income, quarters.balance,
                                         quarters.cashFlow, quarters.indicators, "2024-4", 8);
        benchmark::DoNotOptimize(report.promptText());
    }
}
BENCHMARK(financialHealth)->Name("FinancialHealth/run+text/8")->Unit(benchmark::kMicrosecond);

void indicatorDisplay(benchmark::State& state)
{
    // Four kinds of value: padded with spaces, plain, negative with more decimals, and a dash text
    // that is not a number.
    const std::array<FinancialIndicator, 4> indicators = {
        FinancialIndicator{"sale_gross_margin", " 35.2 "},
        FinancialIndicator{"current_ratio", "1.5"},
        FinancialIndicator{"net_profit_yoy_growth_ratio", "-12.3456"},
        FinancialIndicator{"cash_meet_invest_ratio", "--"},
    };
    // Kept across iterations so that the four values take turns; the reported time is thus an
    // average over them, not the cost of one kind.
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FinancialIndicatorCatalog::display(indicators[i++ % indicators.size()]));
}
BENCHMARK(indicatorDisplay)->Name("FinancialIndicatorCatalog/display");

} // namespace
} // namespace vantrel
