/*
 * Builds the industry strength page and keeps it in step with its model. Changes arrive through
 * redraw(), which compares the model with copies of what was last shown and rebuilds only the
 * parts that differ. Clicks go the other way: they change the selection in the model, and the
 * evidence card follows from there. The report's cards are built one step at a time, with a
 * generation number telling a stale card from a current one. The view also holds pointers to the
 * chart, rows and band labels inside those cards, so these must be renewed or cleared together
 * with the cards.
 */
#include "screens/industry/IndustryMatrixView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/IndustryMatrixModel.h"
#include "screens/industry/EvidenceBody.h"
#include "screens/industry/HeatBandGrid.h"
#include "screens/industry/IndustryMatrixPresentation.h"
#include "screens/industry/IndustryRowView.h"
#include "ui/ModelLink.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/charts/BubbleChart.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/HeatCell.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/Spinner.h"
#include "ui/controls/TileGrid.h"
#include "ui/input/BusyControls.h"
#include "ui/input/StockMenu.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/layout/WrappingRow.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace vantrel {

namespace P = IndustryMatrixPresentation;

namespace {

constexpr int rowSpacing = ScreenWidgets::rowSpacing;
constexpr int maximumPageWidth = 1240;
constexpr int pageContentWidth = ScreenWidgets::pageContentWidth(maximumPageWidth);
constexpr int listColumnWidth = 400;
constexpr int bubbleChartHeight = 380;
// Used for the label widgets and for the grid's label column alike, so that the two agree.
constexpr int bandLabelWidth = 110;
constexpr int bandSpacing = 3;
constexpr int bandCellHeight = 18;

// The chart knows its bubbles by QString ids while the model keeps standard strings; no selection
// stays no selection.
std::optional<QString> selectedId(const std::optional<std::string>& code)
{
    return code ? std::optional(uiText(*code)) : std::nullopt;
}

} // namespace

// The parts are added to the page in the order in which they are seen, from the header down to the
// provenance card. Buttons and hint get no text here; retranslate() sets it, also after a change
// of language.
IndustryMatrixView::IndustryMatrixView(AppViewModel& viewModel, IndustryMatrixModel& model, QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model), block_(viewModel.mainExecutor()),
      chip_(new CardChip(this, viewModel))
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    page_ = ScreenWidgets::scrollingPage(this, maximumPageWidth);
    new StockMenu(this, viewModel_);

    refresh_ = new SmallButton;
    rebuild_ = new SmallButton;
    cancel_ = new SmallButton;
    // The flag tells the two buttons apart: false for the incremental refresh, true for rebuilding
    // everything.
    connect(
        refresh_, &QAbstractButton::clicked, this, [this] { model_.refresh(false); });
    connect(
        rebuild_, &QAbstractButton::clicked, this, [this] { model_.refresh(true); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.cancel(); });
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::industryMatrix, {refresh_, rebuild_});
    header_->addReservedTrailing(cancel_);
    busy_ = new BusyControls({refresh_, rebuild_}, cancel_, this);

    status_ = ScreenWidgets::statusBar(page_, model_, l10n);

    hint_ = new RoundedPanel(ThemeColor::surface, std::nullopt, 8);
    hint_->setObjectName(QStringLiteral("emptyHint"));
    hintText_ = new ThemedLabel(TextStyle::callout, ThemeColor::muted);
    hintText_->setWrapping(true);
    auto* hintLayout = new QVBoxLayout(hint_);
    hintLayout->setContentsMargins(16, 16, 16, 16);
    hintLayout->addWidget(hintText_);
    page_->addWidget(hint_);

    evidenceCard_ = new SectionCard(QString());
    evidenceCard_->setObjectName(QStringLiteral("evidenceCard"));
    page_->addWidget(evidenceCard_);
    // The report's cards come and go, so their block is tied to a place ahead of the evidence
    // card, which stays for the life of the page.
    block_.placeBefore(page_, evidenceCard_);

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    provenance_ = ScreenWidgets::provenance(page_, l10n);
    ScreenWidgets::endPage(page_);

    // Comes last because redraw() uses the widgets created above.
    followScreen(this, model_, viewModel_, [this] { redraw(); });
}

