#pragma once

#include "data/FinancialIndicators.h"
#include "data/FinancialStatements.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The financial health check of one company from its recent quarterly statements. Income and
// cash-flow amounts are year-to-date totals; ratios are plain fractions (0.12 is 12 %). An absent
// value means the statement or field was missing; nothing is ever replaced by zero.
struct FinancialHealthReport {
    using Instant = std::chrono::system_clock::time_point;

    struct Period {
        std::int64_t periodEndMs = 0;
        std::string label{};
        std::optional<std::int64_t> fiscalYear{};
        std::optional<int> quarter{}; // 1 … 4
        std::optional<std::int64_t> reportDateMs{}; // latest disclosure among its statements
        std::optional<IncomeStatement> income{};
        std::optional<BalanceSheet> balance{};
        std::optional<CashFlowStatement> cashFlow{};
        std::optional<double> revenue{};
        std::optional<double> netProfit{};
        std::optional<double> parentNetProfit{};
        std::optional<double> operatingProfit{};
        std::optional<double> ocf{}; // net operating cash flow
        std::optional<double> capex{}; // cash paid for fixed assets and the like
        std::optional<double> rdExpenses{};
        std::optional<double> eps{};
        // This quarter alone: the year-to-date total less the previous quarter's of the same year.
        std::optional<double> revenueQ{};
        std::optional<double> netProfitQ{};
        std::optional<double> ocfQ{};
        // Against the same quarter a year before, over the year-ago magnitude.
        std::optional<double> revenueYoY{};
        std::optional<double> netProfitYoY{};
        std::optional<double> ocfYoY{};

        std::int64_t id() const { return periodEndMs; }
        bool operator==(const Period&) const = default;
    };

    std::string thscode{};
    std::string name{};
    std::string currency{};
    Instant generatedAt{};
    std::vector<Period> periods{}; // oldest first
    std::optional<FinancialIndicatorsData> indicators{};
    std::optional<std::string> indicatorReport{}; // the report period the indicators are of, as "2024-3"

    // The period one fiscal year before the newest, of the same quarter, when it was kept.
    std::optional<Period> yearAgo() const;
    // The first kept period of the same fiscal year and the quarter before; none for a period
    // without fiscal year or quarter.
    const Period* previousQuarterOf(const Period& period) const;
    // The first kept period of the fiscal year before and the same quarter; none for a period
    // without fiscal year or quarter.
    const Period* yearAgoOf(const Period& period) const;
    // Periods that have all three statements.
    int completePeriods() const;
    // The plain-text report the user copies.
    std::string promptText() const;

    bool operator==(const FinancialHealthReport&) const = default;
};

} // namespace vantrel
