#pragma once

// Statements written the way a reader thinks of them: a fiscal period with the few amounts that
// matter to the case, the record's other fields absent.

#include "data/FinancialStatements.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::testing {

using Instant = std::chrono::system_clock::time_point;

// Epoch milliseconds of 00:00 Shanghai time (UTC+8) on the day.
constexpr std::int64_t shanghaiDayMs(int year, unsigned month, unsigned day)
{
    using namespace std::chrono;
    const auto midnightUtc = sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return duration_cast<milliseconds>(midnightUtc.time_since_epoch()).count() - 8 * 3600 * 1000;
}

// The instant `hours` after 00:00 Shanghai time on the day.
inline Instant shanghaiTime(int year, unsigned month, unsigned day, int hours = 0)
{
    return Instant(std::chrono::milliseconds(shanghaiDayMs(year, month, day)) + std::chrono::hours(hours));
}

struct PeriodKey {
    std::int64_t periodEndMs = 0;
    std::optional<std::int64_t> fiscalYear{};
    std::optional<std::string> fiscalPeriod{};
    std::optional<std::int64_t> reportDateMs{};
    std::optional<std::string> currency{};
};

// The annual period of a fiscal year: it ends on 31 December ("FY") and is disclosed on 30 April of
// the next year.
inline PeriodKey annual(int fiscalYear)
{
    return {.periodEndMs = shanghaiDayMs(fiscalYear, 12, 31),
            .fiscalYear = fiscalYear,
            .fiscalPeriod = "FY",
            .reportDateMs = shanghaiDayMs(fiscalYear + 1, 4, 30)};
}

// Quarter 1 to 4 of a fiscal year ("Q1" … "Q4"), ending on the last day of its third month.
inline PeriodKey quarterOf(int fiscalYear, int quarter)
{
    constexpr unsigned lastDay[] = {31, 30, 30, 31};
    const auto month = static_cast<unsigned>(quarter * 3);
    return {.periodEndMs = shanghaiDayMs(fiscalYear, month, lastDay[quarter - 1]),
            .fiscalYear = fiscalYear,
            .fiscalPeriod = "Q" + std::to_string(quarter)};
}

struct IncomeAmounts {
    std::optional<double> operating_income{};
    std::optional<double> operating_costs{};
    std::optional<double> research_and_development_expenses{};
    std::optional<double> operating_profit{};
    std::optional<double> net_profit{};
    std::optional<double> parent_holder_net_profit{};
    std::optional<double> basic_eps{};
};

struct BalanceAmounts {
    std::optional<double> assets_total{};
    std::optional<double> cash{};
    std::optional<double> accounts_receivable{};
    std::optional<double> total_debt{};
    std::optional<double> holder_equity_total{};
};

struct CashFlowAmounts {
    std::optional<double> act_cash_flow_net{};
    std::optional<double> pay_fixed_assets_etc_cash{};
};

template <class Statement>
Statement statementOf(const PeriodKey& key)
{
    Statement statement;
    statement.thscode = "600519.SH";
    statement.fiscal_year = key.fiscalYear;
    statement.fiscal_period = key.fiscalPeriod;
    statement.report_date_ms = key.reportDateMs;
    statement.period_end_ms = key.periodEndMs;
    statement.currency = key.currency;
    return statement;
}

inline IncomeStatement income(const PeriodKey& key, const IncomeAmounts& amounts = {})
{
    auto statement = statementOf<IncomeStatement>(key);
    statement.operating_income = amounts.operating_income;
    statement.operating_costs = amounts.operating_costs;
    statement.research_and_development_expenses = amounts.research_and_development_expenses;
    statement.operating_profit = amounts.operating_profit;
    statement.net_profit = amounts.net_profit;
    statement.parent_holder_net_profit = amounts.parent_holder_net_profit;
    statement.basic_eps = amounts.basic_eps;
    return statement;
}

inline BalanceSheet balance(const PeriodKey& key, const BalanceAmounts& amounts = {})
{
    auto statement = statementOf<BalanceSheet>(key);
    statement.assets_total = amounts.assets_total;
    statement.cash = amounts.cash;
    statement.accounts_receivable = amounts.accounts_receivable;
    statement.total_debt = amounts.total_debt;
    statement.holder_equity_total = amounts.holder_equity_total;
    return statement;
}

inline CashFlowStatement cashFlow(const PeriodKey& key, const CashFlowAmounts& amounts = {})
{
    auto statement = statementOf<CashFlowStatement>(key);
    statement.act_cash_flow_net = amounts.act_cash_flow_net;
    statement.pay_fixed_assets_etc_cash = amounts.pay_fixed_assets_etc_cash;
    return statement;
}

} // namespace vantrel::testing
