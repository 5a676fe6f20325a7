#pragma once

#include "analyzers/FinancialHealthReport.h"
#include "data/FinancialIndicators.h"
#include "data/FinancialStatements.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Checks one company from its quarterly statements. Pure; never fails.
struct FinancialHealthAnalyzer {
    using Instant = std::chrono::system_clock::time_point;

    // The statements lined up by period end (the first of a list wins a shared period end), the newest
    // `keep` period ends of the three lists, each with its key values, single-quarter values and
    // year-on-year changes. The lists may come in any order and be of different lengths.
    static FinancialHealthReport run(std::string thscode, std::string name, Instant generatedAt,
                                     const std::vector<IncomeStatement>& income,
                                     const std::vector<BalanceSheet>& balance,
                                     const std::vector<CashFlowStatement>& cashFlow,
                                     std::optional<FinancialIndicatorsData> indicators,
                                     std::optional<std::string> indicatorReport, std::size_t keep);
};

} // namespace vantrel
