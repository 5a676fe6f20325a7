/*
 * Keeps the financial health page in step with its model. The constructor builds the lasting parts
 * once, and user actions write to the model rather than to other widgets. The redraw given to
 * followScreen then compares the model with the language, candidates and report last shown and
 * rebuilds just the parts that differ. The cards of a report live in one block, and the pointers
 * into it, such as the chart and the period rows, hold only until dropBlock clears them. A null
 * chart therefore means that the series card is not on show yet, and code that refreshes it must
 * test for that first.
 */
#include "screens/health/FinancialHealthView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/controls/CellFonts.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/TileGrid.h"
#include "ui/controls/ToggleSwitch.h"
#include "ui/input/AccessibleNames.h"
#include "ui/input/BusyControls.h"
#include "ui/input/EscapeKey.h"
#include "ui/input/StockMenu.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/layout/ColumnPart.h"
#include "ui/layout/HorizontalScroller.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/style/TextStyles.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <functional>

namespace vantrel {

namespace P = FinancialHealthPresentation;
namespace W = ScreenWidgets;

namespace {

constexpr int maximumPageWidth = 1200;
constexpr int pageContentWidth = ScreenWidgets::pageContentWidth(maximumPageWidth);
// The header captions and the table rows take their widths from the same constants so that the
// columns line up. The day column is a plain 80 in both PeriodTableRow and periodsCard, so a
// change has to be made in both places.
constexpr int periodLabelWidth = 70;
constexpr int periodCellWidth = 84;
constexpr int periodColumnSpacing = 8;

// Normal weight doubles as "not given": it picks the font overload without a weight, so the style
// decides for itself. A caller cannot force normal weight on a style that has another default. The
// widget comes back without a parent; the layout it is added to gives it one.
ValueText* valueText(const std::optional<QString>& text, Tint color, TextStyle style, Qt::Alignment alignment,
                     QFont::Weight weight = QFont::Normal)
{
    auto* result = new ValueText(text, color);
    result->setFont(weight == QFont::Normal ? TextStyles::font(style, Digits::tabular)
                                            : TextStyles::font(style, weight, Digits::tabular));
    result->setAlignment(alignment | Qt::AlignVCenter);
    return result;
}

// A wrapped label held at one size: its hints are that size, with none of the measuring of the
// text a label does at every width the layout asks about.
class FixedSizeLabel : public ThemedLabel {
public:
    using ThemedLabel::ThemedLabel;

