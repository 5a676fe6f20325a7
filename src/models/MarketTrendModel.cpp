#include "models/MarketTrendModel.h"

#include "data/AShareDataProvider.h"
#include "data/ShanghaiDate.h"
#include "models/AppSettings.h"
#include "models/EmptySnapshotError.h"
#include "models/MainThreadStep.h"
#include "models/SeriesRefresh.h"
#include "research/MarketTrendAnalyzer.h"

#include <stdexcept>

namespace vantrel {
namespace {

const std::string indexSeriesTag(MarketResearchStore::indicesTag);

// The label of the scope's progress and failure lines.
std::string sectorLabel(const std::string& tag)
{
    return tag == MarketResearchStore::industryTag ? "行业" : "概念";
}

std::string failureLine(const std::string& label, int failed)
{
    return label + ":" + std::to_string(failed) + " 个板块本次未更新(限流),沿用缓存";
}

std::string joined(const std::vector<std::string>& lines, std::string_view separator)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += separator;
        text += line;
    }
    return text;
}

// The report of the cache files of one scope; none when they hold no series at all.
std::optional<MarketTrendReport> reportFromCache(const MarketResearchStore& store, const std::string& tag)
{
    const auto sectors = store.loadSeries(tag);
    const auto indices = store.loadSeries(indexSeriesTag);
    if (sectors.empty() && indices.empty())
        return std::nullopt;
    std::optional<MarketBreadth> breadth;
    if (const auto snapshot = store.loadSnapshot())
        breadth = MarketBreadth::compute(snapshot->date, snapshot->items);
    return MarketTrendAnalyzer::run(std::chrono::system_clock::now(), breadth, store.loadBreadthHistory(), indices,
                                    sectors, tag);
}

} // namespace

// What a cache load hands from its worker to the main thread: the report (none when the cache held
// no series) and the cache's size measured after the read.
struct MarketTrendModel::CacheOutcome {
    std::optional<MarketTrendReport> report;
    std::int64_t cacheBytes = 0;
};

// What a refresh hands from its worker to the main thread.
struct MarketTrendModel::RefreshOutcome {
    std::string tag;
    Instant startedAt;
    MarketTrendReport report;
    std::vector<std::string> failureLines;
};

namespace {

// One series step of the refresh: brings the catalog's series up to date with a progress line per
// finished item and a line for the items that kept their cached bars.
std::vector<SectorSeries> updateSeries(const AShareDataProvider& data, const MarketResearchStore& store,
                                       const LoadContext& load, const std::vector<IndexCatalogItem>& catalog,
                                       const std::string& tag, bool fullRebuild, SectorSeriesUpdater::Instant now,
                                       const std::string& label, std::vector<std::string>& failureLines)
{
    const auto progress = [&load, &label](int done, int total) {
        load.progress(label + " K 线 " + std::to_string(done) + "/" + std::to_string(total));
    };
    auto outcome = SeriesRefresh::update(data, catalog, store.loadSeries(tag), fullRebuild, now, progress, load.stop());
    if (outcome.failedCount > 0) {
        failureLines.push_back(failureLine(label, outcome.failedCount));
        load.progress(failureLines.back());
    }
    return std::move(outcome.series);
}

} // namespace

MarketTrendModel::MarketTrendModel(Services services, std::shared_ptr<MarketResearchStore> store,
                                   std::shared_ptr<const FileDownloader> downloader)
    : ResearchModuleModel(std::move(services), std::move(store)), downloader_(std::move(downloader))
{
    if (!downloader_)
        throw std::invalid_argument("the market trend model needs a file downloader");
    cacheBytes_ = this->store()->diskUsage();
}

MarketTrendModel::~MarketTrendModel()
{
    // A cancelled download ends at once; its file may still be flushing, which the bound allows.
    constexpr std::chrono::milliseconds downloadsEnding{800};
    for (const auto& download : downloads_)
        if (const auto task = download.lock())
            task->cancel();
    downloader_->waitUntilIdle(downloadsEnding);
}

void MarketTrendModel::setSectorTag(std::string_view tag)
{
    if (AppSettings::isSectorTag(tag))
        assign(sectorTag_, std::string(tag));
}

void MarketTrendModel::measureCache()
{
    assign(cacheBytes_, store()->diskUsage());
}

