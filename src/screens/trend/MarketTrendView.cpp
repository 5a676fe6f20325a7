/*
 * Shows the market trend report with its scope picker and refresh controls, and below it the stock
 * research and data pack cards. The constructor builds the fixed controls once; from then on
 * redraw() copies the model's state into them when something is published. redraw() also derives a
 * block state, compares it with the state, report and language shown last, and calls
 * rebuildBlock() when one of them differs. rebuildBlock() puts up the cards, the empty-cache hint
 * or nothing. placeCards() queues one step a card, and the builders after it turn a report into
 * widgets with texts and figures prepared in MarketTrendPresentation.
 */
#include "screens/trend/MarketTrendView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/MarketTrendModel.h"
#include "research/MarketResearchStore.h"
#include "screens/trend/DataPackDownloadCard.h"
#include "screens/trend/MarketTrendPresentation.h"
#include "screens/trend/StockResearchCard.h"
#include "ui/ModelLink.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/HeatCell.h"
#include "ui/charts/LineCharts.h"
#include "ui/charts/SparkLine.h"
#include "ui/controls/Chip.h"
#include "ui/controls/NoticeBanner.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/TileGrid.h"
#include "ui/input/BusyControls.h"
#include "ui/input/StockMenu.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/layout/KeptPlace.h"
#include "ui/layout/WrappingRow.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ModuleTable.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/style/TextStyles.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantrel {

namespace P = MarketTrendPresentation;
using ScreenWidgets::card;
using ScreenWidgets::hstack;
using ScreenWidgets::label;
using ScreenWidgets::line;

