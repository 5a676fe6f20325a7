#pragma once

// A company's income statements, balance sheets and cash-flow statements. In a quarterly answer
// income and cash-flow amounts are cumulative from the start of the fiscal year; balance-sheet
// amounts are values at the period end. Amounts are yuan as delivered.

#include "data/JsonDecoderFwd.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

// The fields every statement begins with, and the labels derived from them. The three statements
// of one period are matched by period_end_ms, which is also their identity.
struct FinancialStatement {
    std::string thscode{};
    std::optional<std::string> ticker{};
    std::optional<std::string> period{};
    std::optional<std::int64_t> fiscal_year{};
    std::optional<std::string> fiscal_period{}; // Q1 … Q4 or FY, in any letter case
    std::optional<std::int64_t> report_date_ms{}; // when the statement was disclosed
    std::int64_t period_end_ms = 0;
    std::optional<std::string> currency{};

    std::int64_t id() const { return period_end_ms; }

    // "2024 Q3" (fiscal_period as delivered) when year and period are both present, otherwise the
    // Shanghai day of period_end_ms as "yyyy-MM-dd" ("—" for a time no day holds, which decoding
    // never lets through).
    std::string periodLabel() const;
    // 1 … 4 for Q1 … Q4, 4 for FY; none for any other period.
    std::optional<int> quarterIndex() const;
    // The "report" of the financial-indicators request, as "2024-3"; none without a known quarter.
    std::optional<std::string> indicatorReport() const;
    std::chrono::sys_time<std::chrono::milliseconds> periodEnd() const
    {
        return std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(period_end_ms));
    }

protected:
    static FinancialStatement commonFromJson(const json::JsonNode& node);

private:
    // Only a statement compares its own kind: an income statement never equals a balance sheet
    // through their common part.
    friend struct IncomeStatement;
    friend struct BalanceSheet;
    friend struct CashFlowStatement;
    bool operator==(const FinancialStatement&) const = default;
};

struct IncomeStatement : FinancialStatement {
    std::optional<double> operating_income{};
    std::optional<double> operating_costs{};
    std::optional<double> operating_expenses{};
    std::optional<double> sales_fee{};
    std::optional<double> manage_fee{};
    std::optional<double> research_and_development_expenses{};
    std::optional<double> operating_profit{};
    std::optional<double> interest_expenses{};
    std::optional<double> profit_total{};
    std::optional<double> income_tax_expense{};
    std::optional<double> net_profit{};
    std::optional<double> parent_holder_net_profit{};
    std::optional<double> basic_eps{};

    static IncomeStatement fromJson(const json::JsonNode& node);
    bool operator==(const IncomeStatement&) const = default;
};

struct BalanceSheet : FinancialStatement {
    std::optional<double> assets_total{};
    std::optional<double> total_current_assets{};
    std::optional<double> non_current_nets_total{};
    std::optional<double> cash{};
    std::optional<double> accounts_receivable{};
    std::optional<double> total_debt{};
    std::optional<double> holder_equity_total{};

    static BalanceSheet fromJson(const json::JsonNode& node);
    bool operator==(const BalanceSheet&) const = default;
};

struct CashFlowStatement : FinancialStatement {
    std::optional<double> act_cash_flow_net{};
    std::optional<double> invest_cash_flow_net{};
    std::optional<double> financing_cash_flow_net{};
    std::optional<double> pay_fixed_assets_etc_cash{};
    std::optional<double> pay_dividends_profits_interest_cash{};
    std::optional<double> cash_equivalents_net_addition{};

    static CashFlowStatement fromJson(const json::JsonNode& node);
    bool operator==(const CashFlowStatement&) const = default;
};

} // namespace vantrel
