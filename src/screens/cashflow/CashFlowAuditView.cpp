/*
 * Builds the cash-flow audit page and keeps it in step with its model. The header, pool card,
 * status line and report bar live as long as the view, while the report's block of cards above the
 * report bar is built in steps and replaced when the report or the language changes. User input
 * goes to the models first; redraw(), handed to followScreen, then compares what the model holds
 * with what was last shown and picks the smallest refresh that covers the difference. That
 * comparison rests on the shown... members, so code that fills the page has to record what it
 * showed.
 */
#include "screens/cashflow/CashFlowAuditView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/CashFlowAuditModel.h"
#include "screens/cashflow/CashFlowAuditPresentation.h"
#include "screens/cashflow/PoolTextField.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/charts/WaterfallChart.h"
#include "ui/controls/CalendarPopup.h"
#include "ui/controls/CellFonts.h"
#include "ui/controls/PaintedCells.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/TileGrid.h"
#include "ui/input/AccessibleNames.h"
#include "ui/input/BusyControls.h"
#include "ui/input/DateCommit.h"
#include "ui/input/StockMenu.h"
#include "ui/input/WheelPassThrough.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/layout/HorizontalScroller.h"
#include "ui/layout/KeptPlace.h"
#include "ui/layout/WrappingRow.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/style/TextStyles.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

namespace P = CashFlowAuditPresentation;

namespace {

constexpr int rowSpacing = ScreenWidgets::rowSpacing;
constexpr int maximumPageWidth = 1240;
constexpr int pageContentWidth = ScreenWidgets::pageContentWidth(maximumPageWidth);
// The header and the rows both lay out from these widths, so a change here moves captions and
// figures together. Ten columns, 130 + 70 + 8 × 92 with nine gaps of 8, come to 1008 pixels.
constexpr int nameColumn = 130;
constexpr int periodColumn = 70;
constexpr int metricColumn = 92;
constexpr int columnSpacing = 8;
// Serves as the date field's display format and for turning days into text and back, so it has to
// match the form that P::dayText writes and P::dayCutOff reads.
const QString dayPattern = QStringLiteral("yyyy-MM-dd");

using ScreenWidgets::columnLayout;
using ScreenWidgets::line;
using ScreenWidgets::rowLayout;

// A text that wraps onto as many lines as its fixed width needs.
ThemedLabel* wrapping(const QString& text, TextStyle style, Tint color, int width, Qt::Alignment alignment)
{
    auto* result = new ThemedLabel(text, style, color);
    result->setWrapping(true);
    // Vertical centring is added here, so callers pass only the horizontal side.
    result->setAlignment(alignment | Qt::AlignVCenter);
    result->setFixedWidth(width);
    return result;
}

// Stands in both cards of the selected company when there is no company or it has no period.
ThemedLabel* noDataLine(const L10nStrings& l10n)
{
    auto* result = new ThemedLabel(uiText(l10n.noData), TextStyle::caption, ThemeColor::muted);
    result->setObjectName(QStringLiteral("noData"));
    return result;
}

// The tiles abreast while each keeps its figure whole, on further rows where the card is narrower.
QWidget* tileRow(const std::vector<P::Tile>& tiles)
{
    // An empty tile list still asks for one column; five tiles may stand five abreast.
    const int columns = static_cast<int>(std::max<std::size_t>(tiles.size(), 1));
    auto* row = tileGrid(tiles, {.expectedWidth = maximumPageWidth, .maximumColumns = columns, .fitsFigures = true});
    row->setObjectName(QStringLiteral("tileRow"));
    return row;
}

// Goes through the Shanghai day's text, so the result doesn't depend on the machine's time zone:
// 17:00 UTC on 1 March is 01:00 on 2 March in Shanghai and gives 2 March. A time that dayText can
// only show as a dash gives an invalid date.
QDate qtDay(std::chrono::system_clock::time_point instant)
{
    return QDate::fromString(P::dayText(instant), dayPattern);
}

// The column captions of the screening table, in the table's column widths.
QWidget* screeningHeader(const L10nStrings& l10n)
{
    // Indexed from 0 to 9 below without a check, so the list must hold ten captions: company,
    // period and the eight metrics.
    const QStringList captions = P::headerCaptions(l10n);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("screeningHeader"));
    auto* layout = rowLayout(header, columnSpacing);
    HorizontalScroller::addPinned(
        layout, wrapping(captions[0], TextStyle::caption2, ThemeColor::muted, nameColumn, Qt::AlignLeft));
    layout->addWidget(wrapping(captions[1], TextStyle::caption2, ThemeColor::muted, periodColumn, Qt::AlignLeft));
    // Seven metric captions stay on one line each; the tenth caption, set after the loop, may wrap
    // within the same width.
    for (int i = 2; i < 9; ++i)
        layout->addWidget(line(captions[i], TextStyle::caption2, ThemeColor::muted, metricColumn, Qt::AlignRight));
    layout->addWidget(wrapping(captions[9], TextStyle::caption2, ThemeColor::muted, metricColumn, Qt::AlignRight));
    layout->addStretch(1); // the columns stay at the leading edge, over the rows' columns
    return header;
}

