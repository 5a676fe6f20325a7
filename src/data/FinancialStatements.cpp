#include "data/FinancialStatements.h"

#include "data/ShanghaiDate.h"

namespace vantrel {
namespace {

// Only ASCII letters matter: no other character upper-cases to any of Q1 … Q4 or FY.
std::string asciiUpper(std::string text)
{
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// A statement's times are days shown on screen: one no day holds makes the answer undecodable.
std::optional<std::int64_t> dayTime(const json::JsonNode& node, std::string_view key, std::optional<std::int64_t> epochMs)
{
    if (epochMs && !ShanghaiDate::holdsMs(*epochMs))
        throw node.memberError(key, "时间 " + std::to_string(*epochMs) + " 超出日期范围");
    return epochMs;
}

template <class Statement>
Statement withCommonFields(FinancialStatement common)
{
    Statement statement;
    static_cast<FinancialStatement&>(statement) = std::move(common);
    return statement;
}

} // namespace

std::string FinancialStatement::periodLabel() const
{
    if (fiscal_year && fiscal_period)
        return std::to_string(*fiscal_year) + " " + *fiscal_period;
    return ShanghaiDate::dayOfMs(period_end_ms).value_or("—");
}

std::optional<int> FinancialStatement::quarterIndex() const
{
    if (!fiscal_period)
        return std::nullopt;
    const auto upper = asciiUpper(*fiscal_period);
    if (upper == "Q1")
        return 1;
    if (upper == "Q2")
        return 2;
    if (upper == "Q3")
        return 3;
    if (upper == "Q4" || upper == "FY")
        return 4;
    return std::nullopt;
}

std::optional<std::string> FinancialStatement::indicatorReport() const
{
    const auto quarter = quarterIndex();
    if (!fiscal_year || !quarter)
        return std::nullopt;
    return std::to_string(*fiscal_year) + "-" + std::to_string(*quarter);
}

FinancialStatement FinancialStatement::commonFromJson(const json::JsonNode& node)
{
    FinancialStatement common;
    common.thscode = node.required<std::string>("thscode");
    common.ticker = node.optional<std::string>("ticker");
    common.period = node.optional<std::string>("period");
    common.fiscal_year = node.optional<std::int64_t>("fiscal_year");
    common.fiscal_period = node.optional<std::string>("fiscal_period");
    common.report_date_ms = dayTime(node, "report_date_ms", node.optional<std::int64_t>("report_date_ms"));
    common.period_end_ms = *dayTime(node, "period_end_ms", node.required<std::int64_t>("period_end_ms"));
    common.currency = node.optional<std::string>("currency");
    return common;
}

IncomeStatement IncomeStatement::fromJson(const json::JsonNode& node)
{
    auto statement = withCommonFields<IncomeStatement>(commonFromJson(node));
    statement.operating_income = node.optional<double>("operating_income");
    statement.operating_costs = node.optional<double>("operating_costs");
    statement.operating_expenses = node.optional<double>("operating_expenses");
    statement.sales_fee = node.optional<double>("sales_fee");
    statement.manage_fee = node.optional<double>("manage_fee");
    statement.research_and_development_expenses = node.optional<double>("research_and_development_expenses");
    statement.operating_profit = node.optional<double>("operating_profit");
    statement.interest_expenses = node.optional<double>("interest_expenses");
    statement.profit_total = node.optional<double>("profit_total");
    statement.income_tax_expense = node.optional<double>("income_tax_expense");
    statement.net_profit = node.optional<double>("net_profit");
    statement.parent_holder_net_profit = node.optional<double>("parent_holder_net_profit");
    statement.basic_eps = node.optional<double>("basic_eps");
    return statement;
}

BalanceSheet BalanceSheet::fromJson(const json::JsonNode& node)
{
    auto statement = withCommonFields<BalanceSheet>(commonFromJson(node));
    statement.assets_total = node.optional<double>("assets_total");
    statement.total_current_assets = node.optional<double>("total_current_assets");
    statement.non_current_nets_total = node.optional<double>("non_current_nets_total");
    statement.cash = node.optional<double>("cash");
    statement.accounts_receivable = node.optional<double>("accounts_receivable");
    statement.total_debt = node.optional<double>("total_debt");
    statement.holder_equity_total = node.optional<double>("holder_equity_total");
    return statement;
}

CashFlowStatement CashFlowStatement::fromJson(const json::JsonNode& node)
{
    auto statement = withCommonFields<CashFlowStatement>(commonFromJson(node));
    statement.act_cash_flow_net = node.optional<double>("act_cash_flow_net");
    statement.invest_cash_flow_net = node.optional<double>("invest_cash_flow_net");
    statement.financing_cash_flow_net = node.optional<double>("financing_cash_flow_net");
    statement.pay_fixed_assets_etc_cash = node.optional<double>("pay_fixed_assets_etc_cash");
    statement.pay_dividends_profits_interest_cash = node.optional<double>("pay_dividends_profits_interest_cash");
    statement.cash_equivalents_net_addition = node.optional<double>("cash_equivalents_net_addition");
    return statement;
}

} // namespace vantrel