    // setFixedWidth and setFixedHeight also set the minimum size, which is where these three
    // answers come from. Both must be called before the label is laid out, or the hint is zero in
    // the direction left out.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
    int heightForWidth(int) const override { return minimumHeight(); }
};

} // namespace

// The rows of one card share this width so that their labels form a column. It is the widest label
// measured on one line, capped at widestLabelColumn; a label beyond the cap is wrapped by its
// FactRow. No facts give 0.
int FactRow::labelColumn(const std::vector<P::Fact>& facts)
{
    // Must be the style FactRow gives its label, or the measured widths would not fit the text
    // drawn.
    const QFont font = TextStyles::font(TextStyle::caption);
    int widest = 0;
    for (const P::Fact& fact : facts)
        widest = std::max(widest, LineLimitedText::oneLineWidth(fact.label, font));
    return std::min(widest, widestLabelColumn);
}

FactRow::FactRow(const P::Fact& fact, int labelWidth, QWidget* parent)
    : QWidget(parent), label_(new FixedSizeLabel(fact.label, TextStyle::caption, ThemeColor::muted)),
      value_(valueText(fact.value, fact.tone.value_or(ThemeColor::text), TextStyle::callout, Qt::AlignRight,
                       QFont::Medium))
{
    // At most two lines in its column; the row is as tall as the wrapped label needs.
    label_->setWrapping(true);
    label_->setFixedWidth(labelWidth);
    const QFontMetrics metrics(label_->font());
    // The 1000 is only room for the text to wrap into; the height that counts is the one returned.
    // With a line spacing of 16, a label that needs three lines measures about 48, is held at 32
    // and gets the tooltip, while one of two lines fits and gets none.
    const int wrapped = metrics.boundingRect(QRect(0, 0, labelWidth, 1000), Qt::TextWordWrap, fact.label).height();
    label_->setFixedHeight(std::min(wrapped, 2 * metrics.lineSpacing()));
    if (wrapped > 2 * metrics.lineSpacing())
        label_->setToolTip(fact.label); // what the two lines leave out
    auto* layout = W::rowLayout(this, 8);
    layout->addWidget(label_, 0, Qt::AlignTop);
    // Takes the spare width between label and figure, so the figures end at the right edge of the
    // row.
    layout->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(value_, 0, Qt::AlignRight);
    if (fact.caption) {
        // In a narrow card it wraps onto a second line rather than being cut.
        caption_ =
            new LineLimitedText(*fact.caption, TextStyle::caption2, ThemeColor::muted, LineLimitedText::unlimited);
        caption_->setFont(TextStyles::font(TextStyle::caption2, Digits::tabular));
        caption_->setAlignment(Qt::AlignRight);
        column->addWidget(caption_);
    }
    layout->addLayout(column);
}

// The row hands an empty widget to RowButton and fills it afterwards through content(). A stock
// without a name keeps an empty name label beside its code. The accessible name carries the name
// and the code but not the board.
CandidateRow::CandidateRow(const TickerSearchItem& item, QWidget* parent)
    : RowButton(new QWidget, parent), item_(item),
      name_(W::line(uiText(item.name.value_or("")), TextStyle::callout, ThemeColor::text)),
      code_(W::line(uiText(item.thscode), TextStyle::caption, ThemeColor::muted, std::nullopt, Qt::AlignLeft,
                    Digits::tabular)),
      board_(W::line(P::boardLabel(item.thscode), TextStyle::caption2, ThemeColor::muted))
{
    setAccessibleName(AccessibleNames::row({uiText(item.name.value_or("")), uiText(item.thscode)}));
    auto* layout = W::rowLayout(content(), 8);
    layout->addWidget(name_, 0, Qt::AlignVCenter);
    layout->addWidget(code_, 0, Qt::AlignVCenter);
    layout->addWidget(board_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
}

// The cells are added in the order of the captions from periodColumns: label, day, then the
// figures of the period. A column added or moved in one place has to be added or moved in the
// other. The label is pinned, as its caption is, so that it stays put when the table is scrolled
// sideways.
PeriodTableRow::PeriodTableRow(const P::PeriodRow& period, const QString& markerText,
                               std::function<void(std::int64_t)> onEnter, QWidget* parent)
    : PaintedCells(parent), id_(period.id), onEnter_(std::move(onEnter))
{
    const CellFonts& fonts = CellFonts::shared();
    auto* layout = W::rowLayout(this, periodColumnSpacing);
    label_ = text(period.label, fonts.figures, ThemeColor::text,
                  {.width = periodLabelWidth, .digits = Digits::tabular, .pinned = true});
    layout->addItem(label_);
    layout->addItem(
        text(period.day, fonts.smallFigures, ThemeColor::muted, {80, true, Qt::AlignLeft, Digits::tabular}));
    for (const P::Cell& cell : period.cells) {
        // Turns a missing figure into the text and colour that stand for it, so the painted cells
        // look like the ValueText widgets of the other cards.
        const ValuePresentation shown = ValueText::present(cell.text, cell.color);
        layout->addItem(
            text(shown.text, fonts.figures, shown.color, {periodCellWidth, true, Qt::AlignRight, Digits::tabular}));
    }
    // The marker follows the last column and has no caption of its own, so a complete row is
    // simply shorter and no figure shifts.
    if (period.incomplete) {
        Cell* marker = chip(markerText, ThemeColor::accentSoft, ThemeColor::accentStrong);
        marker->setAlignment(Qt::AlignVCenter);
        layout->addItem(marker);
    }
    layout->addStretch(1);
}

void PeriodTableRow::setHighlighted(bool highlighted)
{
    setColor(label_, highlighted ? ThemeColor::accentStrong : ThemeColor::text);
}

// Only entering is reported. When the pointer leaves the table, the last period entered stays
// hovered in the model. The callback is called without a test, so an empty one must not be passed
// in.
void PeriodTableRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    onEnter_(id_);
}

// Lasting widgets are created here mostly without text; retranslate fills them in when redraw
// finds a language it has not shown.
FinancialHealthView::FinancialHealthView(AppViewModel& viewModel, FinancialHealthModel& model, QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model), block_(viewModel.mainExecutor())
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    page_ = ScreenWidgets::scrollingPage(this, maximumPageWidth);
    new StockMenu(this, viewModel_);