namespace {

constexpr int rowSpacing = ScreenWidgets::rowSpacing;
constexpr int gridGap = 10;
constexpr int maximumPageWidth = 1200;
constexpr int cardPadding = 16;
// The widths the grids usually get, until their first resize says otherwise.
constexpr int pageContentWidth = ScreenWidgets::pageContentWidth(maximumPageWidth);
// The padding on both sides comes off the page's width: 2 * 16 leaves a grid inside a card 32 less
// than one that stands on the page itself.
constexpr int cardContentWidth = pageContentWidth - 2 * cardPadding;

// The two scopes in the picker's order.
constexpr std::string_view scopeTags[] = {MarketResearchStore::industryTag, MarketResearchStore::conceptTag};

// The position of a tag in scopeTags, which is also its segment in the picker. A tag that matches
// neither gives -1, and the picker is made with noneAllowed so that it can stand without a choice.
int scopeIndex(const std::string& tag)
{
    // The bound is the length of scopeTags written out, so a further scope needs this number, the
    // array and both setSegments() calls changed together.
    for (int index = 0; index < 2; ++index)
        if (scopeTags[index] == tag)
            return index;
    return -1;
}

// A percent change in tabular digits. With a width the text is fixed to it and set against the
// right edge, so that the figures of several rows line up; without one it keeps its own size, and
// callers wrap it in whole() where it must not be cut.
ChangeText* change(std::optional<double> percent, TextStyle style, std::optional<int> width = std::nullopt)
{
    auto* text = new ChangeText(percent, true);
    text->setFont(TextStyles::font(style, Digits::tabular));
    if (width) {
        text->setFixedWidth(*width);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return text;
}

// Never narrower than its whole text.
QWidget* whole(FittedText* text)
{
    // Measured once, from the text and font set by now. The font therefore has to be chosen first,
    // as change() does, and a later change of either would leave the old minimum standing.
    text->setMinimumWidth(text->sizeHint().width());
    return text;
}

// The height is fixed in both uses, while a missing width leaves the line to its layout: the index
// tiles let it fill the tile, the sector lines hold it to 70 so that the columns after it align.
SparkLine* spark(const P::TrendFigures& figures, std::optional<int> width, int height)
{
    auto* line = new SparkLine(figures.spark, figures.sparkColor);
    line->setFixedHeight(height);
    if (width)
        line->setFixedWidth(*width);
    return line;
}

// A bare widget with a vertical layout and no margins, to be filled through columnLayout().
QWidget* column(int spacing)
{
    auto* result = new QWidget;
    auto* layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return result;
}

QVBoxLayout* columnLayout(QWidget* column)
{
    // The cast is unchecked, so this may be called only with a widget whose layout is a
    // QVBoxLayout, such as one from column().
    return static_cast<QVBoxLayout*>(column->layout());
}

// Hands back the widget it was given, so that a name can be set in the middle of an expression.
// The name is read as Latin-1.
QWidget* named(QWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The screen's own report, told apart from the stock research's by its name.
ReportBar::Texts trendReportTexts(const L10nStrings& l10n)
{
    return ReportBar::texts(l10n, moduleName(AgentModule::marketTrend, l10n));
}

} // namespace

// shownScope_ starts out as the model's present scope, so the first redraw() does not take it for
// a change and read the cache; that first read is left to showEvent().
MarketTrendView::MarketTrendView(AppViewModel& viewModel, MarketTrendModel& model, QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model),
      block_(viewModel.mainExecutor(), QStringLiteral("reportCards")), shownScope_(model.sectorTag())
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    page_ = ScreenWidgets::scrollingPage(this, maximumPageWidth);

    scopePicker_ = new SegmentedControl(SegmentedControl::Look::callout, SegmentedControl::Choice::noneAllowed);
    scopePicker_->setSegments({uiText(l10n.sectorIndustry), uiText(l10n.sectorConcept)});
    // The picked index leads straight into scopeTags. Nothing is loaded here: the choice goes to
    // the settings, and followScope() reads the cache once the model's tag differs from the one
    // last seen.
    connect(scopePicker_, &SegmentedControl::picked, this,
            [this](int index) { viewModel_.setSectorTag(scopeTags[index]); });
    // The three buttons are made without text. retranslate() gives them their first one during the
    // first redraw(), when no language has been shown yet.
    refresh_ = new SmallButton;
    connect(refresh_, &QAbstractButton::clicked, this, [this] { model_.refresh(false); });
    rebuild_ = new SmallButton;
    connect(rebuild_, &QAbstractButton::clicked, this, [this] { model_.refresh(true); });
    cancel_ = new SmallButton;
    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.cancel(); });
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::marketTrend, {scopePicker_, refresh_, rebuild_});
    header_->addReservedTrailing(cancel_);
    // Refresh and rebuild are grouped against cancel here, so redraw() has a single busy flag to
    // pass on instead of three buttons to switch.
    busy_ = new BusyControls({refresh_, rebuild_}, cancel_, this);
    page_->addWidget(ScreenWidgets::settingsSaveLine(viewModel_, SettingsMember::sectorTag));

    historyNotice_ = new NoticeBanner;
    connect(historyNotice_, &NoticeBanner::dismissed, this, [this] { model_.dismissHistorySetAside(); });
    page_->addWidget(historyNotice_);
    status_ = ScreenWidgets::statusBar(page_, model_, l10n);

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    reportBar_->retranslate(trendReportTexts(l10n));
    // The bar has to be on the page already, since the block takes its place from it: the cards
    // stand above the bar, and the stock research and data pack cards follow below.
    block_.placeBefore(page_, reportBar_);
    stockResearch_ = new StockResearchCard(viewModel_, model_);
    page_->addWidget(stockResearch_);
    // A code clicked on this page is one to research.
    auto* stocks = new StockMenu(this, viewModel_);
    // Opening a stock only fills in the research card's code. The mover rows further down offer
    // such codes.
    stocks->setOpenAction([this](const StockIdentity& stock) { stockResearch_->takeCode(stock.code); });
    dump_ = new DataPackDownloadCard(viewModel_, model_);
    page_->addWidget(dump_);
    ScreenWidgets::endPage(page_);

    // Comes last because redraw() reaches for the picker, the notice, the status and the report
    // bar, which have to exist by then.
    followScreen(this, model_, viewModel_, [this] { redraw(); });
}

// Reads the cache when the page appears without a report. Coming back to a page that has one reads
// nothing, while a page still without one tries again at each showing.
void MarketTrendView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!model_.report())
        model_.loadFromCache();
}

// Called at the head of redraw(), so a scope changed by the picker or elsewhere is noticed in the
// same way.
void MarketTrendView::followScope()
{
    if (model_.sectorTag() == shownScope_)
        return;
    // Noted before the load, because the load publishes and so leads back into redraw(). With the
    // old scope still in place that call would see the change again and start another load.
    shownScope_ = model_.sectorTag();
    model_.loadFromCache(); // publishes, which redraws
}

