#pragma once

#include "analyzers/FinancialHealthReport.h"
#include "data/ReferenceRecords.h"
#include "models/ModuleModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The series the financial health chart can show.
enum class FinancialSeriesKind { revenue, profit, cashFlow };

inline constexpr std::array<FinancialSeriesKind, 3> allFinancialSeriesKinds{
    FinancialSeriesKind::revenue, FinancialSeriesKind::profit, FinancialSeriesKind::cashFlow};

constexpr std::string_view rawValue(FinancialSeriesKind kind)
{
    switch (kind) {
    case FinancialSeriesKind::revenue:
        return "revenue";
    case FinancialSeriesKind::profit:
        return "profit";
    case FinancialSeriesKind::cashFlow:
        return "cashFlow";
    }
    return {};
}

// The identity a picker tags a kind with: its raw value.
constexpr std::string_view id(FinancialSeriesKind kind)
{
    return rawValue(kind);
}

// The kind whose raw value is exactly `raw` (case-sensitive); none for any other text.
constexpr std::optional<FinancialSeriesKind> financialSeriesKindFromRawValue(std::string_view raw)
{
    for (const auto kind : allFinancialSeriesKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

// The single-stock financial health check: turns the search text into one A-share stock (or into
// candidates to pick from), fetches its last eight quarters of the three statements and the
// financial indicators of the latest report period, and publishes the health report. Also holds the
// chart state the screen binds to. Lives on the main thread; every published field below notifies
// the observers on each assignment.
class FinancialHealthModel : public ModuleModel {
public:
    // Requests nothing.
    explicit FinancialHealthModel(Services services);
    ~FinancialHealthModel() override;

    const std::string& query() const { return query_; }
    void setQuery(std::string query);

    const std::vector<TickerSearchItem>& candidates() const { return candidates_; }
    const std::optional<FinancialHealthReport>& report() const { return report_; }

    FinancialSeriesKind seriesKind() const { return seriesKind_; }
    void setSeriesKind(FinancialSeriesKind kind);
    bool showSingleQuarter() const { return showSingleQuarter_; }
    void setShowSingleQuarter(bool show);
    // The period end (ms) of the period under the pointer in the series chart.
    const std::optional<std::int64_t>& hoveredPeriodID() const { return hoveredPeriodID_; }
    void setHoveredPeriodID(std::optional<std::int64_t> periodEndMs);

    // Searches the trimmed query: loads the stock whose code it names, the only A-share match, or
    // the match whose name it is exactly; otherwise publishes the A-share matches as candidates.
    // No A-share match fails with API error 3001. Does nothing for a blank query.
    void search();

    // Clears the candidates, puts the chosen code in the query and loads it.
    void choose(const TickerSearchItem& item);
    // Clears the candidates; nothing loads.
    void dismissCandidates();

private:
    struct Outcome;

    void publish(Outcome outcome);

    std::string query_ = "同花顺";
    std::vector<TickerSearchItem> candidates_;
    std::optional<FinancialHealthReport> report_;
    FinancialSeriesKind seriesKind_ = FinancialSeriesKind::revenue;
    bool showSingleQuarter_ = false;
    std::optional<std::int64_t> hoveredPeriodID_;
};

} // namespace vantrel