void IndustryMatrixView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing the screen reads the cache only; the network waits for the refresh buttons.
    if (!model_.report())
        model_.loadFromCache();
}

// Covers only the widgets that outlive a report. The report's cards get their new texts from
// redraw(), which places them again on a change of language, and the evidence card's title from
// redrawEvidence().
void IndustryMatrixView::retranslate(const L10nStrings& l10n)
{
    refresh_->setText(uiText(l10n.refreshIncremental));
    rebuild_->setText(uiText(l10n.rebuildAll));
    cancel_->setText(uiText(l10n.cancel));
    status_->retranslate(ModuleStatusBar::texts(l10n));
    hintText_->setText(uiText(l10n.industryCacheEmptyHint));
    evidenceCard_->setSubtitle(uiText(l10n.constituentHint));
    reportBar_->retranslate(ReportBar::texts(l10n));
    provenance_->retranslate(ProvenanceCard::texts(l10n));
}

void IndustryMatrixView::redraw()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    // Compared before shownLanguage_ is updated further down, since the card test below needs the
    // answer too.
    const bool languageChanged = shownLanguage_ != language;
    if (languageChanged)
        retranslate(l10n);

    const bool loading = model_.isLoading();
    busy_->setBusy(loading);

    const auto& report = model_.report();
    hint_->setVisible(P::pageContent(report.has_value(), loading || model_.isReadingCache()) ==
                      P::PageContent::emptyHint);
    // The time of the last update counts as well as the report, because the last headline tile
    // shows its day: a refresh that brings an equal report still has to renew that tile.
    if (languageChanged || report != shownReport_ || model_.lastUpdated() != shownLastUpdated_) {
        // The new number makes the cards keyed by generation count as outdated when placeCards()
        // offers them again.
        ++shownGeneration_;
        if (report) {
            placeCards();
            reportBar_->setReport(uiLines(report->promptText()));
            provenance_->setFacts(P::dataTimeText(*report, l10n), P::endpoints(), uiText(l10n.industryMatrixMethod));
        } else {
            // The pointers into the cards go together with the cards; otherwise applySelection()
            // below would reach for widgets of a dropped block.
            block_.drop();
            bubbles_ = nullptr;
            rows_.clear();
            bandLabels_.clear();
            reportBar_->setReport(std::nullopt);
        }
        shownReport_ = report;
        shownLastUpdated_ = model_.lastUpdated();
    }
    shownLanguage_ = language;
    // Runs on every redraw, since the selection can change while the report stays the same.
    applySelection();
    for (QWidget* part : std::initializer_list<QWidget*>{evidenceCard_, reportBar_, provenance_})
        part->setVisible(report.has_value());
    redrawEvidence(l10n);
}

void IndustryMatrixView::applySelection()
{
    const auto& selected = model_.selectedCode();
    // The outer optional tells whether a selection has been applied at all, the inner one whether
    // an industry is selected. "Nothing selected" is thus a state that can be shown and compared,
    // and resetting the outer one forces the work below.
    if (shownSelection_ && *shownSelection_ == selected)
        return;
    shownSelection_ = selected;
    if (bubbles_)
        bubbles_->setSelected(selectedId(selected));
    for (IndustryRowView* row : rows_)
        row->setSelected(selected == row->code());
    // One code can come up several times, as each further block of the band adds its own label for
    // the line.
    for (const auto& [code, label] : bandLabels_)
        if (label)
            label->setColor(selected == code ? ThemeColor::accentStrong : ThemeColor::text);
}

void IndustryMatrixView::selectFromClick(std::optional<std::string> code)
{
    // No code means that the selection is cleared. Only a real selection brings up the chip, which
    // asks for the evidence card through the callback; clearing dismisses it.
    const bool selects = code.has_value();
    model_.select(std::move(code));
    if (selects)
        chip_->afterSelection([this] { return evidenceCard_; });
    else
        chip_->dismiss();
}

