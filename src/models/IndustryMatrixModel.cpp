/*
 * Ranks industries against a benchmark found among the index series, either from the cached series
 * or from freshly updated ones, and publishes the result as report_. Both cache entry points go
 * through readReport, while refresh updates the indices, then the industries, saves both and ends
 * in publishRefresh. Selecting an industry starts a second, independent load of its constituents,
 * with its own busy flag and error. That load needs a report that already lists the code, and
 * selections_ tells its ending whether it is still the current one.
 */
#include "models/IndustryMatrixModel.h"

#include "data/AShareDataProvider.h"
#include "models/MainThreadStep.h"
#include "models/RequestGroup.h"
#include "models/SeriesRefresh.h"
#include "research/IndustryStrengthAnalyzer.h"
#include "research/MarketTrendAnalyzer.h"

#include <algorithm>

namespace vantrel {
namespace {

const std::string indicesTag(MarketResearchStore::indicesTag);
const std::string industryTag(MarketResearchStore::industryTag);

// The cached and the refreshed path both rank through here, so the benchmark is found the same way
// in each.
std::optional<IndustryStrengthReport> rankIndustries(std::chrono::system_clock::time_point now,
                                                     const std::vector<SectorSeries>& indices,
                                                     const std::vector<SectorSeries>& industries)
{
    return IndustryStrengthAnalyzer::run(now, IndustryStrengthAnalyzer::findBenchmark(indices), industries);
}

} // namespace

struct IndustryMatrixModel::RefreshOutcome {
    // Taken before the first request; it is the time of the ranking and becomes the last-updated
    // time, so that time marks the start of the refresh and not its end.
    Instant startedAt;
    std::optional<IndustryStrengthReport> report;
    int failedIndustries = 0;
};

struct IndustryMatrixModel::Constituents {
    std::vector<TickerSearchItem> members;
    std::vector<PriceSnapshotItem> snapshot;
    // None when the request failed or returned no item; the evidence is built without it.
    std::optional<PriceSnapshotItem> indexSnapshot;
};

IndustryMatrixModel::IndustryMatrixModel(Services services, std::shared_ptr<MarketResearchStore> store)
    : ResearchModuleModel(std::move(services), std::move(store))
{}

IndustryMatrixModel::~IndustryMatrixModel()
{
    // Null until a selected code has been found in a report.
    if (evidenceTask_)
        evidenceTask_->cancel();
}

// Keeps the current report when the cache holds no industry series.
void IndustryMatrixModel::loadFromCache()
{
    readReport(false);
}

// Clears the report when the cache holds no industry series.
void IndustryMatrixModel::reloadFromCache()
{
    readReport(true);
}

void IndustryMatrixModel::readReport(bool evenWithoutSeries)
{
    // None: the cache holds no industry series.
    using Ranked = std::optional<std::optional<IndustryStrengthReport>>;
    readCache(
        [](const MarketResearchStore& store) -> Ranked {
            const auto industries = store.loadSeries(industryTag);
            if (industries.empty())
                return std::nullopt;
            return rankIndustries(std::chrono::system_clock::now(), store.loadSeries(indicesTag), industries);
        },
        [this, evenWithoutSeries](Ranked ranked) {
            // A set outer value with an empty inner one means that industries were cached but the
            // analyzer gave no report; it replaces the old report in both modes. Only a missing
            // outer value depends on evenWithoutSeries.
            if (ranked)
                assign(report_, std::move(*ranked));
            else if (evenWithoutSeries)
                assign(report_, std::nullopt);
        });
}

void IndustryMatrixModel::refresh(bool fullRebuild)
{
    beginRefresh("指数 K 线…");
    run(
        [data = data(), store = store(), fullRebuild](const LoadContext& load) {
            // One instant serves both series updates and the ranking, so they cannot disagree
            // about the time however long the requests take.
            const Instant now = std::chrono::system_clock::now();
            const auto indices = SeriesRefresh::update(*data, MarketTrendAnalyzer::majorIndexCatalog(),
                                                       store->loadSeries(indicesTag), fullRebuild, now, {}, load.stop())
                                     .series;
            load.progress("行业清单…");
            const auto catalog = data->indexCatalog(industryTag, load.stop());
            // A cancellation during the catalog request ends the load here, before any industry
            // series is updated.
            load.throwIfCancelled();
            const auto progress = [&load](int done, int total) {
                load.progress("行业 K 线 " + std::to_string(done) + "/" + std::to_string(total));
            };
            auto industries = SeriesRefresh::update(*data, catalog, store->loadSeries(industryTag), fullRebuild, now,
                                                    progress, load.stop());
            // Both files or neither: the cache never mixes the indices of one refresh with the
            // industries of another.
            runOnMainThread(load, [&] {
                MarketResearchStore::Batch batch(*store);
                // Both series are passed without a move because the ranking after this step still
                // reads them.
                batch.saveSeries(indices, indicesTag);
                batch.saveSeries(industries.series, industryTag);
                batch.commit();
            });
            return RefreshOutcome{.startedAt = now,
                                  .report = rankIndustries(now, indices, industries.series),
                                  .failedIndustries = industries.failedCount};
        },
        [this](RefreshOutcome outcome) { publishRefresh(std::move(outcome)); });
}

void IndustryMatrixModel::publishRefresh(RefreshOutcome outcome)
{
    // Called before the assignment, so that a cache read still under way is not left to put an
    // older ranking over this one.
    supersedeCacheRead();
    assign(report_, std::move(outcome.report));
    setLastUpdated(outcome.startedAt);
    if (outcome.failedIndustries > 0)
        keepNoticeAfterRefresh("行业:" + std::to_string(outcome.failedIndustries) + " 个本次未更新(限流),沿用缓存");
}

void IndustryMatrixModel::select(std::optional<std::string> code)
{
    if (evidenceTask_)
        evidenceTask_->cancel();
    // Every selection supersedes the load before it, so that a cancelled load's ending writes nothing.
    const std::uint64_t selection = ++selections_;
    assign(selectedCode_, code);
    assign(evidence_, std::nullopt);
    assign(evidenceError_, std::nullopt);
    // Points into report_, which a refresh can replace while the evidence loads; the launch below
    // therefore captures a copy of the name and never the pointer.
    const IndustryStrengthReport::Row* row = nullptr;
    // A code that the report does not list stays selected but loads nothing, the same as when
    // there is no report yet.
    if (code && report_) {
        const auto& rows = report_->rows;
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const auto& entry) { return entry.thscode == *code; });
        if (found != rows.end())
            row = &*found;
    }
    if (!row) {
        // Nothing to load: no spinner for the load just cancelled.
        assign(isLoadingEvidence_, false);
        return;
    }

    assign(isLoadingEvidence_, true);
    evidenceTask_ = launch(
        [data = data(), code = *code](const LoadContext& load) {
            Constituents constituents;
            // The members have to come first because the snapshot request takes their codes; only
            // the two snapshots can run side by side.
            constituents.members = data->indexConstituents(code, load.stop());
            load.throwIfCancelled();
            // Borrowed by reference in the snapshot request and declared ahead of the group, so it
            // is destroyed after the group on every way out, exceptions included.
            std::vector<std::string> memberCodes;
            memberCodes.reserve(constituents.members.size());
            for (const TickerSearchItem& member : constituents.members)
                memberCodes.push_back(member.thscode);
            RequestGroup requests(load.stop());
            auto snapshot = requests.start([&](std::stop_token stop) { return data->snapshot(memberCodes, stop); });
            auto indexSnapshot = requests.start([&](std::stop_token stop) -> std::optional<PriceSnapshotItem> {
                try {
                    auto items = data->indexSnapshot({code}, stop);
                    if (!items.empty())
                        return std::move(items.front());
                } catch (...) {
                    // The industry index's own move is optional evidence.
                }
                return std::nullopt;
            });
            // A failure here, unlike one of the index snapshot, leaves the lambda and reaches
            // endEvidence as the error to show.
            constituents.snapshot = snapshot.get();
            constituents.indexSnapshot = indexSnapshot.get();
            // The index request turns every exception into an empty value, a cancellation too, so
            // a cancelled load has to be caught here.
            load.throwIfCancelled();
            return constituents;
        },
        [this, code = *code, name = row->name](Constituents constituents) {
            publishEvidence(code, name, std::move(constituents));
        },
        [this, selection](const std::exception_ptr& error) { endEvidence(selection, error); });
}

void IndustryMatrixModel::publishEvidence(const std::string& code, const std::string& name, Constituents constituents)
{
    // Assigned before the flag drops, so an observer that sees the loading end finds the evidence
    // in place.
    assign(evidence_,
           IndustryConstituentAnalyzer::run(code, name, std::chrono::system_clock::now(), constituents.members,
                                            constituents.snapshot, constituents.indexSnapshot));
    assign(isLoadingEvidence_, false);
}

// Handles a load that ended without evidence. If selecting one industry took number 4 and the next
// took 5, the first load's ending arrives with 4, differs from selections_ and returns, leaving
// the spinner of the second untouched.
void IndustryMatrixModel::endEvidence(std::uint64_t selection, const std::exception_ptr& error)
{
    // A load superseded by a newer selection leaves the flag and the error to the newer one.
    if (selection != selections_)
        return;
    // A cancellation of the current load shows no error but still clears the busy flag below.
    if (!isCancellation(error))
        assign(evidenceError_, describe()(error));
    assign(isLoadingEvidence_, false);
}

} // namespace vantrel