    query_ = new QLineEdit;
    query_->setFixedWidth(240);
    TextStyles::apply(query_, TextStyle::callout);
    query_->setText(typedText(model_.query()));
    // textEdited is emitted for the user's typing but not for setText, so the text redraw puts
    // into the field is not written back to the model.
    connect(
        query_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setQuery(text.toStdString()); });
    connect(query_, &QLineEdit::returnPressed, this, [this] { model_.search(); });
    search_ = new SmallButton;
    search_->setDefault(true);
    connect(search_, &QAbstractButton::clicked, this, [this] { model_.search(); });
    // Qt maps CTRL to the Command key on macOS. The context lets the shortcut fire while the focus
    // is anywhere inside this page and not when it is outside.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { searchFromButton(); });
    query_->installEventFilter(this);
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::financialHealth, {query_, search_});

    status_ = ScreenWidgets::statusBar(page_, model_, l10n);
    // rebuildCandidates enables this only while there are candidates to dismiss.
    dismissCandidates_ = escapeKey(this, [this] { model_.dismissCandidates(); });

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    // Needs the report bar to exist already, since the cards go directly above it.
    block_.placeBefore(page_, reportBar_);
    provenance_ = ScreenWidgets::provenance(page_, l10n);
    ScreenWidgets::endPage(page_);

    // Comes last because redraw uses the field, the button, the status bar, the report bar and the
    // provenance card without testing for them.
    followScreen(this, model_, viewModel_, [this] { redraw(); });
}

// Starts a search by itself when there is nothing to show and nothing under way. A report, a
// running search or an open choice of candidates is left alone. As the test is made at each
// showing, a search that ended with neither report nor candidates is started again the next time
// the page is shown.
void FinancialHealthView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!model_.report() && !model_.isLoading() && model_.candidates().empty())
        model_.search();
}

bool FinancialHealthView::eventFilter(QObject* watched, QEvent* event)
{
    // Command-Return in the field is the button's shortcut, not a submit of the field: it does
    // nothing while the button is disabled.
    if (watched == query_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            searchFromButton();
            return true;
        }
    }
    // chart_ is null while no series card exists, and a watched object never is, so the keys are
    // then left alone. The arrows are consumed even when the hover is already at an end. Esc is
    // consumed only when it has a hovered period to clear, and otherwise goes on to the default
    // handling.
    if (watched == chart_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            stepHovered(key == Qt::Key_Left ? -1 : 1);
            return true;
        }
        // Esc puts away the readout the arrows brought up.
        if (key == Qt::Key_Escape && model_.hoveredPeriodID()) {
            model_.setHoveredPeriodID(std::nullopt);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shared by the page's shortcut and the field's key filter. The button's enabled state, which
// redraw derives from canSearch, is the one test for both. Plain Return in the field goes to the
// model without it.
void FinancialHealthView::searchFromButton()
{
    if (search_->isEnabled())
        model_.search();
}

void FinancialHealthView::stepHovered(int step)
{
    if (const auto& report = model_.report())
        model_.setHoveredPeriodID(P::steppedHover(*report, model_.hoveredPeriodID(), step));
}

// Covers only the widgets that outlive a report. The cards take their texts when they are built,
// which is why redraw rebuilds the candidates and the block on a change of language.
void FinancialHealthView::retranslate(const L10nStrings& l10n)
{
    query_->setPlaceholderText(uiText(l10n.searchPlaceholder));
    query_->setAccessibleName(uiText(l10n.searchPlaceholder));
    search_->setText(uiText(l10n.searchAction));
    // The new text may need another width, so the layout is told to ask for the size again.
    search_->updateGeometry();
    status_->retranslate(ModuleStatusBar::texts(l10n));
    reportBar_->retranslate(ReportBar::texts(l10n));
    provenance_->retranslate(ProvenanceCard::texts(l10n));
}

// Each part is compared with what was last shown, so calling this when nothing changed builds
// nothing. Hovering changes the model as often as the pointer moves, so work added outside the
// comparisons is repeated at that rate.
void FinancialHealthView::redraw()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    const bool languageChanged = shownLanguage_ != language;
    if (languageChanged)
        retranslate(l10n);
    const QString query = typedText(model_.query());
    // setText moves the cursor to the end and clears the selection and the undo history, so it is
    // called only when the model holds another text than the field.
    if (query_->text() != query)
        query_->setText(query);
    // A search started from the button disables it while it may hold the focus, and Qt moves the
    // focus away from a widget that is plainly disabled.
    setEnabledKeepingFocus(*search_, P::canSearch(model_.query(), model_.isLoading()));

    if (languageChanged || shownCandidates_ != model_.candidates()) {
        rebuildCandidates(l10n);
        shownCandidates_ = model_.candidates();
    }
    const auto& report = model_.report();
    if (languageChanged || report != shownReport_) {
        // The first cards come a turn each; later ones take the place of those on show in one turn,
        // so that the page keeps its height, and its scroll, meanwhile.
        const bool inStages = !block_.widget();
        // Has to follow the reading of inStages, which asks whether a block was on show, and
        // precede the building, which sets the pointers this clears.
        dropBlock();
        if (report) {
            if (inStages)
                buildBlockInStages(*report);
            else
                rebuildBlock(*report, l10n);
            provenance_->setFacts(P::dataTimeLine(*report, l10n), P::endpoints(), uiText(l10n.financialHealthMethod));
        }
        // Without a report both parts are hidden, and the report bar is also given no text, so
        // that it does not hold on to the previous report.
        reportBar_->setVisible(report.has_value());
        provenance_->setVisible(report.has_value());
        reportBar_->setReport(report ? std::optional<QString>(uiLines(report->promptText())) : std::nullopt);
        shownReport_ = report;
    }
    // Stored only after the candidates and the report have been handled, because both ask whether
    // the language changed.
    shownLanguage_ = language;
    // The chart's kind, mode and hovered period change in place: the hover follows every pointer move.
    if (report && chart_) {
        // During a staged build the chart may not exist yet; the step that adds it then does this
        // same refresh.
        refreshSeries(*report, l10n);
        refreshHover(*report, l10n);
    }
}

