#pragma once

#include "models/AppLanguage.h"
#include "screens/trend/StockResearchPresentation.h"
#include "ui/controls/SectionCard.h"

#include <optional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vantrel {

class AdaptiveGrid;
class AppViewModel;
class LineSeries;
class MarketTrendModel;
class CardChip;
class ReportBar;
class Spinner;
class ThemedLabel;

// The single-stock research of the market trend screen: a code field and a research button, then,
// once the model's research has trend metrics, their key figures with those of the quant tools, the
// last 120 closes, the most predictive factors and the copyable research text. Everything shown is
// the model's; the card only writes the code field into the model and starts the research.
class StockResearchCard : public SectionCard {
    Q_OBJECT
public:
    StockResearchCard(AppViewModel& viewModel, MarketTrendModel& model, QWidget* parent = nullptr);

    QLineEdit* symbolField() const { return field_; }
    QPushButton* researchButton() const { return button_; }
    Spinner* progressIndicator() const { return spinner_; }
    ThemedLabel* nameText() const { return name_; }
    ThemedLabel* errorText() const { return error_; }
    // The figures, the close line, the factor row and the report bar; hidden without trend metrics.
    QWidget* resultsBlock() const { return results_; }
    // Rebuilt for each new research; null while there is none.
    AdaptiveGrid* kpiGrid() const { return grid_; }
    LineSeries* closeLine() const { return line_; }
    // Null while the model holds no factor report.
    QWidget* factorRow() const { return factorRow_; }
    ReportBar* reportBar() const { return reportBar_; }

    // Puts a code the user clicked elsewhere on the page into the field, and the card into view.
    void takeCode(const QString& code);

private:
    void redraw();
    void retranslate();
    void showResults(const StockResearchPresentation::Results& results);
    void rebuildGrid(const std::vector<StockResearchPresentation::Tile>& tiles);
    void rebuildFactorRow(const std::optional<std::vector<QString>>& chips);
    // Starts the research of the field's code; its results come into view when they arrive.
    void research();

    AppViewModel& viewModel_;
    MarketTrendModel& model_;
    QLineEdit* field_;
    QPushButton* button_;
    Spinner* spinner_;
    ThemedLabel* name_;
    ThemedLabel* error_;
    QWidget* results_;
    QVBoxLayout* resultsLayout_;
    AdaptiveGrid* grid_ = nullptr;
    LineSeries* line_;
    QWidget* factorRow_ = nullptr;
    ThemedLabel* factorLead_ = nullptr;
    ReportBar* reportBar_;
    // What the block shows now and what it was made of, so that a publish that changes nothing of
    // it leaves it alone.
    std::optional<StockResearchPresentation::Results> shown_;
    StockResearchPresentation::ResearchInputs shownInputs_;
    std::optional<AppLanguage> shownLanguage_;
    CardChip* chip_;
    bool shownLoading_ = false;
};

} // namespace vantrel