std::size_t MarketTrendModel::cachedBreadthDays() const
{
    return store()->loadBreadthHistory().size();
}

void MarketTrendModel::loadFromCache()
{
    readReport(false);
}

void MarketTrendModel::readReport(bool evenWithoutSeries)
{
    readCache(
        [tag = sectorTag_](const MarketResearchStore& store) {
            auto report = reportFromCache(store, tag);
            const std::int64_t bytes = report ? store.diskUsage() : 0;
            return CacheOutcome{.report = std::move(report), .cacheBytes = bytes};
        },
        [this, evenWithoutSeries](CacheOutcome outcome) { publishCache(std::move(outcome), evenWithoutSeries); });
}

void MarketTrendModel::publishCache(CacheOutcome outcome, bool evenWithoutSeries)
{
    if (!outcome.report) {
        if (evenWithoutSeries)
            assign(report_, std::nullopt);
        return;
    }
    assign(report_, std::move(outcome.report));
    assign(cacheBytes_, outcome.cacheBytes);
}

void MarketTrendModel::refresh(bool fullRebuild)
{
    const std::string tag = sectorTag_;
    beginRefresh("全市场快照…");
    run(
        // `this` only in the main-thread steps, which run while the model exists.
        [this, data = data(), store = store(), tag, fullRebuild](const LoadContext& load) {
            const Instant now = std::chrono::system_clock::now();
            const std::string day = ShanghaiDate::dayFormatter().format(now);
            const auto snapshot = data->fullMarketSnapshot(load.stop());
            load.throwIfCancelled();
            const MarketBreadth breadth = MarketBreadth::compute(day, snapshot);
            // Without a row the breadth can count (none of them priced) it is no trading day either.
            if (breadth.total == 0)
                throw EmptySnapshotError();

            RefreshOutcome outcome{.tag = tag, .startedAt = now, .report = {}, .failureLines = {}};
            const auto indices = updateSeries(*data, *store, load, MarketTrendAnalyzer::majorIndexCatalog(),
                                              indexSeriesTag, fullRebuild, now, "指数", outcome.failureLines);
            load.progress("板块清单…");
            const auto catalog = data->indexCatalog(tag, load.stop());
            const auto sectors = updateSeries(*data, *store, load, catalog, tag, fullRebuild, now, sectorLabel(tag),
                                              outcome.failureLines);

            // Every file is staged before the first one is put in place: the cache never holds a
            // snapshot without the breadth and series of the same refresh.
            const auto history = runOnMainThread(load, [&] {
                MarketResearchStore::Batch batch(*store);
                batch.saveSnapshot(day, snapshot);
                auto written = batch.appendBreadth(breadth);
                batch.saveSeries(indices, indexSeriesTag);
                batch.saveSeries(sectors, tag);
                if (auto movedTo = batch.commit())
                    assign(historySetAside_,
                           SetAsideFile{store->directory() / MarketResearchStore::breadthFileName, std::move(movedTo)});
                return written;
            });
            outcome.report = MarketTrendAnalyzer::run(now, breadth, history, indices, sectors, tag);
            return outcome;
        },
        [this](RefreshOutcome outcome) { publishRefresh(std::move(outcome)); });
}

void MarketTrendModel::publishRefresh(RefreshOutcome outcome)
{
    // A report of the scope the user has left would show the wrong sectors: show the current
    // scope's cache instead (the refresh has written its own scope's file all the same).
    if (outcome.tag == sectorTag_) {
        supersedeCacheRead();
        assign(report_, std::move(outcome.report));
    } else {
        loadFromCache();
    }
    setLastUpdated(outcome.startedAt);
    measureCache();
    if (!outcome.failureLines.empty())
        keepNoticeAfterRefresh(joined(outcome.failureLines, ";"));
}

void MarketTrendModel::dismissHistorySetAside()
{
    assign(historySetAside_, std::nullopt);
}

void MarketTrendModel::clearCache()
{
    supersedeCacheRead();
    std::optional<std::string> failure;
    try {
        store()->clear();
    } catch (...) {
        failure = describe()(std::current_exception());
    }
    const bool failed = failure.has_value();
    assign(cacheClearError_, std::move(failure));
    if (failed)
        readReport(true); // what is still there, which the report shows until it is read
    else
        assign(report_, std::nullopt);
    measureCache();
}

} // namespace vantrel