// The line's cells, laid out as the name column's two lines and a fitted text per further column.
void fillScreeningCells(PaintedCells* cells, const P::ScreeningLine& entry)
{
    const CellFonts& fonts = CellFonts::shared();
    // The spacing is the header's, and the side margins are set to 0 below, so that no inset
    // shifts the figures away from their captions.
    auto* layout = rowLayout(cells, columnSpacing);
    layout->setContentsMargins(0, 3, 0, 3);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    // The accent colour is the only visible mark of the selected line, as ScreeningRow paints no
    // background or frame of its own.
    names->addItem(cells->text(entry.name, fonts.name, entry.isSelected ? ThemeColor::accentStrong : ThemeColor::text,
                               {.width = nameColumn, .pinned = true}));
    names->addItem(cells->text(entry.code, fonts.smallFigures, ThemeColor::muted,
                               {.width = nameColumn, .digits = Digits::tabular, .pinned = true}));
    layout->addLayout(names);
    // A failed company has a message where the period and the metrics would be. The message gets
    // the stretch, so it takes the remaining width, and the early return leaves out the closing
    // stretch that would share it.
    if (entry.failure) {
        layout->addItem(cells->text(*entry.failure, fonts.caption, ThemeColor::danger));
        layout->setStretch(layout->count() - 1, 1);
        return;
    }
    layout->addItem(cells->text(entry.periodLabel, fonts.figures, ThemeColor::muted,
                                {periodColumn, true, Qt::AlignLeft, Digits::tabular}));
    for (const P::Cell& cell : entry.cells) {
        // A missing figure becomes the dash in the disabled colour here. The row's constructor
        // makes its accessible values with the same call, so the drawn and the announced texts
        // agree.
        const ValuePresentation shown = ValueText::present(cell.text, cell.color);
        layout->addItem(
            cells->text(shown.text, fonts.figures, shown.color, {metricColumn, true, Qt::AlignRight, Digits::tabular}));
    }
    layout->addStretch(1);
}

// One company's line of the field completeness: its name, then its error or its periods, missing fields
// and latest report day, each centred on the line.
QWidget* companyAuditRow(const P::CompanyAuditLine& entry)
{
    const CellFonts& fonts = CellFonts::shared();
    auto* cells = new PaintedCells;
    auto* layout = rowLayout(cells, 8);
    // setStretch works by index, so it has to follow addItem, where the new cell is the last item,
    // at count() - 1.
    const auto add = [&](PaintedCells::Cell* cell, int stretch = 0) {
        cell->setAlignment(Qt::AlignVCenter);
        layout->addItem(cell);
        layout->setStretch(layout->count() - 1, stretch);
    };
    add(cells->text(entry.name, fonts.caption, ThemeColor::text, {.width = 84}));
    // The error replaces the rest of the line and takes the free width itself; a normal line ends
    // in an empty stretch instead.
    if (entry.error) {
        add(cells->text(*entry.error, fonts.small, ThemeColor::danger), 1);
        return cells;
    }
    add(cells->text(entry.periods, fonts.small, ThemeColor::muted));
    add(cells->text(entry.missing, fonts.small, entry.missingColor));
    add(cells->text(entry.reportDay, fonts.smallFigures, ThemeColor::muted,
                    {std::nullopt, true, Qt::AlignLeft, Digits::tabular}));
    layout->addStretch(1);
    return cells;
}

} // namespace

