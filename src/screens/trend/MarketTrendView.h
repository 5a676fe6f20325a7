#pragma once

#include "models/AppLanguage.h"
#include "research/MarketTrendReport.h"
#include "ui/layout/ColumnPart.h"
#include "ui/page/ReportBlock.h"
#include "ui/page/ScreenPage.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace vantrel {

class AppViewModel;
class BusyControls;
class DataPackDownloadCard;
class MarketTrendModel;
class ModuleHeader;
class ModuleStatusBar;
class NoticeBanner;
class ReportBar;
class SegmentedControl;
class SmallButton;
class StockResearchCard;
struct L10nStrings;

// The local full-market trend research dashboard: header with the sector scope and the refresh
// controls, the module's status, and the report of the research cache (or a hint that the cache is
// empty), followed by the stock research and data-pack cards. Showing the screen and changing the
// scope read only the cache; the refresh buttons are the report's only road to the network.
class MarketTrendView : public ScreenPage {
    Q_OBJECT
public:
    MarketTrendView(AppViewModel& viewModel, MarketTrendModel& model, QWidget* parent = nullptr);

    bool isBuildingBlock() const override { return block_.pending(); }

    ModuleHeader* header() const { return header_; }
    SegmentedControl* scopePicker() const { return scopePicker_; }
    SmallButton* refreshButton() const { return refresh_; }
    SmallButton* rebuildButton() const { return rebuild_; }
    SmallButton* cancelButton() const { return cancel_; }
    ModuleStatusBar* statusBar() const { return status_; }
    // The notice of a breadth history that a refresh moved aside, until it is closed.
    NoticeBanner* historyNotice() const { return historyNotice_; }
    ReportBar* reportBar() const { return reportBar_; }
    // The report's cards, or the empty-cache hint; null while a first load runs without a report.
    QWidget* reportBlock() const { return block_.widget(); }
    // Below the report, whether or not there is one.
    StockResearchCard* stockResearchCard() const { return stockResearch_; }
    DataPackDownloadCard* dumpCard() const { return dump_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the report block shows, derived from the model on each change.
    enum class BlockState { report, cacheHint, empty };

    void redraw();
    void retranslate(const L10nStrings& l10n);
    void followScope();
    void rebuildBlock(BlockState state, const L10nStrings& l10n);
    // The report's cards brought up to date, built again only where what they show changed.
    void placeCards(const MarketTrendReport& report);
    QWidget* cacheHint(const L10nStrings& l10n) const;
    QWidget* regimeRow(const MarketTrendReport& report, const L10nStrings& l10n) const;
    QWidget* indicesCard(const MarketTrendReport& report, const L10nStrings& l10n) const;
    QWidget* indexTile(const MarketTrendReport::IndexTrend& index, const L10nStrings& l10n) const;
    QWidget* breadthCards(const MarketBreadth& breadth, const std::vector<MarketBreadth>& history,
                          const L10nStrings& l10n) const;
    QWidget* distributionColumn(const MarketBreadth& breadth, const L10nStrings& l10n) const;
    QWidget* boardColumn(const MarketBreadth& breadth, const std::vector<MarketBreadth>& history,
                         const L10nStrings& l10n) const;
    QWidget* snapshotList(const QString& title, const std::vector<PriceSnapshotItem>& items) const;
    QWidget* sectorRow(const MarketTrendReport& report, const L10nStrings& l10n) const;
    QWidget* sectorList(const QString& title, const std::vector<SectorTrend>& sectors, const L10nStrings& l10n) const;
    QWidget* rotationCard(const MarketTrendReport& report, const L10nStrings& l10n) const;

    AppViewModel& viewModel_;
    MarketTrendModel& model_;
    ModuleHeader* header_;
    SegmentedControl* scopePicker_;
    SmallButton* refresh_;
    SmallButton* rebuild_;
    SmallButton* cancel_;
    BusyControls* busy_;
    NoticeBanner* historyNotice_;
    ModuleStatusBar* status_;
    ReportBar* reportBar_;
    StockResearchCard* stockResearch_;
    DataPackDownloadCard* dump_;
    QVBoxLayout* page_;
    // Counts the reports and languages shown: the cards built from the whole report follow it.
    std::uint64_t shownGeneration_ = 0;
    ColumnPart<std::uint64_t> regime_;
    ColumnPart<std::pair<AppLanguage, std::vector<MarketTrendReport::IndexTrend>>> indices_;
    ColumnPart<std::tuple<AppLanguage, MarketBreadth, std::vector<MarketBreadth>>> breadth_;
    ColumnPart<std::uint64_t> sectors_;
    ColumnPart<std::uint64_t> rotation_;
    ReportBlock block_;
    // The scope last seen, so that only a change of it reloads the report from the cache.
    std::string shownScope_;
    // What the block was built from, so that a publish that changes none of it leaves it alone.
    std::optional<BlockState> shownState_;
    std::optional<MarketTrendReport> shownReport_;
    std::optional<AppLanguage> shownLanguage_;
};

} // namespace vantrel