// Replaces the whole card rather than single rows. With no candidates it ends after removing the
// old card and disabling Esc.
void FinancialHealthView::rebuildCandidates(const L10nStrings& l10n)
{
    if (candidates_)
        ColumnParts::retire(page_, candidates_); // a click in it may be what changed the candidates
    candidates_ = nullptr;
    dismissCandidates_->setEnabled(!model_.candidates().empty());
    if (model_.candidates().empty())
        return;
    candidates_ = new SectionCard(uiText(l10n.disambiguate));
    candidates_->setObjectName(QStringLiteral("candidateCard"));
    for (const TickerSearchItem& item : model_.candidates()) {
        auto* candidate = new CandidateRow(item);
        StockMenu::offer(candidate, stockIdentity(item.thscode, item.name.value_or("")));
        // The handler holds its own copy of the item, because the choice can replace the model's
        // list, and with it the element the loop refers to.
        connect(candidate, &QAbstractButton::clicked, this, [this, candidate, item] {
            // The row goes with its card: a focus it had goes on to the check the choice runs.
            if (candidate->hasFocus())
                (search_->isEnabled() ? static_cast<QWidget*>(search_) : query_)->setFocus(Qt::OtherFocusReason);
            model_.choose(item);
        });
        candidates_->body()->addWidget(candidate);
    }
    // Directly below the header, and so above the status bar and the cards of a report.
    page_->insertWidget(page_->indexOf(header_) + 1, candidates_);
    candidates_->show();
}

// The pointers are cleared together with the block whose widgets they name; one left behind would
// be used by the next redraw or key press. shownSeries_ is reset so that the next chart is filled
// even if its kind and mode are the same as before.
void FinancialHealthView::dropBlock()
{
    block_.drop();
    seriesCard_ = nullptr;
    picker_ = nullptr;
    switch_ = nullptr;
    chart_ = nullptr;
    readout_ = nullptr;
    periodRows_.clear();
    shownSeries_.reset();
}

