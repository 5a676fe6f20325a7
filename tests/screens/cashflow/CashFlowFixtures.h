/*
 * Builds cash-flow audit data for tests without running an analysis. PeriodAmounts holds a full
 * set of plausible amounts, so a test overrides only what its case is about. auditedPeriod turns
 * them into up to three statements under one period key and derives the metrics from these. The
 * company helpers then wrap such periods, or an error in their place, into the report's own types.
 */
#pragma once

// Audited companies written the way a reader thinks of them: annual periods with the few amounts
// that matter to the case.

#include "analyzers/CashFlowAuditAnalyzer.h"
#include "analyzers/CashFlowAuditReport.h"
#include "analyzers/FinancialStatementFixtures.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

// An amount set to nullopt leaves a statement that lacks one field, while a with-flag set to false
// leaves out the whole statement. The two cases are separate inputs to the metrics.
struct PeriodAmounts {
    std::optional<double> revenue = 1000;
    std::optional<double> netProfit = 100;
    std::optional<double> operatingCashFlow = 80;
    std::optional<double> capex = 30;
    std::optional<double> assets = 2000;
    std::optional<double> receivables = 50;
    std::optional<double> cash = 300;
    std::optional<double> debt = 800;
    bool withIncome = true;
    bool withBalance = true;
    bool withCashFlow = true;
};

// The annual period of the fiscal year, labelled "<year> FY", its metrics computed from the amounts.
inline CashFlowAuditReport::Period auditedPeriod(int year, const PeriodAmounts& amounts = {})
{
    // One key supplies the dates of the period and of its statements, so they cannot disagree.
    const PeriodKey key = annual(year);
    CashFlowAuditReport::Period period;
    period.periodEndMs = key.periodEndMs;
    period.label = std::to_string(year) + " FY";
    period.reportDateMs = key.reportDateMs;
    if (amounts.withIncome)
        period.income = income(key, {.operating_income = amounts.revenue, .net_profit = amounts.netProfit});
    if (amounts.withBalance)
        period.balance = balance(key,
                                 {.assets_total = amounts.assets,
                                  .cash = amounts.cash,
                                  .accounts_receivable = amounts.receivables,
                                  .total_debt = amounts.debt});
    if (amounts.withCashFlow)
        period.cashFlow =
            cashFlow(key, {.act_cash_flow_net = amounts.operatingCashFlow, .pay_fixed_assets_etc_cash = amounts.capex});
    // The metrics read the statements just assigned, so this step has to come last. A test that
    // edits a statement afterwards must compute them again.
    period.metrics = CashFlowMetrics::compute(period.income, period.balance, period.cashFlow);
    return period;
}

inline CashFlowAuditReport::Company auditedCompany(std::string code, std::string name,
                                                   std::vector<CashFlowAuditReport::Period> periods)
{
    return {.thscode = std::move(code), .name = std::move(name), .periods = std::move(periods)};
}

inline CashFlowAuditReport::Company failedCompany(std::string code, std::string name, std::string error)
{
    // The periods stay empty: a failed company carries its code, its name and the error alone.
    return {.thscode = std::move(code), .name = std::move(name), .error = std::move(error)};
}

// Eight field entries, each with `present` of `expected`.
inline std::vector<CashFlowAuditReport::FieldCompleteness> uniformFields(int present, int expected)
{
    // Field and statement names come from the analyzer's own table, so the entries keep its order
    // and follow its changes.
    std::vector<CashFlowAuditReport::FieldCompleteness> fields;
    for (const auto& used : CashFlowAuditAnalyzer::usedFields)
        fields.push_back({std::string(used.field), std::string(used.statement), present, expected});
    return fields;
}

} // namespace vantrel::testing