// The painted cells are made without a parent; adding them to the row's layout at the end hands
// them to the row. A row never changes after this: a new selection or order makes new rows in
// fillTable().
ScreeningRow::ScreeningRow(const P::ScreeningLine& entry, const QStringList& captions, QWidget* parent)
    : QAbstractButton(parent), thscode_(entry.thscode), cells_(new PaintedCells)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the row but a mouse click doesn't give it the focus, so the focus that
    // fillTable() carries over to a new row came from the keyboard or from code.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fillScreeningCells(cells_, entry);
    // Every column, each with its caption, however far the table is scrolled.
    QStringList values{entry.periodLabel};
    // The period label and the eight cells make nine values, which pair with the nine captions
    // left once mid(1) drops the company's. Adding a column means extending both lists in the same
    // order.
    for (const P::Cell& cell : entry.cells)
        values << ValueText::present(cell.text, cell.color).text;
    const QStringList figures =
        entry.failure ? QStringList{*entry.failure} : AccessibleNames::figures(captions.mid(1), values);
    setAccessibleName(AccessibleNames::row({entry.name, entry.code}, figures));
    AccessibleNames::setSelected(*this, entry.isSelected);
    // The cells take no press of their own: a click anywhere on the line reaches the button.
    rowLayout(this, 0)->addWidget(cells_);
}

// With the fixed vertical policy this hint is the row's exact height, so it comes from the layout
// that holds the cells. The base class answers while there is no layout yet.
QSize ScreeningRow::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

// The scroller gets each key first, so a focused row can move the table sideways. Keys it doesn't
// use go on to the button, where Space presses the row.
void ScreeningRow::keyPressEvent(QKeyEvent* event)
{
    if (!HorizontalScroller::scrollByKey(this, *event))
        QAbstractButton::keyPressEvent(event);
}

// QAbstractButton leaves this pure virtual, so the row has to define it even though it draws
// nothing.
void ScreeningRow::paintEvent(QPaintEvent*)
{
    // Plain: the line's texts are its only marks.
}

CashFlowAuditView::CashFlowAuditView(AppViewModel& viewModel, CashFlowAuditModel& model, QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model), block_(viewModel.mainExecutor())
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    page_ = ScreenWidgets::scrollingPage(this, maximumPageWidth);
    chip_ = new CardChip(this, viewModel_);
    new StockMenu(this, viewModel_);

    dateLabel_ = new ThemedLabel(TextStyle::caption, ThemeColor::muted);
    datePicker_ = new QDateEdit;
    datePicker_->setCalendarPopup(true);
    CalendarPopup::follow(datePicker_, viewModel_);
    datePicker_->setDisplayFormat(dayPattern);
    // Qt's date fields step their value on a wheel turn, which here would change the cut-off while
    // the user only means to scroll.
    passWheelToPage(datePicker_);
    TextStyles::apply(datePicker_, TextStyle::caption, Digits::tabular);
    // Measured after the text style is applied, since the width depends on that font. With tabular
    // digits, ten characters of this pattern are as wide as any date shown.
    datePicker_->setFixedWidth(QFontMetrics(datePicker_->font()).horizontalAdvance(QStringLiteral("8888-88-88")) + 40);
    reload_ = new SmallButton(QStringLiteral("arrow.clockwise"));
    cancel_ = new SmallButton;
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::cashFlowAudit, {dateLabel_, datePicker_, reload_});
    header_->addReservedTrailing(cancel_);
    reloadBusy_ = new BusyControls({reload_}, cancel_, this);
    // A day stepped through with the arrows re-analyses once, where the user stops, not at every step.
    dayCommit_ = new DateCommit(
        datePicker_, [this](const QDate& day) { pickDay(day); });
    // Forced: every code of the pool is fetched again. The pool card's own load button passes
    // false and leaves out the codes already held.
    connect(
        reload_, &QAbstractButton::clicked, this, [this] { loadPool(true); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.cancel(); });

    poolCard_ = new SectionCard(QString(), QString());
    poolCard_->setObjectName(QStringLiteral("poolCard"));
    poolField_ = new PoolTextField;
    // Made without a caption, like the load and cancel buttons; retranslate() gives them their
    // texts.
    apply_ = new SmallButton;
    loadPool_ = new SmallButton;
    // The cancel stands in the header, out of view of these: they keep the focus while their load runs.
    poolBusy_ = new BusyControls({apply_, loadPool_}, nullptr, this);
    auto* poolRow = new QWidget;
    auto* poolLayout = rowLayout(poolRow, 8);
    poolLayout->addWidget(poolField_, 1, Qt::AlignVCenter);
    poolLayout->addWidget(apply_, 0, Qt::AlignVCenter);
    poolLayout->addWidget(loadPool_, 0, Qt::AlignVCenter);
    poolCard_->body()->addWidget(poolRow);
    poolNotice_ = new ThemedLabel(TextStyle::caption, ThemeColor::muted);
    poolNotice_->setObjectName(QStringLiteral("poolNotice"));
    poolNotice_->setWrapping(true);
    keepLinePlace(poolNotice_);
    poolNotice_->hide();
    poolCard_->body()->addWidget(poolNotice_);
    poolCard_->body()->addWidget(ScreenWidgets::settingsSaveLine(viewModel_, SettingsMember::cashFlowPool));
    // Submitting the field and pressing Apply take the same path.
    connect(poolField_, &PoolTextField::submitted, this, &CashFlowAuditView::applyPool);
    connect(apply_, &QAbstractButton::clicked, this, &CashFlowAuditView::applyPool);
    connect(loadPool_, &QAbstractButton::clicked, this, [this] { loadPool(false); });
    page_->addWidget(poolCard_);

    status_ = ScreenWidgets::statusBar(page_, model_, l10n);

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    // The report's cards go in front of the report bar, so the bar has to be on the page before
    // this call.
    block_.placeBefore(page_, reportBar_);
    provenance_ = ScreenWidgets::provenance(page_, l10n);
    provenance_->setObjectName(QStringLiteral("provenanceCard"));
    ScreenWidgets::endPage(page_);

    // Comes last because redraw() uses the widgets made above.
    followScreen(this, model_, viewModel_, [this] { redraw(); });
}