// Renews the texts of the controls that live as long as the page. The cards are not touched here:
// their texts are fixed when they are built, so redraw() has them built again for a new language.
void MarketTrendView::retranslate(const L10nStrings& l10n)
{
    // redraw() sets the current segment after this, so the choice is stated anew for the replaced
    // segments.
    scopePicker_->setSegments({uiText(l10n.sectorIndustry), uiText(l10n.sectorConcept)});
    refresh_->setText(uiText(l10n.refreshIncremental));
    rebuild_->setText(uiText(l10n.rebuildAll));
    cancel_->setText(uiText(l10n.cancel));
    // A new language changes the width the texts need, so the layouts around the buttons are told
    // to measure them again.
    for (SmallButton* button : {refresh_, rebuild_, cancel_})
        button->updateGeometry();
    status_->retranslate(ModuleStatusBar::texts(l10n));
    reportBar_->retranslate(trendReportTexts(l10n));
}

// Brings the page in line with the model. The shown values are compared first and overwritten
// afterwards, an order that rebuildBlock() depends on as well.
void MarketTrendView::redraw()
{
    followScope();
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    // An empty shownLanguage_ differs from any language, which makes the first pass fill in the
    // texts.
    if (shownLanguage_ != language)
        retranslate(l10n);
    scopePicker_->setCurrentIndex(scopeIndex(model_.sectorTag()));
    busy_->setBusy(model_.isLoading());
    std::optional<QString> notice;
    if (const auto& setAside = model_.historySetAside())
        notice = uiText(setAsideNotice(*setAside, l10n.historySetAsideFormat, l10n.historySetAsideFormat));
    historyNotice_->setNotice(notice, uiText(l10n.noticeDismiss));

    const auto& report = model_.report();
    // While the cache is read or a refresh runs, the hint that the cache is empty may not hold yet.
    const bool busy = model_.isLoading() || model_.isReadingCache();
    // A report at hand wins even during a refresh, so the old cards stay up until a new report
    // comes. Without one, a first showing goes from empty, while the cache is read, to cacheHint
    // if the read finds nothing.
    const BlockState state = report ? BlockState::report : busy ? BlockState::empty : BlockState::cacheHint;
    // Reports are compared by value, so a publish that only moves the progress or brings an equal
    // report leaves the cards alone.
    if (state != shownState_ || report != shownReport_ || language != shownLanguage_) {
        // Raised before rebuildBlock(), since placeCards() takes the number as the key for the
        // cards it has to build again.
        ++shownGeneration_;
        rebuildBlock(state, l10n);
        // The bar holds the report's prompt text, which does not depend on the interface language,
        // so a change of language or state alone does not set it again.
        if (report != shownReport_)
            reportBar_->setReport(report ? std::optional<QString>(uiLines(report->promptText())) : std::nullopt);
        // Written after rebuildBlock(), which reads the former state to decide whether cards or a
        // hint are standing.
        shownState_ = state;
        shownReport_ = report;
    }
    // Kept back until here because both the retranslation and the check of the block compare with
    // the language shown before.
    shownLanguage_ = language;
    reportBar_->setVisible(report.has_value());
}

// Moves the block from the state in shownState_ to the given one. Cards that already stand are
// updated in place, a hint overtaken by a refresh is hidden, and any other change drops the block
// and starts afresh.
void MarketTrendView::rebuildBlock(BlockState state, const L10nStrings& l10n)
{
    const bool cardsShown = block_.widget() && shownState_ == BlockState::report;
    // Dropping the cards here would also rebuild those whose content is unchanged, such as the
    // indices after a change of scope.
    if (state == BlockState::report && cardsShown) {
        placeCards(*model_.report());
        return;
    }
    // Tied to isLoading(), so a mere cache read does not come this way and drops the hint instead.
    if (state == BlockState::empty && shownState_ == BlockState::cacheHint && model_.isLoading()) {
        // A refresh over the hint keeps its place, empty, until the report takes it: the cards
        // below stay where they are meanwhile.
        keepPlaceWhenHidden(block_.widget());
        block_.widget()->hide();
        return;
    }
    // A hint hidden by a refresh goes here too: a report replaces it with cards, and a refresh
    // that ends without one puts up a new hint. For the empty state nothing follows, and the block
    // stays without a widget.
    block_.drop();
    if (state == BlockState::report)
        placeCards(*model_.report());
    else if (state == BlockState::cacheHint)
        block_.put(cacheHint(l10n));
}

