/*
 * Decodes income statements, balance sheets and cash flow statements, and derives period texts
 * from the fields they share. Each fromJson lets commonFromJson read those fields, moves them into
 * its own type with withCommonFields and then adds its own figures. quarterIndex interprets the
 * fiscal period, and indicatorReport builds on its result.
 */
#include "data/FinancialStatements.h"

#include "data/JsonDecoder.h"
#include "data/ShanghaiDate.h"
#include "data/ValueRange.h"

namespace vantrel {
namespace {

// Only ASCII letters matter: no other character upper-cases to any of Q1 … Q4 or FY.
std::string asciiUpper(std::string text)
{
    // A plain range test does not depend on the locale, and the bytes of multi-byte UTF-8
    // characters fall outside it and stay as they are.
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A statement's times are days shown on screen: one no day holds makes the answer undecodable.
std::optional<std::int64_t> dayTime(const json::JsonNode& node, std::string_view key,
                                    std::optional<std::int64_t> epochMs)
{
    // An absent time passes and stays absent; only a present one is tested, and the error is tied
    // to its key.
    if (epochMs && !ShanghaiDate::holdsMs(*epochMs))
        throw node.memberError(key, "时间 " + std::to_string(*epochMs) + " 超出日期范围");
    return epochMs;
}

// The cast selects the base part of the new statement, so only the shared fields are assigned
// here; the statement's own are left for its fromJson.
template <class Statement>
Statement withCommonFields(FinancialStatement common)
{
    Statement statement;
    static_cast<FinancialStatement&>(statement) = std::move(common);
    return statement;
}

} // namespace

// Year 2023 with period "Q3" gives "2023 Q3". The period is shown as delivered, so "q3" stays in
// lower case although quarterIndex accepts it.
std::string FinancialStatement::periodLabel() const
{
    if (fiscal_year && fiscal_period)
        return std::to_string(*fiscal_year) + " " + *fiscal_period;
    // Both parts are needed above; with a year alone the label falls back to the day the period
    // ended, or a dash when that gives no day.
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
    // A full year counts as the fourth quarter, so "FY" and "Q4" of one year lead to the same
    // indicatorReport.
    if (upper == "Q4" || upper == "FY")
        return 4;
    // Other periods, such as "H1", have no quarter, and indicatorReport then returns none.
    return std::nullopt;
}

std::optional<std::string> FinancialStatement::indicatorReport() const
{
    const auto quarter = quarterIndex();
    if (!fiscal_year || !quarter)
        return std::nullopt;
    // 2023 with "Q2" gives "2023-2", and with "fy" it gives "2023-4".
    return std::to_string(*fiscal_year) + "-" + std::to_string(*quarter);
}

FinancialStatement FinancialStatement::commonFromJson(const json::JsonNode& node)
{
    FinancialStatement common;
    // Only thscode and period_end_ms are read as required; the latter is what periodLabel falls
    // back on.
    common.thscode = node.required<std::string>("thscode");
    common.ticker = node.optional<std::string>("ticker");
    common.period = node.optional<std::string>("period");
    common.fiscal_year = IntegerRanges::year.read(node, "fiscal_year");
    common.fiscal_period = node.optional<std::string>("fiscal_period");
    common.report_date_ms = dayTime(node, "report_date_ms", node.optional<std::int64_t>("report_date_ms"));
    // The dereference is valid because dayTime returns the value it was given or throws, and
    // required supplies one.
    common.period_end_ms = *dayTime(node, "period_end_ms", node.required<std::int64_t>("period_end_ms"));
    common.currency = node.optional<std::string>("currency");
    return common;
}

IncomeStatement IncomeStatement::fromJson(const json::JsonNode& node)
{
    // The shared fields must come first, since this call creates the statement that the lines
    // below fill.
    auto statement = withCommonFields<IncomeStatement>(commonFromJson(node));
    // Each member is read under a key of the same name. A member added to the struct stays unset
    // until a line here reads it.
    statement.operating_income = ValueRanges::signedAmount.read(node, "operating_income");
    statement.operating_costs = ValueRanges::signedAmount.read(node, "operating_costs");
    statement.operating_expenses = ValueRanges::signedAmount.read(node, "operating_expenses");
    statement.sales_fee = ValueRanges::signedAmount.read(node, "sales_fee");
    statement.manage_fee = ValueRanges::signedAmount.read(node, "manage_fee");
    statement.research_and_development_expenses =
        ValueRanges::signedAmount.read(node, "research_and_development_expenses");
    statement.operating_profit = ValueRanges::signedAmount.read(node, "operating_profit");
    statement.interest_expenses = ValueRanges::signedAmount.read(node, "interest_expenses");
    statement.profit_total = ValueRanges::signedAmount.read(node, "profit_total");
    statement.income_tax_expense = ValueRanges::signedAmount.read(node, "income_tax_expense");
    statement.net_profit = ValueRanges::signedAmount.read(node, "net_profit");
    statement.parent_holder_net_profit = ValueRanges::signedAmount.read(node, "parent_holder_net_profit");
    // Bounded by priceDifference, unlike the amounts above, which use signedAmount.
    statement.basic_eps = ValueRanges::priceDifference.read(node, "basic_eps");
    return statement;
}

BalanceSheet BalanceSheet::fromJson(const json::JsonNode& node)
{
    auto statement = withCommonFields<BalanceSheet>(commonFromJson(node));
    // Totals and their parts are read one by one and no sum is checked, so code that adds the
    // parts cannot rely on reaching the total.
    statement.assets_total = ValueRanges::signedAmount.read(node, "assets_total");
    statement.total_current_assets = ValueRanges::signedAmount.read(node, "total_current_assets");
    statement.non_current_nets_total = ValueRanges::signedAmount.read(node, "non_current_nets_total");
    statement.cash = ValueRanges::signedAmount.read(node, "cash");
    statement.accounts_receivable = ValueRanges::signedAmount.read(node, "accounts_receivable");
    statement.total_debt = ValueRanges::signedAmount.read(node, "total_debt");
    statement.holder_equity_total = ValueRanges::signedAmount.read(node, "holder_equity_total");
    return statement;
}

CashFlowStatement CashFlowStatement::fromJson(const json::JsonNode& node)
{
    auto statement = withCommonFields<CashFlowStatement>(commonFromJson(node));
    statement.act_cash_flow_net = ValueRanges::signedAmount.read(node, "act_cash_flow_net");
    statement.invest_cash_flow_net = ValueRanges::signedAmount.read(node, "invest_cash_flow_net");
    statement.financing_cash_flow_net = ValueRanges::signedAmount.read(node, "financing_cash_flow_net");
    statement.pay_fixed_assets_etc_cash = ValueRanges::signedAmount.read(node, "pay_fixed_assets_etc_cash");
    statement.pay_dividends_profits_interest_cash =
        ValueRanges::signedAmount.read(node, "pay_dividends_profits_interest_cash");
    // Read from its own key, not computed from the three net flows above.
    statement.cash_equivalents_net_addition = ValueRanges::signedAmount.read(node, "cash_equivalents_net_addition");
    return statement;
}

} // namespace vantrel
