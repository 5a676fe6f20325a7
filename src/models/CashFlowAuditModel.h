#pragma once

#include "analyzers/CashFlowAuditAnalyzer.h"
#include "analyzers/CashFlowAuditReport.h"
#include "models/ModuleModel.h"
#include "models/WallClock.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The cash-flow quality audit of a watch pool. Each company's name and last five annual statements
// are fetched once, three companies at a time, and kept by code; the report is the audit of the
// cached companies of the pool as of a disclosure cut-off, redone after each load and whenever the
// cut-off moves. Lives on the main thread; every published field below notifies the observers on
// each assignment.
class CashFlowAuditModel : public ModuleModel {
public:
    using Instant = std::chrono::system_clock::time_point;

    // At most this many pool codes are audited.
    static constexpr std::size_t poolLimit = 20;

    // `clock` tells the present moment, which bounds the cut-off.
    explicit CashFlowAuditModel(Services services, WallClock clock = systemWallClock());
    ~CashFlowAuditModel() override;

    // The watch pool, as the application model sets it (already cleaned).
    const std::vector<std::string>& pool() const { return pool_; }
    void setPool(std::vector<std::string> pool);

    // The disclosure cut-off of the audit: the last millisecond of the Shanghai day picked (at first,
    // of the day the model was made). An audit counts the periods disclosed up to it, or up to the
    // present moment while it still lies ahead, so a reload later in the day sees that day's
    // disclosures. The screen calls reanalyze() after changing it.
    Instant asOf() const { return asOf_; }
    void setAsOf(Instant asOf);

    // The cut-off of the Shanghai day that holds `instant`: its last millisecond.
    static Instant endOfDay(Instant instant);

    const std::optional<CashFlowAuditReport>& report() const { return report_; }

    // The company the bridge and evidence cards show, as the screen selects it.
    const std::optional<std::string>& selectedCode() const { return selectedCode_; }
    void setSelectedCode(std::optional<std::string> code);

    // The screening table's order; the model itself does not read it.
    CashFlowAuditSortKey sortKey() const { return sortKey_; }
    void setSortKey(CashFlowAuditSortKey key);

    // What load(force) would do now with the audited pool (its first 20 codes): how many of them it
    // fetches, and how many it takes as they are held (failed ones included).
    struct LoadScope {
        std::size_t fetched = 0;
        std::size_t held = 0;
        bool operator==(const LoadScope&) const = default;
    };
    LoadScope loadScope(bool force) const;

    // Fetches the pool's companies not fetched yet (all of them, failed ones included, when
    // forced) and audits the pool. Progress: "财务报表 3/5 只(每只 3 张表)". A company whose
    // statements cannot be fetched becomes a failed company of the report; the load itself fails
    // only by being cancelled.
    void load(bool force);

    // Audits the cached companies of `codes` (the pool when none) again, without the network;
    // changes nothing when none of them is cached.
    void reanalyze(const std::optional<std::vector<std::string>>& codes = std::nullopt);

    // The selected company (failed ones included), or the first loaded company of the pool when
    // nothing is selected; null without a report. Points into the report: valid until the next one.
    const CashFlowAuditReport::Company* selectedCompany() const;

private:
    std::vector<std::string> poolCodes() const;
    std::vector<std::string> codesToFetch(bool force) const;
    void publish(const std::vector<std::string>& codes, std::vector<CashFlowAuditAnalyzer::Input> fetched);

    WallClock clock_;
    std::vector<std::string> pool_;
    Instant asOf_;
    std::optional<CashFlowAuditReport> report_;
    std::optional<std::string> selectedCode_;
    CashFlowAuditSortKey sortKey_ = CashFlowAuditSortKey::cashConversion;
    std::map<std::string, CashFlowAuditAnalyzer::Input> cache_;
};

} // namespace vantrel