void MarketTrendView::placeCards(const MarketTrendReport& report)
{
    // A change of scope changes the sectors alone: the indices and the breadth stay as they are.
    // One card a turn from the top down, each built from the report on show when its turn comes:
    // a new report starts the cards over.
    const std::uint64_t generation = shownGeneration_;
    // Places are counted from the top. With breadth the order is regime 0, indices 1, breadth 2,
    // sectors 3 and rotation 4; without it the sectors move up to 2 and the rotation to 3.
    const int sectorsAt = report.breadth ? 3 : 2;
    // Turns a placing function into a step without arguments. The report and the texts are looked
    // up when the step runs, not captured, so the model must still hold a report by then.
    const auto step = [this](auto place) {
        return [this, place] { place(block_.column(), *model_.report(), viewModel_.interfaceTexts()); };
    };
    block_.build({
        step([this, generation](QVBoxLayout* column, const MarketTrendReport& shown, const L10nStrings& l10n) {
            // The generation is the key, so this row is built again for each new report or
            // language. The builder borrows the report and the texts by reference and is good only
            // during this call.
            regime_.place(column, 0, generation, [&] { return regimeRow(shown, l10n); });
        }),
        step([this](QVBoxLayout* column, const MarketTrendReport& shown, const L10nStrings& l10n) {
            // The language is part of the key because the card's texts are fixed when it is built.
            // A change of scope leaves language and indices equal, and so the card standing.
            indices_.place(column, 1, {viewModel_.settings().language, shown.indices},
                           [&] { return indicesCard(shown, l10n); });
        }),
        step([this](QVBoxLayout* column, const MarketTrendReport& shown, const L10nStrings& l10n) {
            // Takes out a card left by an earlier report that had breadth, which keeps the column
            // in step with the sectorsAt of 2 counted for this case.
            if (!shown.breadth) {
                breadth_.remove(column);
                return;
            }
            // The history belongs to the key, since the board column draws it: a longer history
            // must renew the card even when the day's breadth is the same.
            breadth_.place(column, 2, {viewModel_.settings().language, *shown.breadth, shown.breadthHistory},
                           [&] { return breadthCards(*shown.breadth, shown.breadthHistory, l10n); });
        }),
        // A scope whose series are not cached yet (the other scope's are) says so where its sectors
        // would stand, as the first run does.
        step([this, generation, sectorsAt](QVBoxLayout* column, const MarketTrendReport& shown,
                                           const L10nStrings& l10n) {
            sectors_.place(column, sectorsAt, generation,
                           [&] { return shown.sectors.empty() ? cacheHint(l10n) : sectorRow(shown, l10n); });
        }),
        step([this, generation, sectorsAt](QVBoxLayout* column, const MarketTrendReport& shown,
                                           const L10nStrings& l10n) {
            // Without sectors there is nothing to rotate, and the hint placed by the step before
            // stands alone.
            if (shown.sectors.empty()) {
                rotation_.remove(column);
                return;
            }
            rotation_.place(column, sectorsAt + 1, generation, [&] { return rotationCard(shown, l10n); });
        }),
    });
}

// Serves in two places: as the whole block when there is no report, and in the sectors' place when
// the report has none for this scope.
QWidget* MarketTrendView::cacheHint(const L10nStrings& l10n) const
{
    auto* panel = new RoundedPanel(ThemeColor::surface, std::nullopt, 8);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* hint = label(uiText(l10n.cacheEmptyHint), TextStyle::callout, ThemeColor::muted);
    hint->setWrapping(true);
    layout->addWidget(hint);
    return named(panel, "cacheHint");
}

// The expected width is the page's, not a card's, because these tiles stand on the page without a
// card around them. Three columns of 160 with two gaps of 10 need 500.
QWidget* MarketTrendView::regimeRow(const MarketTrendReport& report, const L10nStrings& l10n) const
{
    return named(tileGrid(P::regimeTiles(report, l10n),
                          {.minimumColumn = 160, .gap = gridGap, .expectedWidth = pageContentWidth}),
                 "regimeRow");
}

QWidget* MarketTrendView::indicesCard(const MarketTrendReport& report, const L10nStrings& l10n) const
{
    // The tiles are made without a parent and handed over to the grid, which lays them out in
    // columns of at least 180: three abreast need 3 * 180 + 2 * 10 = 560.
    std::vector<QWidget*> tiles;
    for (const MarketTrendReport::IndexTrend& index : report.indices)
        tiles.push_back(indexTile(index, l10n));
    return named(card(uiText(l10n.indicesHeader), new AdaptiveGrid(std::move(tiles), 180, gridGap, cardContentWidth)),
                 "indicesCard");
}