// The clock sets the latest day the date field accepts, so the controls are refreshed at once
// rather than at the model's next change.
void CashFlowAuditView::setClock(WallClock clock)
{
    clock_ = std::move(clock);
    refreshControls();
}

// Replaces the timing by which the date field's steps are gathered into one pickDay().
void CashFlowAuditView::setDayScheduler(DelayScheduler scheduler)
{
    dayCommit_->setScheduler(std::move(scheduler));
}

void CashFlowAuditView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only an empty field is filled, so a text typed but not yet applied survives leaving the page
    // and coming back.
    if (poolField_->text().isEmpty())
        poolField_->setText(P::poolText(model_.pool()));
    // A report already there, or a load under way, is kept; showing the page again doesn't start
    // another load.
    if (!model_.report() && !model_.isLoading())
        model_.load(false);
}

void CashFlowAuditView::discardViewState()
{
    ScreenPage::discardViewState();
    // The empty text is what makes the next showEvent() fill the field from the stored pool.
    poolField_->setText(QString());
    lastPoolAction_.reset();
    refreshPoolNotice(viewModel_.interfaceTexts());
}

void CashFlowAuditView::applyPool()
{
    // A text without any code keeps the applied pool (the notice says so); either way the field then
    // shows the stored pool, which is what the title counts.
    P::PoolInput input = P::readPool(poolField_->text().toStdString());
    // The pool is stored before the field and the notice are refreshed, as both read it back from
    // the model. Writing an empty list here would wipe the pool.
    if (!input.codes.empty())
        viewModel_.setCashFlowPool(input.codes);
    // The whole reading is kept, not just its codes: for "600519, abc, 600519" the notice can tell
    // of one repeat and of the word "abc" after the field has gone back to the stored pool.
    lastPoolAction_ = std::move(input);
    poolField_->setText(P::poolText(model_.pool()));
    refreshPoolNotice(viewModel_.interfaceTexts());
    model_.load(false);
}