// Returns functions rather than widgets, so that the same list serves a build in one go and a
// build spread over turns. Their order is the order on the page. A report with periods and
// indicators gives five cards: headline, facts, series, periods, indicators. One with neither
// gives three: headline, series, periods.
std::vector<FinancialHealthView::CardBuild> FinancialHealthView::blockCards(const FinancialHealthReport& report)
{
    using Report = FinancialHealthReport;
    std::vector<CardBuild> cards{
        [this](const Report& shown, const L10nStrings& texts) { return headline(shown, texts); }};
    if (!report.periods.empty())
        cards.emplace_back([this](const Report& shown, const L10nStrings& texts) { return factGrid(shown, texts); });
    cards.emplace_back([this](const Report&, const L10nStrings& texts) { return seriesCard(texts); });
    cards.emplace_back([this](const Report& shown, const L10nStrings& texts) { return periodsCard(shown, texts); });
    if (P::showsIndicators(report))
        cards.emplace_back([this](const Report& shown, const L10nStrings& texts) {
            // Dereferenced without a test because the card is listed only when showsIndicators
            // found indicators. The function must therefore be called with the report the list was
            // made for.
            return indicatorsCard(*shown.indicators, shown.indicatorReport, texts);
        });
    return cards;
}

// Fills a new column completely before handing it over, so the page gets all cards together. The
// chart is still empty at this point; redraw fills it right afterwards.
void FinancialHealthView::rebuildBlock(const FinancialHealthReport& report, const L10nStrings& l10n)
{
    QWidget* block = block_.newColumn();
    for (const CardBuild& card : blockCards(report))
        block->layout()->addWidget(card(report, l10n));
    block_.put(block);
}

void FinancialHealthView::buildBlockInStages(const FinancialHealthReport& report)
{
    // The headline at once and each card below it a turn later, each from the report on show when
    // its turn comes: a new report builds a new block.
    const auto add = [this](CardBuild card) {
        return [this, card = std::move(card)] {
            // Valid only while there is a report. redraw drops the block before it shows a changed
            // or absent one, so the steps still waiting must end with the block.
            const FinancialHealthReport& shown = *model_.report();
            const L10nStrings& texts = viewModel_.interfaceTexts();
            block_.add(card(shown, texts));
            // Runs after each step from the series card on, not only after that one. The period
            // rows arrive a step later than the chart and need refreshHover to highlight a period
            // that is already hovered. refreshSeries returns at once on these repeats.
            if (chart_) {
                refreshSeries(shown, texts);
                refreshHover(shown, texts);
            }
        };
    };
    std::deque<std::function<void()>> steps;
    for (CardBuild& card : blockCards(report))
        steps.push_back(add(std::move(card)));
    block_.build(std::move(steps));
}

QWidget* FinancialHealthView::headline(const FinancialHealthReport& report, const L10nStrings& l10n) const
{
    auto* grid = tileGrid(P::headlineTiles(report, l10n), {.minimumColumn = 160, .expectedWidth = pageContentWidth});
    grid->setObjectName(QStringLiteral("headline"));
    StockMenu::offer(grid, stockIdentity(report.thscode, report.name));
    return grid;
}

QWidget* FinancialHealthView::factGrid(const FinancialHealthReport& report, const L10nStrings& l10n) const
{
    std::vector<QWidget*> cards;
    for (const P::FactCard& content : P::factCards(report, l10n)) {
        auto* card = new SectionCard(content.title);
        // Measured for each card, so labels line up within a card but not from one card to the
        // next.
        const int labelWidth = FactRow::labelColumn(content.facts);
        for (const P::Fact& fact : content.facts)
            card->body()->addWidget(new FactRow(fact, labelWidth));
        // Takes the spare height when the card is taller than its rows, which keeps the rows at
        // the top.
        card->body()->addStretch(1);
        cards.push_back(card);
    }
    auto* grid = new AdaptiveGrid(std::move(cards), 280, 14, pageContentWidth);
    grid->setObjectName(QStringLiteral("factGrid"));
    return grid;
}

