#pragma once

#include "data/FileDownloader.h"
#include "data/MarketDumpLink.h"
#include "data/PriceRecords.h"
#include "data/ReferenceRecords.h"
#include "data/RequestChoices.h"
#include "models/ResearchModuleModel.h"
#include "models/SaveLocationChooser.h"
#include "models/SetAsideFile.h"
#include "quant/Backtester.h"
#include "quant/FactorMiner.h"
#include "quant/GBDTForecaster.h"
#include "quant/RiskAnalyzer.h"
#include "research/MarketTrendReport.h"
#include "research/TrendMetrics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The local full-market trend research module. Its report is built from the research cache: the
// last full-market snapshot with its breadth, the breadth history, and the daily series of the six
// major indices and of every sector of the chosen scope. A refresh downloads a new snapshot, brings
// the series up to date, writes them back and rebuilds the report.
//
// Beside it, with state of their own: the research of one stock (trend metrics and four quant
// tools over about 400 days of forward-adjusted closes) and the full-market data-pack downloads.
// Lives on the main thread; every published field below notifies the observers on each assignment.
class MarketTrendModel : public ResearchModuleModel {
public:
    // Measures the cache's size on disk (no network). `downloader` fetches the data packs.
    MarketTrendModel(Services services, std::shared_ptr<MarketResearchStore> store,
                     std::shared_ptr<const FileDownloader> downloader);
    // Cancels the running downloads and waits a moment for them to remove their temporary files.
    ~MarketTrendModel() override;

    // --- market trend ---

    const std::optional<MarketTrendReport>& report() const { return report_; }
    // The summed size of the files directly inside the cache folder.
    std::int64_t cacheBytes() const { return cacheBytes_; }
    // The days of breadth history the cache holds, read from its file now: history that no download
    // can give again.
    std::size_t cachedBreadthDays() const;

    // The sector scope, "industry" or "cn_concept"; any other tag is ignored. Loads nothing.
    const std::string& sectorTag() const { return sectorTag_; }
    void setSectorTag(std::string_view tag);

    // Rebuilds the report from the cache files of the current scope: reads and analyses them on a
    // worker (isReadingCache() meanwhile) and publishes the report on the main thread, unless a newer
    // cache load, a refresh's result or a clearing of the cache came first. Changes nothing when the
    // cache holds neither index nor sector series. Never fails: damaged files count as empty.
    void loadFromCache();

    // A breadth history that a refresh found damaged and moved aside, until the user has read of it
    // and closes the notice (dismissHistorySetAside).
    const std::optional<SetAsideFile>& historySetAside() const { return historySetAside_; }
    void dismissHistorySetAside();

    // Refreshes the cache for the current scope through the module's main load. A full-market
    // snapshot without a priced row fails it with EmptySnapshotError. The snapshot, the breadth
    // history and both series files are written together at the end, or none of them: a refresh
    // that fails anywhere, also at a file that cannot be written (CacheWriteError), leaves the cache
    // as it was. Progress lines:
    // "全市场快照…", "指数 K 线 3/6", "板块清单…", "行业 K 线 12/90" ("概念" for concepts), and the
    // partial-failure line, which stays after the refresh. A full rebuild downloads every series
    // afresh. When the scope changed meanwhile, the refresh still writes its own scope's file, and
    // then shows the current scope from the cache instead of its own report.
    void refresh(bool fullRebuild);

    // --- stock research ---

    // The text of the card's code field.
    const std::string& stockSymbol() const { return stockSymbol_; }
    void setStockSymbol(std::string symbol);

    // The normalised code of the last research whose bar request succeeded; empty before one.
    const std::string& researchedSymbol() const { return researchedSymbol_; }
    const std::vector<PriceBar>& stockBars() const { return stockBars_; }
    const std::optional<std::string>& stockName() const { return stockName_; }
    const std::optional<TrendMetrics>& stockMetrics() const { return stockMetrics_; }
    // Each none when its tool could not run on the history (too short).
    const std::optional<RiskReport>& stockRisk() const { return stockRisk_; }
    const std::optional<BacktestResult>& stockBacktest() const { return stockBacktest_; }
    const std::optional<Forecast>& stockForecast() const { return stockForecast_; }
    const std::optional<FactorReport>& stockFactors() const { return stockFactors_; }
    bool isLoadingStock() const { return isLoadingStock_; }
    const std::optional<std::string>& stockError() const { return stockError_; }