void CashFlowAuditView::loadPool(bool force)
{
    // Asked before load() starts, since the load changes what is held. With 9 of 12 codes held, an
    // unforced press notes 3 fetched and 9 held.
    const auto scope = model_.loadScope(force);
    lastPoolAction_ = P::PoolLoad{.fetched = scope.fetched, .held = scope.held, .forced = force};
    refreshPoolNotice(viewModel_.interfaceTexts());
    model_.load(force);
}

// The notice is worked out anew from the last action instead of being stored as text, so a
// language change can word it again. Without an action or anything to say, the line is hidden.
void CashFlowAuditView::refreshPoolNotice(const L10nStrings& l10n)
{
    const auto notice = lastPoolAction_ ? P::poolNotice(*lastPoolAction_, model_.pool().size(), l10n) : std::nullopt;
    if (notice) {
        poolNotice_->setText(notice->text);
        poolNotice_->setColor(notice->color);
    }
    poolNotice_->setVisible(notice.has_value());
}

void CashFlowAuditView::pickDay(const QDate& day)
{
    // An invalid day leaves the cut-off and the report as they are.
    if (!day.isValid())
        return;
    // The picked day counts in full: 2024-03-31 sets the cut-off to 23:59:59.999 in Shanghai,
    // 15:59:59.999 UTC. It has to be set before reanalyze(), which works from it.
    model_.setAsOf(P::dayCutOff(model_.asOf(), day.toString(dayPattern).toStdString()));
    model_.reanalyze();
}

// Covers only the parts that outlive a report. The cards in the block get their new texts by being
// rebuilt, and the pool card's title is set on every redraw because it also counts the pool.
void CashFlowAuditView::retranslate(const L10nStrings& l10n)
{
    dateLabel_->setText(uiText(l10n.asOfLabel));
    datePicker_->setAccessibleName(uiText(l10n.asOfLabel));
    dateLabel_->setToolTip(uiText(l10n.asOfHint));
    datePicker_->setToolTip(uiText(l10n.asOfHint));
    reload_->setToolTip(uiText(l10n.refresh));
    cancel_->setText(uiText(l10n.cancel));
    // The new caption may be wider or narrower, so the layout is told to ask for the button's size
    // again; the same goes for the two pool buttons.
    cancel_->updateGeometry();
    poolCard_->setSubtitle(uiText(l10n.watchPoolHint));
    poolField_->setPlaceholderText(uiText(l10n.aShareSymbolHint));
    poolField_->setAccessibleName(uiText(l10n.watchPool)); // named by its card, not by its placeholder
    apply_->setText(uiText(l10n.applyPool));
    apply_->updateGeometry();
    loadPool_->setText(uiText(l10n.loadPool));
    loadPool_->updateGeometry();
    refreshPoolNotice(l10n);
    status_->retranslate(ModuleStatusBar::texts(l10n));
    reportBar_->retranslate(ReportBar::texts(l10n));
    provenance_->retranslate(ProvenanceCard::texts(l10n));
}

void CashFlowAuditView::refreshControls()
{
    const bool loading = model_.isLoading();
    reloadBusy_->setBusy(loading);
    poolBusy_->setBusy(loading);
    // Setting the range or the date from code emits the same signals as a user's change.
    // Unblocked, they could pass for a picked day and start another analysis.
    const QSignalBlocker blocker(datePicker_);
    // The maximum goes first because Qt holds a date within the current range: after midnight, a
    // cut-off on the new day would otherwise be pulled back to yesterday. Qt ignores an invalid
    // date in either call.
    datePicker_->setMaximumDate(qtDay(clock_()));
    datePicker_->setDate(qtDay(model_.asOf()));
}

void CashFlowAuditView::redraw()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    // Tested before shownLanguage_ is updated near the end; the block's check below needs the old
    // value too.
    if (shownLanguage_ != language)
        retranslate(l10n);
    poolCard_->setTitle(P::poolTitle(model_.pool().size(), l10n));
    refreshControls();

    const auto& report = model_.report();
    // The cards hold finished texts, so a new language rebuilds them just as a new report does. A
    // rebuild reads the order and the selection from the model, so only a change of those alone
    // needs the lighter path.
    if (report != shownReport_ || language != shownLanguage_) {
        if (report)
            rebuildBlock();
        else
            dropBlock();
        shownReport_ = report;
    } else if (report && (model_.sortKey() != shownSortKey_ || model_.selectedCode() != shownSelection_)) {
        refreshSelection(*report, l10n);
    }
    shownLanguage_ = language;

    // Bar and provenance card stay on the page but are hidden without a report; the bar's text is
    // then cleared as well.
    reportBar_->setVisible(report.has_value());
    reportBar_->setReport(report ? std::optional<QString>(uiLines(report->promptText())) : std::nullopt);
    provenance_->setVisible(report.has_value());
    if (report)
        provenance_->setFacts(P::dataTime(*report, l10n), P::endpoints(), uiText(l10n.cashFlowMethod));
}