QWidget* MarketTrendView::indexTile(const MarketTrendReport::IndexTrend& index, const L10nStrings& l10n) const
{
    const P::IndexTile tile = P::indexTile(index, l10n);
    auto* panel = new RoundedPanel(ThemeColor::background, std::nullopt, 8);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->addWidget(label(tile.name, TextStyle::callout, ThemeColor::text, QFont::Medium));
    head->addStretch(1);
    head->addWidget(label(tile.last, TextStyle::callout, ThemeColor::text, QFont::Normal, Digits::tabular));
    layout->addLayout(head);
    layout->addWidget(spark(tile.figures, std::nullopt, 34));
    // The returns are gathered in a widget of their own so that the wrapping row below can move
    // them as one piece.
    auto* returns = new QWidget;
    auto* figures = new QHBoxLayout(returns);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(8);
    figures->addWidget(label(uiText(l10n.ret20), TextStyle::caption2, ThemeColor::muted));
    // Held at full width, so that a lack of room shows as a need to wrap instead of as a shortened
    // figure.
    figures->addWidget(whole(change(tile.figures.ret20Percent, TextStyle::caption)));
    figures->addWidget(label(uiText(l10n.ret60), TextStyle::caption2, ThemeColor::muted));
    figures->addWidget(whole(change(tile.figures.ret60Percent, TextStyle::caption)));
    figures->addStretch(1);
    // In a narrow tile the alignment takes a line of its own rather than cutting the returns or itself.
    auto* alignment = label(tile.figures.alignment.text, TextStyle::caption2, tile.figures.alignment.color);
    auto* row = new QWidget;
    new WrappingRow(row, returns, alignment, 8);
    layout->addWidget(row);
    return named(panel, "indexTile");
}

// Puts the breadth card and the lists of movers into one widget, because a ColumnPart places and
// removes a single widget. Both therefore come and go with the report's breadth.
QWidget* MarketTrendView::breadthCards(const MarketBreadth& breadth, const std::vector<MarketBreadth>& history,
                                       const L10nStrings& l10n) const
{
    auto* breadthCard = new SectionCard(P::breadthTitle(breadth, l10n));
    breadthCard->setObjectName(QStringLiteral("breadthCard"));
    const TileGridLayout breadthColumns{.minimumColumn = 140, .gap = gridGap, .expectedWidth = cardContentWidth};
    breadthCard->body()->addWidget(named(tileGrid(P::breadthTiles(breadth, l10n), breadthColumns), "breadthTiles"));
    // The distribution takes the width the board column leaves.
    auto* lower = new QWidget;
    auto* lowerRow = new QHBoxLayout(lower);
    lowerRow->setContentsMargins(0, 0, 0, 0);
    lowerRow->setSpacing(rowSpacing);
    // The stretch of 1 against 0 gives the distribution the width that is left over. Both columns
    // are held to the top, so the shorter one does not drift to the middle.
    lowerRow->addWidget(distributionColumn(breadth, l10n), 1, Qt::AlignTop);
    lowerRow->addWidget(boardColumn(breadth, history, l10n), 0, Qt::AlignTop);
    breadthCard->body()->addWidget(lower);

    // Three abreast while each list keeps its figures whole; fewer to a row where they would not.
    std::vector<QWidget*> lists{snapshotList(uiText(l10n.topGainers), breadth.topGainers),
                                snapshotList(uiText(l10n.topLosers), breadth.topLosers),
                                snapshotList(uiText(l10n.topTurnover), breadth.topTurnover)};
    // The widest minimum of the three becomes the column width for all: minimums of 210, 190 and
    // 230 give 230. It has to be taken before the lists are moved into the grid.
    int least = 0;
    for (const QWidget* list : lists)
        least = std::max(least, list->minimumSizeHint().width());
    QWidget* movers = new AdaptiveGrid(std::move(lists), least, rowSpacing, pageContentWidth, 3);
    movers->setObjectName(QStringLiteral("moversRow"));

    QWidget* block = column(rowSpacing);
    columnLayout(block)->addWidget(breadthCard);
    columnLayout(block)->addWidget(movers);
    return named(block, "breadthBlock");
}

