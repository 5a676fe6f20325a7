#pragma once

#include "analyzers/CashFlowAuditReport.h"
#include "models/AppLanguage.h"
#include "models/WallClock.h"
#include "screens/cashflow/CashFlowAuditPresentation.h"
#include "ui/DelayScheduler.h"
#include "ui/layout/ColumnPart.h"
#include "ui/page/ReportBlock.h"
#include "ui/page/ScreenPage.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QDateEdit;
class QVBoxLayout;

namespace vantrel {

class AppViewModel;
class BusyControls;
class CashFlowAuditModel;
class DateCommit;
class HorizontalScroller;
class ModuleHeader;
class ModuleStatusBar;
class CardChip;
class PaintedCells;
class PoolTextField;
class ProvenanceCard;
class ReportBar;
class SectionCard;
class SegmentedControl;
class SmallButton;
class ThemedLabel;
struct L10nStrings;

// One company line of the screening table: the whole line is a plain button whose click selects it.
// Its texts are painted by one child in the table's columns: the name over the code, then the period
// and the figures, or the failure. A screen reader reads each figure with its column's caption.
class ScreeningRow : public QAbstractButton {
    Q_OBJECT
public:
    ScreeningRow(const CashFlowAuditPresentation::ScreeningLine& entry, const QStringList& captions,
                 QWidget* parent = nullptr);
    const std::string& thscode() const { return thscode_; }
    const PaintedCells* cells() const { return cells_; }

    QSize sizeHint() const override;

protected:
    // Left and Right scroll the table sideways, Home and End to its ends.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::string thscode_;
    PaintedCells* cells_;
};

// The cash-flow quality audit dashboard: the header with the disclosure cut-off, reload and cancel;
// the watch-pool editor; the module's status; and, while the model holds a report, its key figures,
// the screening table, the selected company's bridge and cash evidence, the field completeness, the
// report bar and the provenance card. It fetches nothing itself: every load, re-analysis, order and
// selection is the model's.
class CashFlowAuditView : public ScreenPage {
    Q_OBJECT
public:
    CashFlowAuditView(AppViewModel& viewModel, CashFlowAuditModel& model, QWidget* parent = nullptr);

    // The clock of the date picker's upper bound.
    void setClock(WallClock clock);
    // The timer of the pause after which a day stepped in the date picker is taken.
    void setDayScheduler(DelayScheduler scheduler);

    ModuleHeader* header() const { return header_; }
    QDateEdit* datePicker() const { return datePicker_; }
    ThemedLabel* datePickerLabel() const { return dateLabel_; }
    SmallButton* reloadButton() const { return reload_; }
    SmallButton* cancelButton() const { return cancel_; }
    SectionCard* poolCard() const { return poolCard_; }
    PoolTextField* poolField() const { return poolField_; }
    SmallButton* applyButton() const { return apply_; }
    SmallButton* loadButton() const { return loadPool_; }
    // What the last action on the pool did: an Apply that did not take the text as it stood, or a
    // load; hidden otherwise.
    ThemedLabel* poolNotice() const { return poolNotice_; }
    ModuleStatusBar* statusBar() const { return status_; }
    ReportBar* reportBar() const { return reportBar_; }
    ProvenanceCard* provenanceCard() const { return provenance_; }
    // The report's cards; null while the model holds no report.
    QWidget* reportBlock() const { return block_.widget(); }
    // Whether the block's cards below its key figures, built one a turn after them, are still to come.
    bool isBuildingBlock() const override { return block_.pending(); }

    // Also the unapplied text of the pool field and what the last action on the pool said.
    void discardViewState() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    void retranslate(const L10nStrings& l10n);
    void refreshControls();
    void applyPool();
    void loadPool(bool force);
    void refreshPoolNotice(const L10nStrings& l10n);
    void pickDay(const QDate& day);

    void rebuildBlock();
    void dropBlock();
    void refreshSelection(const CashFlowAuditReport& report, const L10nStrings& l10n);
    void placeSelectionRow(const L10nStrings& l10n);
    QWidget* kpiRow(const CashFlowAuditReport& report, const L10nStrings& l10n) const;
    QWidget* screeningCard(const L10nStrings& l10n);
    void fillTable(const CashFlowAuditReport& report, const L10nStrings& l10n);
    QWidget* selectionRow(const L10nStrings& l10n) const;
    QWidget* bridgeCard(const L10nStrings& l10n) const;
    QWidget* evidenceCard(const L10nStrings& l10n) const;
    QWidget* fieldAuditCard(const CashFlowAuditReport& report, const L10nStrings& l10n) const;

    AppViewModel& viewModel_;
    CashFlowAuditModel& model_;
    WallClock clock_ = systemWallClock();
    ModuleHeader* header_;
    ThemedLabel* dateLabel_;
    QDateEdit* datePicker_;
    DateCommit* dayCommit_;
    SmallButton* reload_;
    SmallButton* cancel_;
    SectionCard* poolCard_;
    PoolTextField* poolField_;
    SmallButton* apply_;
    SmallButton* loadPool_;
    BusyControls* reloadBusy_;
    BusyControls* poolBusy_;
    CardChip* chip_;
    ThemedLabel* poolNotice_;
    std::optional<CashFlowAuditPresentation::PoolAction> lastPoolAction_;
    ModuleStatusBar* status_;
    ReportBar* reportBar_;
    ProvenanceCard* provenance_;
    QVBoxLayout* page_;

    // The block's parts from the top down, each of the build it came from; the selection row also of
    // the company it shows.
    ColumnPart<std::uint64_t> kpiRow_;
    ColumnPart<std::uint64_t> screeningCard_;
    ColumnPart<std::pair<std::uint64_t, std::optional<std::string>>> selectionRow_;
    ColumnPart<std::uint64_t> fieldAuditCard_;
    ReportBlock block_;
    std::uint64_t shownGeneration_ = 0;
    // Of the screening card on show; null until one is.
    SegmentedControl* sortPicker_ = nullptr;
    QWidget* table_ = nullptr;
    HorizontalScroller* tableScroller_ = nullptr;

    // What the block shows, so that a publish that changes none of it leaves the block alone.
    std::optional<CashFlowAuditReport> shownReport_;
    std::optional<AppLanguage> shownLanguage_;
    std::optional<CashFlowAuditSortKey> shownSortKey_;
    std::optional<std::string> shownSelection_;
};

} // namespace vantrel