// Each rebuild takes a new generation number, which the slots get along with their cards, so cards
// made for an earlier report can be told from those of this one.
void CashFlowAuditView::rebuildBlock()
{
    // The key figures at once and the cards below them one a turn, the screening table alone as the
    // heaviest, each from the report, order and selection on show when its turn comes. The cards of
    // the report before keep their places until theirs replace them, so the page keeps its height
    // and its scroll.
    const std::uint64_t generation = ++shownGeneration_;
    // Report and texts are looked up when the step runs, not when it is queued, so no step holds
    // on to a report replaced meanwhile. It dereferences the report, so the model must have one
    // whenever a step runs.
    const auto step = [this](auto place) {
        return [this, place] { place(*model_.report(), viewModel_.interfaceTexts()); };
    };
    using Report = CashFlowAuditReport;
    // The positions 0 to 3 given to place() fix the order down the page: key figures, table,
    // selected company's cards, field completeness. placeSelectionRow() holds position 2.
    block_.build({
        step([this, generation](const Report& shown, const L10nStrings& l10n) {
            kpiRow_.place(block_.column(), 0, generation, [&] { return kpiRow(shown, l10n); });
        }),
        step([this, generation](const Report& shown, const L10nStrings& l10n) {
            screeningCard_.place(block_.column(), 1, generation, [&] {
                QWidget* card = screeningCard(l10n);
                fillTable(shown, l10n); // before the card shows, so that it comes with its lines
                return card;
            });
        }),
        step([this](const Report&, const L10nStrings& l10n) { placeSelectionRow(l10n); }),
        step([this, generation](const Report& shown, const L10nStrings& l10n) {
            fieldAuditCard_.place(block_.column(), 3, generation, [&] { return fieldAuditCard(shown, l10n); });
        }),
    });
}

// The three pointers lead into the screening card, which goes with the block. A null table_ also
// tells refreshSelection() that there is nothing to refill.
void CashFlowAuditView::dropBlock()
{
    block_.drop();
    sortPicker_ = nullptr;
    table_ = nullptr;
    tableScroller_ = nullptr;
}

// A new order or selection redraws the table's lines and the two cards of the selected company; the
// rest of the block, and the table's sideways scroll, stay as they are. Parts the block's build has
// not reached yet come later, in the order and selection on show by then.
void CashFlowAuditView::refreshSelection(const CashFlowAuditReport& report, const L10nStrings& l10n)
{
    // Nothing is recorded as shown on this way out; fillTable() does that, so later redraws come
    // back here until the table exists.
    if (!table_)
        return;
    fillTable(report, l10n);
    if (selectionRow_.widget())
        placeSelectionRow(l10n);
    block_.settle();
}

void CashFlowAuditView::placeSelectionRow(const L10nStrings& l10n)
{
    // The key joins the generation with the selected code, because a click changes the company
    // without a new report.
    selectionRow_.place(
        block_.column(), 2, {shownGeneration_, model_.selectedCode()}, [&] { return selectionRow(l10n); });
}

QWidget* CashFlowAuditView::kpiRow(const CashFlowAuditReport& report, const L10nStrings& l10n) const
{
    auto* grid = tileGrid(P::kpiTiles(report, l10n), {.expectedWidth = pageContentWidth});
    grid->setObjectName(QStringLiteral("kpiRow"));
    return grid;
}