QWidget* MarketTrendView::distributionColumn(const MarketBreadth& breadth, const L10nStrings& l10n) const
{
    QWidget* result = column(4);
    columnLayout(result)->addWidget(label(uiText(l10n.breadthDistribution), TextStyle::caption, ThemeColor::muted));
    columnLayout(result)->addWidget(new VerticalBars(P::bucketItems(breadth), ThemeColor::accent, 150));
    columnLayout(result)->addStretch(1);
    return named(result, "distribution");
}

QWidget* MarketTrendView::boardColumn(const MarketBreadth& breadth, const std::vector<MarketBreadth>& history,
                                      const L10nStrings& l10n) const
{
    QWidget* result = column(4);
    // The fixed cells of a row take 56 + 44 + 44 + 64 = 208 and the four gaps of 8 another 32,
    // which leaves 120 of the 360 for the turnover.
    result->setFixedWidth(360);
    QVBoxLayout* layout = columnLayout(result);
    layout->addWidget(label(uiText(l10n.boardsHeader), TextStyle::caption, ThemeColor::muted));
    for (const P::BoardRow& row : P::boardRows(breadth))
        layout->addWidget(
            named(hstack({line(row.board, TextStyle::callout, ThemeColor::text, 56),
                          line(row.up, TextStyle::callout, ThemeColor::up, 44, Qt::AlignRight, Digits::tabular),
                          line(row.down, TextStyle::callout, ThemeColor::down, 44, Qt::AlignRight, Digits::tabular),
                          change(row.medianChange, TextStyle::callout, 64),
                          line(row.turnover, TextStyle::caption, ThemeColor::muted, std::nullopt, Qt::AlignLeft,
                               Digits::tabular)},
                         8, Qt::AlignVCenter, true),
                  "boardRow"));
    // A line needs two points, so with a history of one day or none the caption and the chart are
    // both left out.
    if (history.size() >= 2) {
        auto* caption = label(uiText(l10n.breadthHistory), TextStyle::caption, ThemeColor::muted);
        caption->setContentsMargins(0, 6, 0, 0);
        layout->addWidget(caption);
        layout->addWidget(named(new LineSeries(P::advancingShare(history), ThemeColor::accent, 80, P::percentAxisLabel),
                                "breadthHistory"));
    }
    layout->addStretch(1);
    return named(result, "boards");
}

// The codes and changes are held at full width, and breadthCards() relies on that: the minimum
// width it reads from each list is the one at which those figures are still whole.
QWidget* MarketTrendView::snapshotList(const QString& title, const std::vector<PriceSnapshotItem>& items) const
{
    auto* result = new SectionCard(title);
    for (const P::MoverRow& row : P::moverRows(items)) {
        // The code at the leading edge; the change and the turnover column against the trailing one.
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("moverRow"));
        line->setCursor(Qt::PointingHandCursor);
        // The identity carries the code alone, which is all that takeCode() uses when the stock is
        // opened.
        StockMenu::offer(line, StockIdentity{row.code, QString()});
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        // Qualified because the local widget named line hides the function of that name.
        layout->addWidget(whole(ScreenWidgets::line(row.code, TextStyle::caption, ThemeColor::text, std::nullopt,
                                                    Qt::AlignLeft, Digits::tabular)));
        layout->addStretch(1);
        layout->addWidget(whole(change(row.change, TextStyle::caption)));
        // The fixed width makes the turnover a column, and so the changes before it end at the
        // same edge in each row.
        layout->addWidget(ScreenWidgets::line(row.turnover, TextStyle::caption, ThemeColor::muted, 56, Qt::AlignRight,
                                              Digits::tabular));
        result->body()->addWidget(line);
    }
    // Takes up the spare height, so that a short list beside a longer one keeps its rows at the
    // top.
    result->body()->addStretch(1);
    return result;
}

// Both halves use the same list builder, so strongest and weakest differ only in title and in the
// sectors picked for them.
QWidget* MarketTrendView::sectorRow(const MarketTrendReport& report, const L10nStrings& l10n) const
{
    return named(ScreenWidgets::stackingPair(
                     sectorList(uiText(l10n.strongestSectors), P::strongestSectors(report), l10n),
                     sectorList(uiText(l10n.weakestSectors), P::weakestSectors(report), l10n), pageContentWidth),
                 "sectorRow");
}