void IndustryMatrixView::placeCards()
{
    // The rows are cleared at once because both cards that hold them are rebuilt for each
    // generation. The band's labels are left alone: the band may be kept, and its labels must
    // still follow the selection.
    rows_.clear();
    // One card a turn from the top down, each built from the report on show when its turn comes: a
    // new report starts the cards over. The rows each card brings show the selection at once.
    const std::uint64_t generation = shownGeneration_;
    // Wraps a card's builder as one step of the block. The report is read from the model when the
    // step runs, not when it is queued, so the model must still have one by then.
    const auto step = [this](auto place) {
        return [this, place] {
            place(block_.column(), *model_.report(), viewModel_.interfaceTexts());
            // The selection itself may not have changed, and applySelection() would then return
            // early and leave the new widgets without it. Forgetting what was shown makes it go
            // through all of them.
            shownSelection_.reset();
            applySelection();
        };
    };
    using Report = IndustryStrengthReport;
    // The numbers 0 to 3 passed to place() are the cards' positions in the column and match the
    // order of the steps.
    block_.build({
        step([this, generation](QVBoxLayout* column, const Report& report, const L10nStrings& l10n) {
            // The builder refers to the step's own report and texts, so it has to run inside
            // place() and must not be kept for later.
            kpi_.place(column, 0, generation, [&] { return kpiRow(report, l10n); });
        }),
        step([this, generation](QVBoxLayout* column, const Report& report, const L10nStrings& l10n) {
            first_.place(column, 1, generation, [&] { return firstRow(report, l10n); });
        }),
        // The band's cells read the same in either language: a band that shows them stays, retitled.
        step([this](QVBoxLayout* column, const Report& report, const L10nStrings& l10n) {
            // Keyed by the band's content instead of the generation, so a refresh with the same
            // dates, names and returns keeps the widgets.
            SectionCard* band = band_.place(column, 2, bandContent(report), [&] {
                // Only a rebuild gets here. The old labels have to go before heatBandCard() adds
                // the new ones to the same list.
                bandLabels_.clear();
                return heatBandCard(report, l10n);
            });
            // Set outside the builder so that a kept band gets its titles in the new language too.
            band->setTitle(uiText(l10n.heatBand));
            band->setSubtitle(uiText(l10n.heatBandHint));
        }),
        step([this, generation](QVBoxLayout* column, const Report& report, const L10nStrings& l10n) {
            second_.place(column, 3, generation, [&] { return secondRow(report, l10n); });
        }),
    });
}

QWidget* IndustryMatrixView::kpiRow(const IndustryStrengthReport& report, const L10nStrings& l10n) const
{
    auto* grid = tileGrid(P::kpiTiles(report, model_.lastUpdated(), l10n),
                          {.expectedWidth = pageContentWidth, .keepsCaptions = true});
    grid->setObjectName(QStringLiteral("kpiRow"));
    return grid;
}

QWidget* IndustryMatrixView::firstRow(const IndustryStrengthReport& report, const L10nStrings& l10n)
{
    auto* lists = ScreenWidgets::vstack({industryList(uiText(l10n.strongestIndustries), P::strongest(report), l10n),
                                         industryList(uiText(l10n.rankClimbers), P::topClimbers(report), l10n)},
                                        rowSpacing);
    lists->setMinimumWidth(listColumnWidth);
    lists->layout()->setAlignment(Qt::AlignTop);
    // Where the chart would get less width than the lists, the lists go under it, across the row.
    SectionCard* bubbles = bubbleCard(report, l10n);
    // The same minimum as for the lists: side by side they need twice listColumnWidth plus the
    // spacing, and with less the row wraps.
    bubbles->setMinimumWidth(listColumnWidth);
    auto* row = new QWidget;
    new WrappingRow(row, bubbles, lists, rowSpacing, Qt::AlignTop, WrappingRow::Wrapped::fullWidth);
    return row;
}

