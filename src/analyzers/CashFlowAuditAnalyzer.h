#pragma once

#include "analyzers/CashFlowAuditReport.h"
#include "data/FinancialStatements.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Audits the cash-flow quality of a watch pool from each company's annual statements. Pure; never
// fails.
struct CashFlowAuditAnalyzer {
    using Instant = std::chrono::system_clock::time_point;

    // One company's fetched annual statements (each list ascending by period end, as delivered).
    struct Input {
        std::string thscode{};
        std::string name{}; // the code itself when no name was found
        std::vector<IncomeStatement> income{};
        std::vector<BalanceSheet> balance{};
        std::vector<CashFlowStatement> cashFlow{};
        std::optional<std::string> error{}; // why fetching failed; the lists are then empty
    };

    struct AuditedField {
        std::string_view field; // the statement record's key
        std::string_view statement; // "income", "balance" or "cashflow"
    };

    // The audited statement fields, in the order of the completeness rows.
    static constexpr std::array<AuditedField, 8> usedFields{{
        {"net_profit", "income"},
        {"operating_income", "income"},
        {"act_cash_flow_net", "cashflow"},
        {"pay_fixed_assets_etc_cash", "cashflow"},
        {"assets_total", "balance"},
        {"accounts_receivable", "balance"},
        {"cash", "balance"},
        {"total_debt", "balance"},
    }};

    struct FieldValue {
        std::string_view field;
        std::optional<double> value; // absent when the statement or the field is missing
    };
    // One value for each of usedFields, in that order.
    using FieldValues = std::array<FieldValue, usedFields.size()>;

    // Every company in input order with its newest five periods disclosed by `asOf` (none for a
    // failed company), and the completeness of the audited fields over all those periods.
    static CashFlowAuditReport run(Instant generatedAt, Instant asOf, const std::vector<Input>& inputs);

    // The statements lined up by period end, ascending, without the periods disclosed after `asOf`
    // (a period without any disclosure time stays), the newest `keep` of them.
    static std::vector<CashFlowAuditReport::Period> alignPeriods(const std::vector<IncomeStatement>& income,
                                                                 const std::vector<BalanceSheet>& balance,
                                                                 const std::vector<CashFlowStatement>& cashFlow,
                                                                 Instant asOf, std::size_t keep);

    // The period's value of every audited field, taken from the statement the field belongs to.
    static FieldValues fieldValues(const CashFlowAuditReport::Period& period);
};

} // namespace vantrel