QWidget* MarketTrendView::sectorList(const QString& title, const std::vector<SectorTrend>& sectors,
                                     const L10nStrings& l10n) const
{
    auto* result = new SectionCard(title);
    for (const SectorTrend& sector : sectors) {
        const P::TrendFigures figures = P::trendFigures(sector.metrics, sector.closes, l10n);
        const P::ScoreChip chip = P::scoreChip(sector.metrics.score());
        auto* score = new Chip(chip.text, chip.background, chip.foreground);
        // The score must stay readable, so when a line runs short of room it is the alignment text
        // at the end that gives way.
        score->label()->setCuttable(false);
        // The fixed cells take 110 + 70 + 60 + 60 = 300 and the five gaps of 8 another 40, so 340
        // are gone before the chip and the alignment text get theirs.
        QWidget* sectorLine =
            named(hstack({line(uiName(sector.name), TextStyle::callout, ThemeColor::text, 110), score,
                          spark(figures, 70, 20), change(figures.ret20Percent, TextStyle::caption, 60),
                          change(figures.ret60Percent, TextStyle::caption, 60),
                          // Shortened, whole on hover, where the two cards stand side by side on a narrow page.
                          line(figures.alignment.text, TextStyle::caption2, figures.alignment.color)},
                         8, Qt::AlignVCenter, true),
                  "sectorLine");
        // Offered by name, since a sector line has no stock code to give.
        StockMenu::offer(sectorLine, namedIdentity(uiName(sector.name)));
        result->body()->addWidget(sectorLine);
    }
    result->body()->addStretch(1);
    return result;
}

// Lays the map out as a grid with the day labels in row 0 and the sector names in column 0. Day
// index d stands in column d + 1, so five dates fill columns 1 to 5, and the sectors begin at row
// 1.
QWidget* MarketTrendView::rotationCard(const MarketTrendReport& report, const L10nStrings& l10n) const
{
    auto* map = new QWidget;
    map->setObjectName(QStringLiteral("heatMap"));
    auto* cells = new QGridLayout(map);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(3);
    // The same 100 as the name labels below, so the day columns start at one edge even before
    // there are rows.
    cells->setColumnMinimumWidth(0, 100);
    QFont dayFont = TextStyles::font(TextStyle::caption2);
    dayFont.setPixelSize(9);
    const int days = static_cast<int>(report.recentDates.size());
    for (int day = 0; day < days; ++day) {
        auto* dayText = label(P::dayLabel(report.recentDates[static_cast<std::size_t>(day)]), TextStyle::caption2,
                              ThemeColor::muted);
        dayText->setFont(dayFont);
        dayText->setAlignment(Qt::AlignCenter);
        dayText->setMinimumWidth(0);
        cells->addWidget(dayText, 0, day + 1);
        // Equal stretches share the remaining width evenly among the days; the name column has
        // none and does not grow with them.
        cells->setColumnStretch(day + 1, 1);
    }
    int rowIndex = 1;
    for (const P::HeatRow& row : P::rotationRows(report)) {
        cells->addWidget(line(row.name, TextStyle::caption, ThemeColor::text, 100), rowIndex, 0);
        for (int day = 0; day < days; ++day) {
            // The index is not checked: each row has to bring a place for each recent date, empty
            // where there is no value.
            const std::optional<double> value = row.returns[static_cast<std::size_t>(day)];
            // A day without a value gets a plain panel, so that it is not mistaken for a return of
            // zero. The cast gives both branches one pointer type, which the conditional needs.
            QWidget* cell = value ? static_cast<QWidget*>(new HeatCell(*value, P::rotationScale, P::heatText(*value)))
                                  : new RoundedPanel(ThemeColor::surface2, std::nullopt, 3);
            // One height for both kinds of cell keeps a row level where values are missing.
            cell->setFixedHeight(20);
            cell->setMinimumWidth(0);
            cells->addWidget(cell, rowIndex, day + 1);
        }
        ++rowIndex;
    }
    return named(card(uiText(l10n.rotationHeatmap), map), "rotationCard");
}

namespace {

// Registers the screen as a side effect of building this object with the program's other statics,
// so nothing here calls it by name. The view is paired with the model that
// AppViewModel::marketTrend leads to.
const ScreenRegistration registration(AgentModule::marketTrend,
                                      screenOver<MarketTrendView>(&AppViewModel::marketTrend));

} // namespace

} // namespace vantrel