// Leaves the table empty and the picker without its current segment, so fillTable() has to follow.
// It also points sortPicker_, table_ and tableScroller_ at the new card.
QWidget* CashFlowAuditView::screeningCard(const L10nStrings& l10n)
{
    auto* card = new SectionCard(uiText(l10n.screeningTable));
    card->setObjectName(QStringLiteral("screeningCard"));

    sortPicker_ = new SegmentedControl;
    sortPicker_->setObjectName(QStringLiteral("sortPicker"));
    QStringList captions;
    // Segments follow the order of allCashFlowAuditSortKeys, so a picked index leads straight back
    // to its key: index 2 is the third key. fillTable() does the reverse.
    for (const auto key : allCashFlowAuditSortKeys)
        captions << P::sortKeyCaption(key, l10n);
    sortPicker_->setSegments(captions);
    connect(sortPicker_, &SegmentedControl::picked, this,
            [this](int index) { model_.setSortKey(allCashFlowAuditSortKeys.at(static_cast<std::size_t>(index))); });
    auto* pickerRow = new QWidget;
    auto* pickerLayout = rowLayout(pickerRow, 8);
    pickerLayout->addWidget(new ThemedLabel(uiText(l10n.sortBy), TextStyle::caption, ThemeColor::muted), 0,
                            Qt::AlignVCenter);
    pickerLayout->addWidget(sortPicker_, 0, Qt::AlignVCenter);
    pickerLayout->addStretch(1);
    auto* sortStrip = new HorizontalScroller(pickerRow, nullptr, Qt::ScrollBarAsNeeded);
    sortStrip->setAccessibleName(uiText(l10n.sortBy));
    card->body()->addWidget(sortStrip);

    table_ = new QWidget;
    table_->setObjectName(QStringLiteral("screeningTable"));
    columnLayout(table_, 4);
    tableScroller_ = new HorizontalScroller(table_);
    tableScroller_->setObjectName(QStringLiteral("screeningScroll"));
    tableScroller_->setAccessibleName(uiText(l10n.screeningTable));
    // 130 + 8 = 138 pixels: the name column with the gap after it.
    tableScroller_->pinLeadingColumn(nameColumn + columnSpacing); // the company stays in view
    card->body()->addWidget(tableScroller_);
    return card;
}

// Makes all lines anew, header included, in the model's current order and selection. The scroller
// and the table widget stay, which keeps the sideways position.
void CashFlowAuditView::fillTable(const CashFlowAuditReport& report, const L10nStrings& l10n)
{
    const CashFlowAuditSortKey key = model_.sortKey();
    const auto position = std::find(allCashFlowAuditSortKeys.begin(), allCashFlowAuditSortKeys.end(), key);
    sortPicker_->setCurrentIndex(static_cast<int>(position - allCashFlowAuditSortKeys.begin()));

    // A row pressed from the keyboard is made anew with the table: the new one takes its focus.
    const auto* focusedRow = qobject_cast<const ScreeningRow*>(QApplication::focusWidget());
    // Copied as a string because the row itself is deleted just below. A focus outside this table
    // gives no code, and then no new row takes the focus.
    const std::optional<std::string> focusedCode =
        focusedRow && table_->isAncestorOf(focusedRow) ? std::optional(focusedRow->thscode()) : std::nullopt;
    auto* layout = table_->layout();
    // takeAt() hands over the layout item, and deleting that doesn't delete its widget, so both
    // are deleted here.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(screeningHeader(l10n));
    const QStringList captions = P::headerCaptions(l10n);
    for (const P::ScreeningLine& entry : P::screeningLines(report, key, model_.selectedCompany(), l10n)) {
        auto* row = new ScreeningRow(entry, captions);
        StockMenu::offer(row, StockIdentity{uiText(entry.thscode), entry.name});
        // The code is copied into the handler, since the entry is gone once the loop ends. The
        // selected company's cards are asked for through a function because the selection may
        // replace them.
        connect(row, &QAbstractButton::clicked, this, [this, code = entry.thscode] {
            model_.setSelectedCode(code);
            chip_->afterSelection([this] { return selectionRow_.widget(); });
        });
        layout->addWidget(row);
        row->show(); // at once, so that the table's height counts it now
        // With no remembered code the comparison is false for every row.
        if (entry.thscode == focusedCode)
            row->setFocus(Qt::OtherFocusReason);
    }
    if (QWidget* header = layout->itemAt(0)->widget())
        header->show();
    // Comes after the rows and the header are shown: Qt's layouts leave hidden widgets out of
    // their size, so the table would come out too short.
    table_->adjustSize();
    tableScroller_->updateGeometry();
    // From here on redraw() takes this order and selection as shown and leaves the table alone
    // until one changes.
    shownSortKey_ = key;
    shownSelection_ = model_.selectedCode();
}

