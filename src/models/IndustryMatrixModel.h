#pragma once

#include "models/ResearchModuleModel.h"
#include "research/IndustryConstituentAnalyzer.h"
#include "research/IndustryStrengthReport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

// The industry strength matrix: every industry index ranked by its strength against the CSI 300,
// from the daily series of the research cache (shared with the market trend module). A refresh
// brings the six major index series and all industry series up to date, writes them back and
// rebuilds the report. Selecting an industry loads its constituent evidence, a secondary load with
// a busy flag and an error text of its own. Lives on the main thread; every published field below
// notifies the observers on each assignment.
class IndustryMatrixModel : public ResearchModuleModel {
public:
    // Touches neither disk nor network.
    IndustryMatrixModel(Services services, std::shared_ptr<MarketResearchStore> store);
    ~IndustryMatrixModel() override;

    const std::optional<IndustryStrengthReport>& report() const { return report_; }

    // Rebuilds the report from the cached industry and index series: reads and ranks them on a worker
    // (isReadingCache() meanwhile) and publishes the report on the main thread, unless a newer cache
    // load or a refresh's result came first. Changes nothing without industry series. The report may
    // become none when no industry has two usable closes.
    void loadFromCache();
    // As loadFromCache, but the report becomes none when the cache holds no industry series: what
    // the screen shows after the cache was cleared, or failed to be, is what is on disk.
    void reloadFromCache();

    // Refreshes the index and industry series through the module's main load. Progress lines:
    // "指数 K 线…", "行业清单…", "行业 K 线 12/90", and at the end, when some industries kept their
    // cached bars, "行业:3 个本次未更新(限流),沿用缓存", which stays after the refresh.
    void refresh(bool fullRebuild);

    // The industry whose evidence is shown or loading, its evidence, the load's busy flag and error.
    const std::optional<std::string>& selectedCode() const { return selectedCode_; }
    const std::optional<IndustryConstituentEvidence>& evidence() const { return evidence_; }
    bool isLoadingEvidence() const { return isLoadingEvidence_; }
    const std::optional<std::string>& evidenceError() const { return evidenceError_; }

    // Selects an industry (none deselects), cancels the evidence load still running and loads the
    // evidence of a code that is a row of the report. The evidence stays until the next selection.
    void select(std::optional<std::string> code);

private:
    struct RefreshOutcome;
    struct Constituents;

    void readReport(bool evenWithoutSeries);
    void publishRefresh(RefreshOutcome outcome);
    void publishEvidence(const std::string& code, const std::string& name, Constituents constituents);
    void endEvidence(std::uint64_t selection, const std::exception_ptr& error);

    std::optional<IndustryStrengthReport> report_;
    std::optional<std::string> selectedCode_;
    std::optional<IndustryConstituentEvidence> evidence_;
    bool isLoadingEvidence_ = false;
    std::optional<std::string> evidenceError_;
    std::shared_ptr<LoadTask> evidenceTask_;
    std::uint64_t selections_ = 0; // evidence loads started
};

} // namespace vantrel
