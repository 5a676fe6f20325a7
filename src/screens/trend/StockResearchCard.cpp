/*
 * Takes a stock symbol, has the model research it and shows the outcome as tiles, a price line,
 * factor chips and a report. Input goes one way, from the field to MarketTrendModel, and comes
 * back through redraw(), which runs on publishes of either model. redraw() works the results out
 * again only when their inputs or the language changed, and showResults() replaces the tiles and
 * chips only where they differ. For this shown_ has to hold the earlier results until
 * showResults() is through.
 */
#include "screens/trend/StockResearchCard.h"

#include "models/AppViewModel.h"
#include "models/MarketTrendModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/charts/LineCharts.h"
#include "ui/controls/Chip.h"
#include "ui/controls/ChipRow.h"
#include "ui/controls/Spinner.h"
#include "ui/controls/TileGrid.h"
#include "ui/input/BusyControls.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/CardChip.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel {

namespace SR = StockResearchPresentation;

namespace {

constexpr int resultSpacing = 10;
constexpr int symbolFieldWidth = 180;
constexpr int minimumTileWidth = 130;
constexpr int closeLineHeight = 140;
// The grid's width until its first resize: about a card on the widest page.
constexpr int expectedGridWidth = 1020;

// The stock's report, told apart from the screen's by its name.
ReportBar::Texts stockReportTexts(const L10nStrings& l10n)
{
    return ReportBar::texts(l10n, uiText(l10n.stockResearch));
}

} // namespace

// resultsLayout_ is built on results_, so results_ has to be declared before it. Title, hint and
// button text are left open here and filled in by the first redraw().
StockResearchCard::StockResearchCard(AppViewModel& viewModel, MarketTrendModel& model, QWidget* parent)
    : SectionCard(QString(), QString(), parent), viewModel_(viewModel), model_(model), field_(new QLineEdit),
      button_(new QPushButton), spinner_(new Spinner(16)),
      name_(new ThemedLabel(TextStyle::callout, ThemeColor::muted)),
      error_(new ThemedLabel(TextStyle::callout, ThemeColor::danger)), results_(new QWidget),
      resultsLayout_(new QVBoxLayout(results_)), line_(new LineSeries({}, ThemeColor::text, closeLineHeight)),
      reportBar_(new ReportBar(stockReportTexts(viewModel.interfaceTexts()))), chip_(new CardChip(this, viewModel))
{
    setObjectName(QStringLiteral("stockResearchCard"));
    body()->setSpacing(resultSpacing);

    auto* input = new QWidget;
    input->setObjectName(QStringLiteral("inputRow"));
    QHBoxLayout* inputRow = ScreenWidgets::rowLayout(input, 8);
    field_->setFixedWidth(symbolFieldWidth);
    inputRow->addWidget(field_, 0, Qt::AlignVCenter);
    inputRow->addWidget(button_, 0, Qt::AlignVCenter);
    inputRow->addWidget(spinner_, 0, Qt::AlignVCenter);
    inputRow->addWidget(name_, 0, Qt::AlignVCenter);
    inputRow->addStretch(1);
    body()->addWidget(input);

    error_->setWrapping(true);
    error_->setSelectable(true);
    body()->addWidget(error_);

    resultsLayout_->setContentsMargins(0, 0, 0, 0);
    resultsLayout_->setSpacing(resultSpacing);
    // These two stay for the card's lifetime. The tiles are later put in above the line and the
    // factor row between line and bar.
    resultsLayout_->addWidget(line_);
    resultsLayout_->addWidget(reportBar_);
    body()->addWidget(results_);

    // textEdited reports typing but not setText(), so redraw() can write the field without sending
    // the text back to the model.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setStockSymbol(text.toStdString()); });
    connect(field_, &QLineEdit::returnPressed, this, &StockResearchCard::research);
    connect(button_, &QPushButton::clicked, this, &StockResearchCard::research);

    followModel(
        this, model_, [this] { redraw(); });
    // The second model is followed for the language, which the research model does not carry.
    followModel(this, viewModel_, [this] { redraw(); });
    redraw();
}

// Shared by the button and the Return key. The chip is told first, so that it is ready should the
// model publish while the call still runs.
void StockResearchCard::research()
{
    chip_->expect();
    model_.researchStock();
}

// Enters the symbol without starting the research. The field itself is filled by redraw(), from
// the model.
void StockResearchCard::takeCode(const QString& code)
{
    model_.setStockSymbol(code.toStdString());
    chip_->afterSelection([this] { return this; });
}

