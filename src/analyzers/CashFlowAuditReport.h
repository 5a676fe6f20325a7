#pragma once

#include "data/FinancialStatements.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The orders of the screening table, in the order of its picker; the raw value is the case name.
enum class CashFlowAuditSortKey {
    cashConversion,
    fcfMargin,
    accrualRatio,
    receivablePressure,
    netCashRatio,
    averageCashConversion,
};

inline constexpr std::array<CashFlowAuditSortKey, 6> allCashFlowAuditSortKeys{
    CashFlowAuditSortKey::cashConversion, CashFlowAuditSortKey::fcfMargin,
    CashFlowAuditSortKey::accrualRatio,   CashFlowAuditSortKey::receivablePressure,
    CashFlowAuditSortKey::netCashRatio,   CashFlowAuditSortKey::averageCashConversion,
};

constexpr std::string_view rawValue(CashFlowAuditSortKey key)
{
    switch (key) {
    case CashFlowAuditSortKey::cashConversion:
        return "cashConversion";
    case CashFlowAuditSortKey::fcfMargin:
        return "fcfMargin";
    case CashFlowAuditSortKey::accrualRatio:
        return "accrualRatio";
    case CashFlowAuditSortKey::receivablePressure:
        return "receivablePressure";
    case CashFlowAuditSortKey::netCashRatio:
        return "netCashRatio";
    case CashFlowAuditSortKey::averageCashConversion:
        return "averageCashConversion";
    }
    return {};
}

// The identity a picker tags a key with: its raw value.
constexpr std::string_view id(CashFlowAuditSortKey key)
{
    return rawValue(key);
}

// The key whose raw value is exactly `raw`; none for any other text.
constexpr std::optional<CashFlowAuditSortKey> cashFlowAuditSortKeyFromRawValue(std::string_view raw)
{
    for (const auto key : allCashFlowAuditSortKeys)
        if (rawValue(key) == raw)
            return key;
    return std::nullopt;
}

// Whether lower values rank first: true for the accrual ratio and the receivable pressure.
constexpr bool ascending(CashFlowAuditSortKey key)
{
    return key == CashFlowAuditSortKey::accrualRatio || key == CashFlowAuditSortKey::receivablePressure;
}

// The five cash-flow quality ratios of one annual period, as plain fractions (0.25 is 25 %). A ratio
// is absent when a statement or field it reads is missing or its denominator is zero; denominators
// keep their sign, so a loss year with positive operating cash flow has a negative cash conversion.
struct CashFlowMetrics {
    std::optional<double> cashConversion{}; // operating cash flow / net profit
    std::optional<double> fcfMargin{}; // (operating cash flow − fixed-asset spending) / revenue
    std::optional<double> accrualRatio{}; // (net profit − operating cash flow) / total assets
    std::optional<double> receivablePressure{}; // accounts receivable / revenue
    std::optional<double> netCashRatio{}; // (cash − total liabilities) / total assets

    static CashFlowMetrics compute(const std::optional<IncomeStatement>& income,
                                   const std::optional<BalanceSheet>& balance,
                                   const std::optional<CashFlowStatement>& cashFlow);

    bool operator==(const CashFlowMetrics&) const = default;
};

// The cash-flow quality audit of a watch pool: up to five annual periods per company, disclosed by
// the as-of instant, with their ratios, and how completely the audited fields are filled.
struct CashFlowAuditReport {
    using Instant = std::chrono::system_clock::time_point;

    // One annual period, its three statements lined up by period end.
    struct Period {
        std::int64_t periodEndMs = 0;
        std::string label{};
        std::optional<std::int64_t> reportDateMs{}; // latest disclosure among its statements
        std::optional<IncomeStatement> income{};
        std::optional<BalanceSheet> balance{};
        std::optional<CashFlowStatement> cashFlow{};
        CashFlowMetrics metrics{};

        std::int64_t id() const { return periodEndMs; }
        bool operator==(const Period&) const = default;
    };

    struct Company {
        std::string thscode{};
        std::string name{};
        std::vector<Period> periods{}; // ascending by period end; the last is the latest
        std::optional<std::string> error{}; // why its statements could not be fetched; then no periods

        const std::string& id() const { return thscode; }
        // The mean of the periods' cash conversions that are present; none when no period has one.
        std::optional<double> averageCashConversion() const;
        // Periods whose operating cash flow is at least their net profit.
        int yearsCashCovered() const;
        // Periods that carry both operating cash flow and net profit.
        int yearsComparable() const;
        // (period, audited field) pairs without a value.
        int missingFields() const;

        bool operator==(const Company&) const = default;
    };

    // How many periods of all companies carry one audited field.
    struct FieldCompleteness {
        std::string field{}; // the statement record's key, as "net_profit"
        std::string statement{}; // "income", "balance" or "cashflow"
        int present = 0;
        int expected = 0;

        const std::string& id() const { return field; }
        bool operator==(const FieldCompleteness&) const = default;
    };

    Instant generatedAt{};
    Instant asOf{}; // periods disclosed after it are left out
    std::vector<Company> companies{}; // in pool order
    std::vector<FieldCompleteness> fields{}; // in the order of CashFlowAuditAnalyzer::usedFields

    // The lists of companies below point into `companies`; they are not offered on a temporary report.

    // Companies without error that have at least one period, in pool order.
    std::vector<const Company*> loaded() const&;
    std::vector<const Company*> loaded() const&& = delete;
    // Companies whose statements could not be fetched, in pool order.
    std::vector<const Company*> failed() const&;
    std::vector<const Company*> failed() const&& = delete;
    // The distinct labels of the loaded companies' latest periods, ascending.
    std::vector<std::string> latestPeriodLabels() const;
    int totalPeriods() const;
    // Present over expected values of all audited fields; 0 when nothing was expected.
    double overallCompleteness() const;
    // The screening order: the loaded companies with a value by the key (best first; equal values
    // keep pool order), then those without, by name; then the failed companies in pool order.
    std::vector<const Company*> sorted(CashFlowAuditSortKey key) const&;
    std::vector<const Company*> sorted(CashFlowAuditSortKey key) const&& = delete;
    // The plain-text report the user copies.
    std::string promptText() const;

    bool operator==(const CashFlowAuditReport&) const = default;
};

// The company's value under the key: a ratio of its latest period, or its average cash conversion.
std::optional<double> value(CashFlowAuditSortKey key, const CashFlowAuditReport::Company& company);

} // namespace vantrel