// Builds the card without title, data or readout; refreshSeries and refreshHover supply them. That
// is why it takes no report and why one of the two builders' callers must refresh it afterwards.
SectionCard* FinancialHealthView::seriesCard(const L10nStrings& l10n)
{
    seriesCard_ = new SectionCard(QString(), uiText(l10n.seriesToggleHint));
    seriesCard_->setObjectName(QStringLiteral("seriesCard"));

    auto* controls = new QWidget;
    auto* layout = W::rowLayout(controls, 12);
    QStringList kinds;
    // The segments follow allFinancialSeriesKinds, so a segment's index is also the kind's index
    // there. The picked handler relies on this in one direction and refreshSeries in the other.
    for (const FinancialSeriesKind kind : allFinancialSeriesKinds)
        kinds << P::kindName(kind, l10n);
    picker_ = new SegmentedControl;
    picker_->setSegments(kinds);
    connect(picker_, &SegmentedControl::picked, this,
            [this](int index) { model_.setSeriesKind(allFinancialSeriesKinds[static_cast<std::size_t>(index)]); });
    switch_ = new ToggleSwitch(uiText(l10n.singleQuarterNote));
    TextStyles::apply(switch_, TextStyle::caption);
    // clicked comes from the user and not from setChecked, so refreshSeries can set the switch
    // without writing to the model again.
    connect(switch_, &QAbstractButton::clicked, this, [this](bool on) { model_.setShowSingleQuarter(on); });
    readout_ = W::label(QString(), TextStyle::caption, ThemeColor::muted, TextStyles::defaultWeight(TextStyle::caption),
                        Digits::tabular);
    layout->addWidget(picker_, 0, Qt::AlignVCenter);
    layout->addWidget(switch_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(readout_, 0, Qt::AlignVCenter);
    seriesCard_->body()->addWidget(controls);

    chart_ = new PeriodBarChart({}, {}, 220);
    // Lets the chart take the focus by click or Tab; without it the arrow keys and Esc handled in
    // eventFilter would not reach it.
    chart_->setFocusPolicy(Qt::StrongFocus);
    chart_->installEventFilter(this);
    connect(chart_, &PeriodBarChart::hoveredChanged, this,
            [this](std::optional<qint64> hovered) { model_.setHoveredPeriodID(hovered); });
    seriesCard_->body()->addWidget(chart_);
    return seriesCard_;
}

// Returns early while kind and mode stay the same, which spares the chart new data at every move
// of the pointer. The report and the language are not part of the comparison: a change of either
// goes through dropBlock, which resets shownSeries_.
void FinancialHealthView::refreshSeries(const FinancialHealthReport& report, const L10nStrings& l10n)
{
    const std::pair series{model_.seriesKind(), model_.showSingleQuarter()};
    if (shownSeries_ == series)
        return;
    shownSeries_ = series;
    // The position in the list is the segment to select: the second kind gives 1.
    const auto index = std::find(allFinancialSeriesKinds.begin(), allFinancialSeriesKinds.end(), series.first) -
        allFinancialSeriesKinds.begin();
    picker_->setCurrentIndex(static_cast<int>(index));
    switch_->setChecked(series.second);
    seriesCard_->setTitle(P::seriesTitle(series.first, series.second, l10n));
    P::SeriesData data = P::seriesPoints(report, series.first, series.second, l10n);
    chart_->setData(std::move(data.series), std::move(data.points));
}

void FinancialHealthView::refreshHover(const FinancialHealthReport& report, const L10nStrings& l10n)
{
    const auto hovered = model_.hoveredPeriodID();
    // Must precede shownTooltip below, which is asked for the tooltip of the period now hovered.
    chart_->setHovered(hovered);
    const auto readout = P::hoverReadout(report, hovered, l10n);
    readout_->setText(readout.value_or(QString()));
    readout_->setVisible(readout.has_value());
    // A screen reader reads the period the arrows reached as the readout shows it, then its values as
    // the tooltip shows them.
    const auto tooltip = chart_->shownTooltip();
    chart_->setAccessibleName(readout ? AccessibleNames::row({*readout}, tooltip ? tooltip->lines : QStringList())
                                      : P::seriesTitle(model_.seriesKind(), model_.showSingleQuarter(), l10n));
    // An empty optional equals no id, so with nothing hovered this clears the highlight of every
    // row.
    for (PeriodTableRow* period : periodRows_)
        period->setHighlighted(hovered == period->periodID());
}

// Each row is also kept in periodRows_, through which refreshHover highlights it. The layout owns
// none of that list, so dropBlock must clear it when the card goes.
SectionCard* FinancialHealthView::periodsCard(const FinancialHealthReport& report, const L10nStrings& l10n)
{
    auto* card = new SectionCard(uiText(l10n.periodsTable));
    card->setObjectName(QStringLiteral("periodsCard"));
    auto* table = new QWidget;
    auto* stack = new QVBoxLayout(table);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("periodHeader"));
    auto* captions = W::rowLayout(header, periodColumnSpacing);
    const QStringList columns = P::periodColumns(l10n);
    for (int index = 0; index < columns.size(); ++index) {
        auto* caption = W::line(columns[index], TextStyle::caption2, ThemeColor::muted);
        // The widths are 70 for the period, 80 for the day and 84 for each figure. Ten columns
        // come to 70 + 80 + 8 × 84 = 822, and nine gaps of 8 make it 894.
        caption->setFixedWidth(index == 0 ? periodLabelWidth : index == 1 ? 80 : periodCellWidth);
        caption->setAlignment((index < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (index == 0)
            HorizontalScroller::addPinned(captions, caption);
        else
            captions->addWidget(caption);
    }
    captions->addStretch(1);
    stack->addWidget(header);
    for (const P::PeriodRow& period : P::periodRows(report)) {
        // Entering a row sets the same hovered period as the chart does, so pointing at the table
        // also moves the chart's hover and the readout.
        auto* entry = new PeriodTableRow(period, uiText(l10n.fetchFailed),
                                         [this](std::int64_t id) { model_.setHoveredPeriodID(id); });
        stack->addWidget(entry);
        periodRows_.push_back(entry);
    }

    // Keeps the table from being squeezed below its natural width, so a narrow card scrolls
    // instead. It has to come after the rows are added, since they, with any marker, decide the
    // width.
    table->setMinimumWidth(table->sizeHint().width());
    auto* scroll = new HorizontalScroller(table, nullptr, Qt::ScrollBarAsNeeded);
    scroll->setObjectName(QStringLiteral("periodScroll"));
    scroll->setAccessibleName(uiText(l10n.periodsTable));
    // The label's 70 and the gap after it make a pinned strip of 78.
    scroll->pinLeadingColumn(periodLabelWidth + periodColumnSpacing); // the period stays in view
    card->body()->addWidget(scroll);
    return card;
}

SectionCard* FinancialHealthView::indicatorsCard(const FinancialIndicatorsData& data,
                                                 const std::optional<std::string>& indicatorReport,
                                                 const L10nStrings& l10n) const
{
    auto* card = new SectionCard(P::indicatorsTitle(l10n, indicatorReport));
    card->setObjectName(QStringLiteral("indicatorsCard"));
    std::vector<QWidget*> tiles;
    for (const P::IndicatorPanel& content : P::indicatorPanels(data)) {
        auto* panel = new RoundedPanel(ThemeColor::background, std::nullopt, 8);
        auto* stack = new QVBoxLayout(panel);
        stack->setContentsMargins(10, 10, 10, 10);
        stack->setSpacing(4);
        stack->addWidget(W::label(content.title, TextStyle::caption, ThemeColor::muted, QFont::DemiBold));
        for (const P::IndicatorLine& indicator : content.lines) {
            auto* entry = new QHBoxLayout;
            entry->setSpacing(6);
            // The stretch of 1 gives the name the spare width, which puts the value at the right
            // edge of the panel.
            entry->addWidget(W::line(indicator.name, TextStyle::caption, ThemeColor::text), 1);
            entry->addSpacing(4);
            entry->addWidget(valueText(indicator.value, ThemeColor::text, TextStyle::caption, Qt::AlignRight));
            stack->addLayout(entry);
        }
        stack->addStretch(1);
        tiles.push_back(panel);
    }
    card->body()->addWidget(new AdaptiveGrid(std::move(tiles), 220, 12, pageContentWidth - 32));
    return card;
}

namespace {

// Nothing here uses the object by name; constructing it is what ties the module to this view and
// its model. That happens among the program's static objects, whose order across source files C++
// leaves open, so it must not count on another file's being ready.
const ScreenRegistration registration(AgentModule::financialHealth,
                                      screenOver<FinancialHealthView>(&AppViewModel::financialHealth));

} // namespace

} // namespace vantrel
