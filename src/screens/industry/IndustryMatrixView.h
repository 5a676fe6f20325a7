#pragma once

#include "models/AppLanguage.h"
#include "research/IndustryConstituentAnalyzer.h"
#include "research/IndustryStrengthReport.h"
#include "ui/layout/ColumnPart.h"
#include "ui/page/ReportBlock.h"
#include "ui/page/ScreenPage.h"

#include <QPointer>

#include <chrono>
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
class BubbleChart;
class FittedText;
class IndustryMatrixModel;
class IndustryRowView;
class ModuleHeader;
class ModuleStatusBar;
class CardChip;
class ProvenanceCard;
class ReportBar;
class RoundedPanel;
class SectionCard;
class SmallButton;
class ThemedLabel;
struct L10nStrings;

// The industry strength dashboard: header with incremental refresh, full rebuild and cancel, the
// module's status, and, while the model holds a report, its KPI row, the bubble matrix beside the
// strongest and climbing industries, the heat band, the weakest and falling industries, the
// constituent evidence of the selected industry, the report bar and the provenance card. Without a
// report and without a refresh running it shows the hint to refresh. Showing it reads the research
// cache when the model has no report; only the refresh buttons and a selection reach the network.
class IndustryMatrixView : public ScreenPage {
    Q_OBJECT
public:
    IndustryMatrixView(AppViewModel& viewModel, IndustryMatrixModel& model, QWidget* parent = nullptr);

    bool isBuildingBlock() const override { return block_.pending(); }

    ModuleHeader* header() const { return header_; }
    SmallButton* refreshButton() const { return refresh_; }
    SmallButton* rebuildButton() const { return rebuild_; }
    SmallButton* cancelButton() const { return cancel_; }
    ModuleStatusBar* statusBar() const { return status_; }
    RoundedPanel* emptyHint() const { return hint_; }
    ThemedLabel* emptyHintText() const { return hintText_; }
    // The KPI row, the two rows of lists with the bubble card and the heat band; null without a report.
    QWidget* reportBlock() const { return block_.widget(); }
    BubbleChart* bubbleChart() const { return bubbles_; }
    // Every industry line of the four lists, top to bottom and left to right.
    const std::vector<IndustryRowView*>& industryRows() const { return rows_; }
    SectionCard* evidenceCard() const { return evidenceCard_; }
    // The content of the evidence card now: a spinner, the error text, the evidence or the no-data line.
    QWidget* evidenceContent() const { return evidenceContent_; }
    ReportBar* reportBar() const { return reportBar_; }
    ProvenanceCard* provenanceCard() const { return provenance_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the evidence card was built from, so that a publish that changes none of it leaves it alone.
    struct EvidenceState {
        bool isLoading = false;
        std::optional<std::string> error;
        std::optional<IndustryConstituentEvidence> evidence;
        AppLanguage language = AppLanguage::zh;
        bool operator==(const EvidenceState&) const = default;
    };

    // What the heat band's cells show: the days and, for every industry in the band's order, its
    // code, name and daily returns. The language changes none of it.
    struct BandContent {
        std::vector<std::string> days;
        std::vector<std::tuple<std::string, std::string, std::vector<double>>> rows;
        bool operator==(const BandContent&) const = default;
    };
    static BandContent bandContent(const IndustryStrengthReport& report);

    void retranslate(const L10nStrings& l10n);
    void redraw();
    // The report's cards brought up to date, built again only where what they show changed.
    void placeCards();
    void applySelection();
    // Selects the industry a click asked for (none: clears) and brings its evidence into view.
    void selectFromClick(std::optional<std::string> code);
    void redrawEvidence(const L10nStrings& l10n);

    QWidget* kpiRow(const IndustryStrengthReport& report, const L10nStrings& l10n) const;
    QWidget* firstRow(const IndustryStrengthReport& report, const L10nStrings& l10n);
    SectionCard* bubbleCard(const IndustryStrengthReport& report, const L10nStrings& l10n);
    SectionCard* heatBandCard(const IndustryStrengthReport& report, const L10nStrings& l10n);
    QWidget* secondRow(const IndustryStrengthReport& report, const L10nStrings& l10n);
    SectionCard* industryList(const QString& title, const std::vector<IndustryStrengthReport::Row>& rows,
                              const L10nStrings& l10n);

    AppViewModel& viewModel_;
    IndustryMatrixModel& model_;
    ModuleHeader* header_;
    SmallButton* refresh_;
    SmallButton* rebuild_;
    SmallButton* cancel_;
    BusyControls* busy_;
    ModuleStatusBar* status_;
    RoundedPanel* hint_;
    ThemedLabel* hintText_;
    QVBoxLayout* page_;
    BubbleChart* bubbles_ = nullptr;
    std::vector<IndustryRowView*> rows_;
    // Guarded: a band retired from the page may still make a label for a further block of its own.
    std::vector<std::pair<std::string, QPointer<FittedText>>> bandLabels_;
    // Counts the reports and languages shown: the cards built from the whole report follow it.
    std::uint64_t shownGeneration_ = 0;
    ColumnPart<std::uint64_t> kpi_;
    ColumnPart<std::uint64_t> first_;
    ColumnPart<BandContent, SectionCard> band_;
    ColumnPart<std::uint64_t> second_;
    ReportBlock block_;
    SectionCard* evidenceCard_;
    CardChip* chip_;
    QWidget* evidenceContent_ = nullptr;
    ReportBar* reportBar_;
    ProvenanceCard* provenance_;
    std::optional<IndustryStrengthReport> shownReport_;
    std::optional<std::chrono::system_clock::time_point> shownLastUpdated_;
    std::optional<std::optional<std::string>> shownSelection_;
    std::optional<AppLanguage> shownLanguage_;
    std::optional<EvidenceState> shownEvidence_;
};

} // namespace vantrel