SectionCard* IndustryMatrixView::bubbleCard(const IndustryStrengthReport& report, const L10nStrings& l10n)
{
    auto* card = new SectionCard(uiText(l10n.industryMatrixName), uiText(l10n.matrixHint));
    card->setObjectName(QStringLiteral("bubbleCard"));
    // The new chart starts with the model's current selection and replaces the pointer that
    // applySelection() uses.
    bubbles_ = new BubbleChart(P::bubbles(report, l10n), selectedId(model_.selectedCode()), uiText(l10n.rs20),
                               uiText(l10n.rs60), bubbleChartHeight);
    bubbles_->keys().setTitle(uiText(l10n.industryMatrixName));
    // The chart always selects what it hits, the selected bubble included; a miss clears the selection.
    connect(bubbles_, &BubbleChart::selectionRequested, this, [this](const std::optional<QString>& id) {
        // The ids were made from the industries' codes in bubbleItem(), so turning one back into a
        // standard string gives the code that the model expects.
        selectFromClick(id ? std::optional(id->toStdString()) : std::nullopt);
    });
    card->body()->addWidget(bubbles_);
    return card;
}

SectionCard* IndustryMatrixView::industryList(const QString& title,
                                              const std::vector<IndustryStrengthReport::Row>& rows,
                                              const L10nStrings& l10n)
{
    auto* card = new SectionCard(title);
    if (rows.empty())
        card->body()->addWidget(new ThemedLabel(uiText(l10n.noData), TextStyle::caption, ThemeColor::muted));
    for (const auto& row : rows) {
        auto* line = new IndustryRowView(row, model_.selectedCode() == row.thscode, l10n);
        StockMenu::offer(line, namedIdentity(uiName(row.name)));
        // The code is copied into the handler because the row belongs to a list that ends with
        // this call. The selection is read at the time of the click, so a second click on the same
        // line clears it.
        connect(line, &QAbstractButton::clicked, this,
                [this, code = row.thscode] { selectFromClick(P::selectionAfterClick(model_.selectedCode(), code)); });
        card->body()->addWidget(line);
        // The lists share this collection and an industry can be in more than one of them; all its
        // lines are then highlighted together.
        rows_.push_back(line);
    }
    return card;
}

IndustryMatrixView::BandContent IndustryMatrixView::bandContent(const IndustryStrengthReport& report)
{
    // This is the key that decides whether the band is kept. Whatever else the band comes to draw
    // from the report has to be added here, or a kept band would go on showing old data.
    BandContent content{report.recentDates, {}};
    for (const auto& row : P::bandRows(report.rows))
        content.rows.emplace_back(row.thscode, row.name, row.recentReturns);
    return content;
}

SectionCard* IndustryMatrixView::heatBandCard(const IndustryStrengthReport& report, const L10nStrings& l10n)
{
    auto* card = new SectionCard(uiText(l10n.heatBand), uiText(l10n.heatBandHint));
    card->setObjectName(QStringLiteral("heatBandCard"));
    // Also handed to the grid, which can ask for more labels long after this method has returned.
    // It therefore captures only the view and reads the selection afresh on each call, and it
    // records every label so that later selections reach it.
    const auto nameLabel = [this](const IndustryStrengthReport::Row& row) {
        auto* name = ScreenWidgets::line(
            uiName(row.name), TextStyle::caption,
            model_.selectedCode() == row.thscode ? ThemeColor::accentStrong : ThemeColor::text, bandLabelWidth);
        bandLabels_.emplace_back(row.thscode, name);
        return name;
    };
    const std::size_t days = report.recentDates.size();
    std::vector<QWidget*> dates;
    for (std::size_t day = 0; day < days; ++day) {
        auto* date = ScreenWidgets::line(P::dateLabel(report.recentDates[day]), TextStyle::caption2, ThemeColor::muted,
                                         std::nullopt, Qt::AlignHCenter);
        date->setFont(ChartText::system(8));
        dates.push_back(date);
    }
    const std::vector<IndustryStrengthReport::Row> rows = P::bandRows(report.rows);
    std::vector<HeatBandGrid::Line> lines;
    // Ends up as the width of the widest text in the band: texts of 31, 38 and 35 give 38. Blank
    // cells don't count, so a band without any returns leaves it at 0.
    int cellWidth = 0;
    for (const auto& row : rows) {
        HeatBandGrid::Line line{nameLabel(row), {}};
        // Asking for as many cells as there are dates keeps every line in step with the date row,
        // however short its history is.
        for (const auto& value : P::bandCells(row.recentReturns, days)) {
            QWidget* cell = nullptr;
            if (value) {
                const QString text = P::cellText(*value);
                cellWidth = std::max(cellWidth, HeatCell::widthFor(text));
                cell = new HeatCell(*value, P::heatScale, text);
            } else {
                cell = new RoundedPanel(ThemeColor::surface2, std::nullopt, 3);
            }
            // The height is fixed, while the ignored width hint and the zero minimum let the
            // column set the width. A longer text in one cell then can't make its column wider
            // than the others.
            cell->setFixedHeight(bandCellHeight);
            cell->setMinimumWidth(0);
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            line.cells.push_back(cell);
        }
        lines.push_back(std::move(line));
    }
    // The callback owns a copy of the rows because the grid outlives this method. Its line numbers
    // fit that copy, since the lines were made from the same rows in the same order.
    auto* band = new HeatBandGrid(
        std::move(dates), std::move(lines), bandLabelWidth, bandSpacing, cellWidth,
        [nameLabel, rows](std::size_t line) { return nameLabel(rows[line]); }, pageContentWidth);
    band->setObjectName(QStringLiteral("heatBand"));
    card->body()->addWidget(band);
    return card;
}