void StockResearchCard::retranslate()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    setTitle(uiText(l10n.stockResearch));
    setSubtitle(uiText(l10n.stockResearchHint));
    field_->setPlaceholderText(uiText(l10n.aShareSymbolHint));
    field_->setAccessibleName(uiText(l10n.stockResearch)); // named by its card, not by its placeholder
    button_->setText(uiText(l10n.research));
    // There is no lead label while no factor row is shown; a row built later takes its text in the
    // current language itself.
    if (factorLead_)
        factorLead_->setText(uiText(l10n.factorToolName));
    reportBar_->retranslate(stockReportTexts(l10n));
}

void StockResearchCard::redraw()
{
    const AppLanguage language = viewModel_.settings().language;
    // Remembered in a local, because shownLanguage_ is overwritten before the results below ask
    // whether the language changed.
    const bool relabel = shownLanguage_ != language;
    if (relabel)
        retranslate();
    shownLanguage_ = language;

    const QString symbol = typedText(model_.stockSymbol());
    // setText() moves the cursor to the end, so writing an equal text would throw it there while
    // someone types in the middle of the symbol.
    if (field_->text() != symbol)
        field_->setText(symbol);
    setEnabledKeepingFocus(*button_, SR::canResearch(model_.stockSymbol(), model_.isLoadingStock()));
    spinner_->setVisible(model_.isLoadingStock());
    name_->setText(uiText(model_.stockName().value_or(std::string())));
    name_->setVisible(model_.stockName().has_value());
    error_->setText(uiText(model_.stockError().value_or(std::string())));
    error_->setVisible(model_.stockError().has_value());

    // A new language counts as a change too, since the results carry finished texts.
    if (relabel || !shownInputs_.sameAs(model_)) {
        shownInputs_ = SR::ResearchInputs::of(model_);
        auto results = SR::results(shownInputs_, model_.stockPromptText(), viewModel_.interfaceTexts());
        // Compared and shown before shown_ is replaced, as showResults() needs the earlier results
        // to tell which parts differ.
        if (results && results != shown_)
            showResults(*results);
        shown_ = std::move(results);
    }
    // Without results the old widgets are merely hidden. shown_ is empty by then, so the next
    // results rebuild the tiles and the factor row in any case.
    results_->setVisible(shown_.has_value());
    // Only the step from loading to idle counts, so later publishes do not point the chip again.
    if (shownLoading_ && !model_.isLoadingStock())
        chip_->point(results_); // the research asked for is done
    shownLoading_ = model_.isLoadingStock();
}

// The line and the report bar take new contents in place, while the tiles and chips are fixed when
// built and have to be replaced.
void StockResearchCard::showResults(const SR::Results& results)
{
    if (!shown_ || shown_->tiles != results.tiles)
        rebuildGrid(results.tiles);
    line_->setPoints(results.closes);
    line_->setColor(results.lineColor);
    if (!shown_ || shown_->factorChips != results.factorChips)
        rebuildFactorRow(results.factorChips);
    reportBar_->setReport(results.report);
}

void StockResearchCard::rebuildGrid(const std::vector<SR::Tile>& tiles)
{
    auto* grid =
        tileGrid(tiles, {.minimumColumn = minimumTileWidth, .gap = resultSpacing, .expectedWidth = expectedGridWidth});
    delete grid_;
    grid_ = grid;
    grid_->setObjectName(QStringLiteral("kpiGrid"));
    resultsLayout_->insertWidget(0, grid_);
    grid_->show(); // at once, not when the layout's queued show comes round
}

void StockResearchCard::rebuildFactorRow(const std::optional<std::vector<QString>>& chips)
{
    // The lead label goes down with its row, so both pointers are cleared; otherwise retranslate()
    // would write to a deleted label.
    delete factorRow_;
    factorRow_ = nullptr;
    factorLead_ = nullptr;
    // No list means no row, whereas an empty list would still give a row with its lead.
    if (!chips)
        return;
    factorLead_ =
        new ThemedLabel(uiText(viewModel_.interfaceTexts().factorToolName), TextStyle::caption, ThemeColor::muted);
    std::vector<Chip*> shown;
    for (const QString& text : *chips)
        shown.push_back(new Chip(text, ThemeColor::accentSoft, ThemeColor::text));
    factorRow_ = new ChipRow(factorLead_, std::move(shown));
    factorRow_->setObjectName(QStringLiteral("factorRow"));
    // The bar's place is looked up because the tiles shift it: with tiles at 0, line at 1 and bar
    // at 2, the row goes in at 2 and the bar moves to 3.
    resultsLayout_->insertWidget(resultsLayout_->indexOf(reportBar_), factorRow_);
    factorRow_->show();
}

} // namespace vantrel
