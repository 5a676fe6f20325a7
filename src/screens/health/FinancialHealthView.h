#pragma once

#include "analyzers/FinancialHealthReport.h"
#include "data/ReferenceRecords.h"
#include "models/AppLanguage.h"
#include "models/FinancialHealthModel.h"
#include "screens/health/FinancialHealthPresentation.h"
#include "ui/controls/PaintedCells.h"
#include "ui/controls/RowButton.h"
#include "ui/page/ReportBlock.h"
#include "ui/page/ScreenPage.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QShortcut;
class QVBoxLayout;

namespace vantrel {

class AppViewModel;
class FittedText;
class LineLimitedText;
class ModuleHeader;
class ModuleStatusBar;
class PeriodBarChart;
class ProvenanceCard;
class ReportBar;
class SectionCard;
class SegmentedControl;
class SmallButton;
class ThemedLabel;
class ToggleSwitch;
class ValueText;
struct L10nStrings;

// One row of a fact card: the label at the left, the value (or the dash) and its caption at the right.
class FactRow : public QWidget {
    Q_OBJECT
public:
    // A label wider than this wraps onto a second line.
    static constexpr int widestLabelColumn = 150;

    // The label column of a card's rows: as wide as its widest label on one line, at most the widest column.
    static int labelColumn(const std::vector<FinancialHealthPresentation::Fact>& facts);

    explicit FactRow(const FinancialHealthPresentation::Fact& fact, int labelWidth = widestLabelColumn,
                     QWidget* parent = nullptr);

    ThemedLabel* label() const { return label_; }
    ValueText* value() const { return value_; }
    LineLimitedText* caption() const { return caption_; } // null without a caption

private:
    ThemedLabel* label_;
    ValueText* value_;
    LineLimitedText* caption_ = nullptr;
};

// One candidate of an ambiguous search: name, code and board; a click anywhere on the row picks it.
class CandidateRow : public RowButton {
    Q_OBJECT
public:
    explicit CandidateRow(const TickerSearchItem& item, QWidget* parent = nullptr);

    const TickerSearchItem& item() const { return item_; }
    FittedText* name() const { return name_; }
    FittedText* code() const { return code_; }
    FittedText* board() const { return board_; }

private:
    TickerSearchItem item_;
    FittedText* name_;
    FittedText* code_;
    FittedText* board_;
};

// One period's line of the period table, its cells painted in the table's columns: the period, its
// report day, the figures and, for a period that lacks a statement, the marker chip. Entering it with
// the pointer makes its period the hovered one.
class PeriodTableRow : public PaintedCells {
    Q_OBJECT
public:
    PeriodTableRow(const FinancialHealthPresentation::PeriodRow& row, const QString& markerText,
                   std::function<void(std::int64_t)> onEnter, QWidget* parent = nullptr);

    std::int64_t periodID() const { return id_; }
    void setHighlighted(bool highlighted);

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    std::int64_t id_;
    Cell* label_;
    std::function<void(std::int64_t)> onEnter_;
};

// The single-stock financial health check-up: the search row in the header, the module's status, the
// candidates of an ambiguous search and, while the model holds a report, the headline, the fact grid,
// the statement chart, the period table, the indicators, the report bar and the provenance. It
// fetches nothing itself; searching and loading are the model's, and the chart's kind, mode and
// hovered period live in the model too.
class FinancialHealthView : public ScreenPage {
    Q_OBJECT
public:
    FinancialHealthView(AppViewModel& viewModel, FinancialHealthModel& model, QWidget* parent = nullptr);

    ModuleHeader* header() const { return header_; }
    QLineEdit* queryField() const { return query_; }
    SmallButton* searchButton() const { return search_; }
    ModuleStatusBar* statusBar() const { return status_; }
    // Null while the model lists no candidates.
    SectionCard* candidateCard() const { return candidates_; }
    // The report's cards up to the period table and the indicators; null while the model holds none.
    QWidget* reportBlock() const { return block_.widget(); }
    ReportBar* reportBar() const { return reportBar_; }
    ProvenanceCard* provenanceCard() const { return provenance_; }

    // Parts of the series card, while there is a report.
    SegmentedControl* seriesPicker() const { return picker_; }
    ToggleSwitch* singleQuarterSwitch() const { return switch_; }
    PeriodBarChart* seriesChart() const { return chart_; }
    ThemedLabel* hoverReadout() const { return readout_; }
    const std::vector<PeriodTableRow*>& periodRows() const { return periodRows_; }
    bool isBuildingBlock() const override { return block_.pending(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void retranslate(const L10nStrings& l10n);
    void rebuildCandidates(const L10nStrings& l10n);
    void dropBlock();
    // Builds a card of the block from the report on show.
    using CardBuild = std::function<QWidget*(const FinancialHealthReport& report, const L10nStrings& l10n)>;
    std::vector<CardBuild> blockCards(const FinancialHealthReport& report);
    void rebuildBlock(const FinancialHealthReport& report, const L10nStrings& l10n);
    void buildBlockInStages(const FinancialHealthReport& report);
    void refreshSeries(const FinancialHealthReport& report, const L10nStrings& l10n);
    void refreshHover(const FinancialHealthReport& report, const L10nStrings& l10n);
    void stepHovered(int step);
    void searchFromButton();

    QWidget* headline(const FinancialHealthReport& report, const L10nStrings& l10n) const;
    QWidget* factGrid(const FinancialHealthReport& report, const L10nStrings& l10n) const;
    SectionCard* seriesCard(const L10nStrings& l10n);
    SectionCard* periodsCard(const FinancialHealthReport& report, const L10nStrings& l10n);
    SectionCard* indicatorsCard(const FinancialIndicatorsData& data, const std::optional<std::string>& indicatorReport,
                                const L10nStrings& l10n) const;

    AppViewModel& viewModel_;
    FinancialHealthModel& model_;
    ModuleHeader* header_;
    QLineEdit* query_;
    SmallButton* search_;
    ModuleStatusBar* status_;
    ReportBar* reportBar_;
    ProvenanceCard* provenance_;
    QVBoxLayout* page_;
    SectionCard* candidates_ = nullptr;
    QShortcut* dismissCandidates_;
    SectionCard* seriesCard_ = nullptr;
    SegmentedControl* picker_ = nullptr;
    ToggleSwitch* switch_ = nullptr;
    PeriodBarChart* chart_ = nullptr;
    ThemedLabel* readout_ = nullptr;
    std::vector<PeriodTableRow*> periodRows_;
    // What the page was built from, so that a publish that changes none of it leaves it alone.
    std::optional<FinancialHealthReport> shownReport_;
    std::optional<std::vector<TickerSearchItem>> shownCandidates_;
    std::optional<AppLanguage> shownLanguage_;
    std::optional<std::pair<FinancialSeriesKind, bool>> shownSeries_;
    ReportBlock block_;
};

} // namespace vantrel
