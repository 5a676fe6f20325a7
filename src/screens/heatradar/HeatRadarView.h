#pragma once

#include "analyzers/HeatRadarReport.h"
#include "models/AppLanguage.h"
#include "ui/page/ReportBlock.h"
#include "ui/page/ScreenPage.h"

#include <cstdint>
#include <functional>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace vantrel {

class AppViewModel;
class CollapsibleListView;
class HeatRadarModel;
class HeatRadarPointRow;
class HoverLineSeries;
class ModuleHeader;
class ModuleStatusBar;
class CardChip;
class ProvenanceCard;
class RadarCanvas;
class ReportBar;
class SectionCard;
class SegmentedControl;
class SmallButton;
class ThemedLabel;
struct L10nStrings;

// The market heat and surge radar: header with the period picker and reload, the module's status and,
// while the model holds a report, the radar with its side cards, the hot and surge lists, the anomaly
// charts and reasons, the report bar and the provenance card. It fetches nothing itself; loads and the
// selection of a stock are the model's.
class HeatRadarView : public ScreenPage {
    Q_OBJECT
public:
    HeatRadarView(AppViewModel& viewModel, HeatRadarModel& model, QWidget* parent = nullptr);

    bool isBuildingBlock() const override { return block_.pending(); }

    ModuleHeader* header() const { return header_; }
    SegmentedControl* periodPicker() const { return periodPicker_; }
    SmallButton* reloadButton() const { return reload_; }
    ModuleStatusBar* statusBar() const { return status_; }
    ReportBar* reportBar() const { return reportBar_; }
    ProvenanceCard* provenanceCard() const { return provenance_; }
    // The cards of the report; null while the model holds none.
    QWidget* reportBlock() const { return block_.widget(); }
    RadarCanvas* radar() const { return radar_; }
    SectionCard* trendCard() const { return trendCard_; }
    SegmentedControl* trendPicker() const { return trendPicker_; }
    // The rank history's chart and summary line while they show, else null.
    HoverLineSeries* trendChart() const { return trendChart_; }
    ThemedLabel* trendSummary() const { return trendSummary_; }
    // The history's busy indicator or no-data line while it shows, else null.
    QWidget* trendLoading() const { return trendLoading_; }
    ThemedLabel* trendNoData() const { return trendNoData_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the trend card's body was last built from.
    struct TrendShown {
        bool isLoading = false;
        std::vector<HotRankPoint> points;
        AppLanguage language = AppLanguage::zh;
        bool operator==(const TrendShown&) const = default;
    };

    // The report's cards that carry texts of the interface.
    struct BlockCards {
        SectionCard* radar = nullptr;
        SectionCard* resonance = nullptr;
        ThemedLabel* resonanceEmpty = nullptr; // while the resonance list is empty
        SectionCard* climbers = nullptr;
        SectionCard* hot = nullptr;
        SectionCard* surge = nullptr;
        SectionCard* tags = nullptr;
        SectionCard* keywords = nullptr;
        SectionCard* anomalies = nullptr;
    };

    void redraw();
    void rebuildBlock();
    // Gives the report's cards their interface texts: the rest of what they show is free of the language.
    void retitleBlock(const HeatRadarReport& report, const L10nStrings& l10n);
    // Gives the provenance card the report's facts and shows it.
    void showProvenance(const HeatRadarReport& report, const L10nStrings& l10n);
    // Deletes the report's cards, keeping the lists' expanded flags, and hides the provenance.
    void dropBlock();
    void refreshSelection();
    void refreshTrend(const L10nStrings& l10n);
    void choosePeriod(int index);
    // Selects the stock a click asked for (none: clears) and brings its rank history into view.
    void selectFromClick(std::optional<std::string> code) const;

    QWidget* radarRow(const HeatRadarReport& report);
    SectionCard* resonanceCard();
    SectionCard* climbersCard();
    void fillResonanceCard(const HeatRadarReport& report);
    void fillClimbersCard(const HeatRadarReport& report);
    SectionCard* buildTrendCard();
    QWidget* listsRow(const HeatRadarReport& report, const L10nStrings& l10n);
    void fillSurgeCard(const HeatRadarReport& report, const L10nStrings& l10n);
    using RankOf = std::function<std::optional<std::int64_t>(const HeatRadarReport::RadarPoint&)>;
    // The card of one ranked list; `list` receives the card's list.
    CollapsibleListView* rankedList(std::vector<HeatRadarReport::RadarPoint> points, const RankOf& rank,
                                    const L10nStrings& l10n, bool expanded) const;
    HeatRadarPointRow* row(const HeatRadarReport::RadarPoint& point, std::optional<std::int64_t> rank) const;
    QWidget* anomalyBarsRow(const HeatRadarReport& report);
    SectionCard* anomaliesCard(const HeatRadarReport& report, const L10nStrings& l10n);

    AppViewModel& viewModel_;
    HeatRadarModel& model_;
    ModuleHeader* header_;
    SegmentedControl* periodPicker_;
    SmallButton* reload_;
    ModuleStatusBar* status_;
    ReportBar* reportBar_;
    ProvenanceCard* provenance_;
    QVBoxLayout* page_;
    BlockCards cards_;
    ReportBlock block_;
    CardChip* chip_;
    RadarCanvas* radar_ = nullptr;
    SectionCard* trendCard_ = nullptr;
    SegmentedControl* trendPicker_ = nullptr;
    ThemedLabel* trendRangeLabel_ = nullptr;
    // Where the body stands: as tall as a chart with its summary from the start, so that what stands
    // below the card stays put when a history arrives.
    QWidget* trendPlace_ = nullptr;
    QWidget* trendBody_ = nullptr;
    HoverLineSeries* trendChart_ = nullptr;
    ThemedLabel* trendSummary_ = nullptr;
    QWidget* trendLoading_ = nullptr;
    ThemedLabel* trendNoData_ = nullptr;
    std::optional<TrendShown> trendShown_;
    // What the block was built from, so that a publish that changes neither leaves it alone.
    std::optional<HeatRadarReport> shownReport_;
    std::optional<AppLanguage> shownLanguage_;
    // The lists' expanded flags outlive a rebuild of the block.
    bool hotExpanded_ = false;
    bool surgeExpanded_ = false;
    bool anomaliesExpanded_ = false;
    CollapsibleListView* hotList_ = nullptr;
    CollapsibleListView* surgeList_ = nullptr;
    CollapsibleListView* anomalyList_ = nullptr;
};

} // namespace vantrel