// Adds its lines to rows_ after those of the first row; clearing here would cut the upper lists
// off from the selection.
QWidget* IndustryMatrixView::secondRow(const IndustryStrengthReport& report, const L10nStrings& l10n)
{
    return ScreenWidgets::stackingPair(industryList(uiText(l10n.weakestIndustries), P::weakest(report), l10n),
                                       industryList(uiText(l10n.rankFallers), P::topFallers(report), l10n),
                                       pageContentWidth);
}

void IndustryMatrixView::redrawEvidence(const L10nStrings& l10n)
{
    // Everything the card's content depends on, language included. An equal state returns early,
    // so a redraw for some other reason doesn't rebuild the evidence or restart the spinner.
    EvidenceState state{model_.isLoadingEvidence(), model_.evidenceError(), model_.evidence(),
                        viewModel_.settings().language};
    if (state == shownEvidence_)
        return;
    evidenceCard_->setTitle(P::evidenceTitle(state.evidence, l10n));
    // Deleting a child widget also takes it out of the card's layout, so the new content doesn't
    // end up below the old.
    delete evidenceContent_;
    const P::EvidenceContent content =
        P::evidenceContent(state.isLoading, state.error.has_value(), state.evidence.has_value());
    // The error and body cases can read their optionals directly, because evidenceContent() picks
    // them only when the value is present.
    switch (content) {
    case P::EvidenceContent::loading:
        evidenceContent_ = new Spinner;
        break;
    case P::EvidenceContent::error: {
        auto* error = new ThemedLabel(uiText(*state.error), TextStyle::callout, ThemeColor::danger);
        error->setWrapping(true);
        evidenceContent_ = error;
        break;
    }
    case P::EvidenceContent::body:
        evidenceContent_ = new EvidenceBody(*state.evidence, l10n);
        break;
    case P::EvidenceContent::empty:
        evidenceContent_ = new ThemedLabel(uiText(l10n.noData), TextStyle::caption, ThemeColor::muted);
        break;
    }
    evidenceContent_->setObjectName(QStringLiteral("evidenceContent"));
    // The spinner keeps its own small size at the leading edge; everything else takes the card's width.
    evidenceCard_->body()->addWidget(evidenceContent_, 0,
                                     content == P::EvidenceContent::loading ? Qt::AlignLeft : Qt::Alignment());
    // Moved only now, since the code above still reads the error and the evidence from it.
    shownEvidence_ = std::move(state);
}

namespace {

// Constructed during static initialisation, it ties the module to this view and to the view
// model's accessor for its model, so no other code has to name the view class.
const ScreenRegistration registration(AgentModule::industryMatrix,
                                      screenOver<IndustryMatrixView>(&AppViewModel::industryMatrix));

} // namespace

} // namespace vantrel