    // The code field's text without the blanks around it (UnicodeText::trimmedBlanks): what a
    // research takes.
    static std::string_view trimmedStockSymbol(std::string_view symbol);

    // Researches the stock of the code field (blanks trimmed): does nothing for an empty field or
    // while a research runs, and refuses a text that names no code (stockError, no request). A
    // failed bar request only sets stockError; the previous results stay.
    void researchStock();

    // The research as one report text for the clipboard; none while there are no trend metrics.
    // It names the stock that was researched, not what the code field holds now.
    std::optional<std::string> stockPromptText() const;

    // --- data packs and cache ---

    // The stage or outcome of the latest download: "获取下载链接…", "下载中…", "已保存 <name>(<size>)"
    // or an error text; none after the user cancelled the save dialog.
    const std::optional<std::string>& dumpStatus() const { return dumpStatus_; }

    // The GUI's save dialog; without one a download ends as if the dialog was cancelled.
    void setSaveLocationChooser(std::shared_ptr<SaveLocationChooser> chooser) { chooser_ = std::move(chooser); }

    // Asks the service for the pack's signed address, the user for a destination, and downloads
    // the pack there. A second download may run beside the first; both write dumpStatus.
    void downloadDump(MarketDumpKind kind);

    // The file name the save dialog proposes: the address's last path component when it is a plain
    // file name (no separator, no leading dot, no control character, not "." or ".."), otherwise
    // the kind's raw value followed by ".parquet".
    static std::string proposedDumpFileName(std::string_view lastPathComponent, MarketDumpKind kind);

    // Removes the cache folder, drops the report and measures the folder again. A running refresh
    // goes on and writes its files when it gets there. When the folder cannot be removed (or is no
    // folder but a file of the user's, which stays), cacheClearError tells why and the report is
    // rebuilt from what is still there.
    void clearCache();
    // Why the last clearing failed, in the language of that moment; none after one that succeeded.
    const std::optional<std::string>& cacheClearError() const { return cacheClearError_; }

private:
    struct RefreshOutcome;
    struct CacheOutcome;
    struct StockHistory;

    void publishRefresh(RefreshOutcome outcome);
    void readReport(bool evenWithoutSeries);
    void publishCache(CacheOutcome outcome, bool evenWithoutSeries);
    void publishStockResearch(const std::string& symbol, StockHistory history);
    void endStockResearch(const std::exception_ptr& error);
    void downloadTo(MarketDumpKind kind, const MarketDumpLink& link);
    void failDump(const std::exception_ptr& error);
    void measureCache();

    std::optional<MarketTrendReport> report_;
    std::int64_t cacheBytes_ = 0;
    std::optional<std::string> cacheClearError_;
    std::string sectorTag_ = "industry";
    std::optional<SetAsideFile> historySetAside_;

    std::string stockSymbol_;
    std::string researchedSymbol_;
    std::vector<PriceBar> stockBars_;
    std::optional<std::string> stockName_;
    std::optional<TrendMetrics> stockMetrics_;
    std::optional<RiskReport> stockRisk_;
    std::optional<BacktestResult> stockBacktest_;
    std::optional<Forecast> stockForecast_;
    std::optional<FactorReport> stockFactors_;
    bool isLoadingStock_ = false;
    std::optional<std::string> stockError_;

    std::optional<std::string> dumpStatus_;
    std::shared_ptr<const FileDownloader> downloader_;
    std::vector<std::weak_ptr<LoadTask>> downloads_;
    std::shared_ptr<SaveLocationChooser> chooser_;
};

} // namespace vantrel
