#pragma once

// What the cash-flow audit and the financial health check share: the three statement lists lined up
// by period end, ratios and differences of amounts that may be absent, and the text of such figures.

#include "data/FinancialStatements.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::FinancialFigures {

// One period end with the first statement of each list that carries it (at least one is present).
struct AlignedStatements {
    std::int64_t periodEndMs = 0;
    const IncomeStatement* income = nullptr;
    const BalanceSheet* balance = nullptr;
    const CashFlowStatement* cashFlow = nullptr;
    // The latest disclosure time among the present statements; none when none carries one.
    std::optional<std::int64_t> reportDateMs{};

    // The statement that names the period: the income statement, else the cash-flow statement,
    // else the balance sheet.
    const FinancialStatement& labelStatement() const;
};

// Every period end of the three lists, ascending. Of several statements of one list with the same
// period end, the first in list order is taken. The pointers point into the lists.
std::vector<AlignedStatements> align(const std::vector<IncomeStatement>& income,
                                     const std::vector<BalanceSheet>& balance,
                                     const std::vector<CashFlowStatement>& cashFlow);

// Copies the statement, when there is one, straight into the empty slot.
template <class Statement>
void copyInto(std::optional<Statement>& slot, const Statement* statement)
{
    if (statement)
        slot.emplace(*statement);
}

// One amount of a statement that may be missing; none when the statement or the amount is.
template <class Statement>
std::optional<double> amount(const std::optional<Statement>& statement, std::optional<double> Statement::*field)
{
    return statement ? (*statement).*field : std::nullopt;
}

// numerator / denominator; none when either is absent or the denominator is zero (of either sign).
inline std::optional<double> ratio(std::optional<double> numerator, std::optional<double> denominator)
{
    if (!numerator || !denominator || *denominator == 0)
        return std::nullopt;
    return *numerator / *denominator;
}

// a − b; none when either is absent.
inline std::optional<double> difference(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

// Written in place of a figure that is absent or cannot be formed.
inline constexpr std::string_view absent = "—";

// NumberFormat::number of the value, or the dash.
std::string number(std::optional<double> value);
// A fraction as NumberFormat::number of it times 100 followed by "%", or the dash.
std::string percent(std::optional<double> fraction);
// MoneyFormat::yuan of the amount, or the dash.
std::string money(std::optional<double> amount);

} // namespace vantrel::FinancialFigures