QWidget* CashFlowAuditView::selectionRow(const L10nStrings& l10n) const
{
    auto* row = new QWidget;
    auto* layout = rowLayout(row, rowSpacing);
    // Equal stretch gives both cards the same width; top alignment lets each keep its own height.
    layout->addWidget(bridgeCard(l10n), 1, Qt::AlignTop);
    layout->addWidget(evidenceCard(l10n), 1, Qt::AlignTop);
    return row;
}

QWidget* CashFlowAuditView::bridgeCard(const L10nStrings& l10n) const
{
    const auto* company = model_.selectedCompany();
    const auto* period = P::latestPeriod(company);
    auto* card = new SectionCard(P::bridgeTitle(company, l10n), P::bridgeSubtitle(period, l10n));
    card->setObjectName(QStringLiteral("bridgeCard"));
    // A null period covers both no selected company and a company without periods. Title and
    // subtitle are made before this test, so their functions have to accept null.
    if (!period) {
        card->body()->addWidget(noDataLine(l10n));
        return card;
    }
    card->body()->addWidget(new WaterfallChart(P::bridgeSteps(*period, l10n), 220));
    card->body()->addWidget(tileRow(P::bridgeTiles(*period, l10n)));
    return card;
}

QWidget* CashFlowAuditView::evidenceCard(const L10nStrings& l10n) const
{
    const auto* company = model_.selectedCompany();
    auto* card = new SectionCard(P::evidenceTitle(company, l10n), uiText(l10n.cashEvidenceHint));
    card->setObjectName(QStringLiteral("evidenceCard"));
    // Also guards the dereferences of company below, as a null company has no latest period.
    if (!P::latestPeriod(company)) {
        card->body()->addWidget(noDataLine(l10n));
        return card;
    }
    auto* chart = new PeriodBarChart(P::evidenceSeries(l10n), P::evidencePoints(*company), 220);
    // The card highlights no period: the pointer over the chart changes nothing.
    chart->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->body()->addWidget(chart);
    card->body()->addWidget(tileRow(P::evidenceTiles(*company, l10n)));
    return card;
}

QWidget* CashFlowAuditView::fieldAuditCard(const CashFlowAuditReport& report, const L10nStrings& l10n) const
{
    auto* card = new SectionCard(uiText(l10n.fieldAudit), uiText(l10n.fieldAuditHint));
    card->setObjectName(QStringLiteral("fieldAuditCard"));
    // A bar passes only its value to the label function, so fieldBarLabel() finds the field by
    // that value to write counts such as "37/40".
    auto* bars = new HorizontalBars(P::fieldBars(report), ThemeColor::accent);
    // The eight counts, not the whole report, kept for the labels.
    bars->setValueLabel([fields = report.fields](double value) { return P::fieldBarLabel(fields, value); });

    auto* companies = new QWidget;
    companies->setObjectName(QStringLiteral("companyLines"));
    companies->setFixedWidth(360);
    auto* list = columnLayout(companies, 4);
    // Lists the companies in the report's own order, whatever the table's sort key, with failed
    // ones showing their error.
    for (const auto& company : report.companies) {
        QWidget* line = companyAuditRow(P::companyAuditLine(company, l10n));
        StockMenu::offer(line, stockIdentity(company.thscode, company.name));
        list->addWidget(line);
    }
    list->addStretch(1);
    // Where the bars would get less than they need to keep each field name whole, the list goes under them.
    auto* content = new QWidget;
    new WrappingRow(content, bars, companies, rowSpacing, Qt::AlignTop, WrappingRow::Wrapped::fullWidth);
    card->body()->addWidget(content);
    return card;
}

namespace {

// Constructed during static initialisation, so the module is tied to this view, over the model
// that AppViewModel::cashFlowAudit gives, without other code naming the class.
const ScreenRegistration registration(AgentModule::cashFlowAudit,
                                      screenOver<CashFlowAuditView>(&AppViewModel::cashFlowAudit));

} // namespace

} // namespace vantrel
