/*
 * Lays out the heat radar page and keeps it in step with its model. Clicks and pickers only tell
 * the model what to select or load; redraw then compares the model's state with what was last
 * shown. A new report rebuilds the block of cards in turns, a new language only retitles it, and a
 * missing report drops it. The selection and the trend card are refreshed on each redraw while the
 * block exists. Pointers to cards and lists are null until their turn has run and again after a
 * drop, so code that can run in between has to check them.
 */
#include "screens/heatradar/HeatRadarView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/HeatRadarModel.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "screens/heatradar/HeatRadarPresentation.h"
#include "ui/ModelLink.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/LineCharts.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/controls/Chip.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SegmentedControl.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/Spinner.h"
#include "ui/input/StockMenu.h"
#include "ui/layout/ColumnPart.h"
#include "ui/layout/KeptPlace.h"
#include "ui/layout/WrappingRow.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace vantrel {

namespace P = HeatRadarPresentation;
using namespace ScreenWidgets;
using Point = HeatRadarReport::RadarPoint;

namespace {

constexpr int maximumPageWidth = 1200;
// A minimum for the side column, not a fixed width: when it wraps below the radar it takes the
// whole row.
constexpr int sideColumnWidth = 320;
constexpr int radarHeight = 440;
// Below this width the dots and names of the spiral run into each other.
constexpr int readableRadarWidth = 400;

// One segment per period in the order of allHotListPeriods. periodIndex and choosePeriod translate
// between index and period by that same order, so all three have to use the same array.
QStringList periodSegments(const L10nStrings& l10n)
{
    QStringList segments;
    for (const HotListPeriod period : allHotListPeriods)
        segments << P::periodCaption(period, l10n);
    return segments;
}

// A period that is not in the array would give its size, one past the last segment.
int periodIndex(HotListPeriod period)
{
    return static_cast<int>(std::find(allHotListPeriods.begin(), allHotListPeriods.end(), period) -
                            allHotListPeriods.begin());
}

QStringList trendSegments(const L10nStrings& l10n)
{
    QStringList segments;
    for (const std::int64_t days : HeatRadarModel::trendDayOptions)
        segments << P::trendSegment(days, l10n);
    return segments;
}

// Position of the day count among the options, and so the index of its segment. A count that is no
// option gives the number of options, which names no segment.
int trendIndex(std::int64_t days)
{
    const auto& options = HeatRadarModel::trendDayOptions;
    return static_cast<int>(std::find(options.begin(), options.end(), days) - options.begin());
}

Chip* tagChip(const QString& tag)
{
    const P::ChipColors colors = P::tagChipColors(tag);
    return new Chip(tag, colors.fill, colors.foreground);
}

} // namespace

// Creates the parts that outlive any report, from top to bottom. The report bar has to exist
// before the block is placed in front of it. Most texts are left empty here, since redraw fills
// them in. Following the models comes last because redraw uses every widget made above.
HeatRadarView::HeatRadarView(AppViewModel& viewModel, HeatRadarModel& model, QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model), block_(viewModel.mainExecutor()),
      chip_(new CardChip(this, viewModel))
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    page_ = scrollingPage(this, maximumPageWidth);
    new StockMenu(this, viewModel_);

    periodPicker_ = new SegmentedControl;
    connect(periodPicker_, &SegmentedControl::picked, this, &HeatRadarView::choosePeriod);
    reload_ = new SmallButton(QStringLiteral("arrow.clockwise"));
    connect(reload_, &QAbstractButton::clicked, this, [this] { model_.load(); });
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::heatRadar, {periodPicker_, reload_});

    status_ = ScreenWidgets::statusBar(page_, model_, l10n);

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    block_.placeBefore(page_, reportBar_);
    provenance_ = ScreenWidgets::provenance(page_, l10n);
    ScreenWidgets::endPage(page_);

    followScreen(this, model_, viewModel_, [this] { redraw(); });
}

void HeatRadarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loads when the page is shown without a report and no load is running. Coming back to a page
    // that has its report loads nothing, while a page left without one tries again.
    if (!model_.report() && !model_.isLoading())
        model_.load();
}

void HeatRadarView::choosePeriod(int index)
{
    const HotListPeriod period = allHotListPeriods.at(static_cast<std::size_t>(index));
    // Picking the period already in force must not start another load.
    if (period == model_.period())
        return;
    // Set before loading, so that the load is for the new period.
    model_.setPeriod(period);
    model_.load();
}

void HeatRadarView::selectFromClick(std::optional<std::string> code) const
{
    // Noted before the move, since the code is not to be read once it has been handed to the
    // model.
    const bool selects = code.has_value();
    model_.select(std::move(code));
    // The chip gets a function rather than the card's pointer: a new report can replace the trend
    // card in the meantime, and the function reads whichever card is current, or null.
    if (selects)
        chip_->afterSelection([this] { return trendCard_; });
    else
        chip_->dismiss();
}

void HeatRadarView::redraw()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    // Only the widgets outside the block are translated here; the cards get their titles from
    // retitleBlock.
    if (shownLanguage_ != language) {
        periodPicker_->setSegments(periodSegments(l10n));
        reload_->setToolTip(uiText(l10n.refresh));
        status_->retranslate(ModuleStatusBar::texts(l10n));
        reportBar_->retranslate(ReportBar::texts(l10n));
        provenance_->retranslate(ProvenanceCard::texts(l10n));
    }
    // Comes after the segments are set, as the index refers to them.
    periodPicker_->setCurrentIndex(periodIndex(model_.period()));
    const auto& report = model_.report();
    // Compared by value, so a redraw caused by something else, such as a click that changes the
    // selection, leaves the cards standing.
    const bool reportChanged = report != shownReport_;
    if (reportChanged || language != shownLanguage_) {
        if (report && reportChanged) {
            rebuildBlock(); // which brings the provenance in its last turn
        } else if (report) {
            // Same report in another language: the cards, their rows and their folds stay, and
            // only the texts change.
            retitleBlock(*report, l10n);
            showProvenance(*report, l10n);
        } else {
            dropBlock();
        }
        reportBar_->setReport(report ? std::optional<QString>(uiLines(report->promptText())) : std::nullopt);
        reportBar_->setVisible(report.has_value());
        shownReport_ = report;
    }
    // Updated only now, because both tests above need the language shown before.
    shownLanguage_ = language;
    // Selection and rank history change without a new report, so these two run on every redraw,
    // but they need the radar row in place.
    if (block_.widget()) {
        refreshSelection();
        refreshTrend(l10n);
    }
}

void HeatRadarView::showProvenance(const HeatRadarReport& report, const L10nStrings& l10n)
{
    provenance_->setFacts(P::dataTimeLine(report, l10n), P::endpoints(), uiText(l10n.heatRadarMethod));
    provenance_->show();
}

// Clears the page of the old report. The order matters: the folds are read from the lists while
// these still exist, then the block goes, then every pointer into it is reset. Without a block
// just the provenance is hidden and the remembered folds stay as they are.
void HeatRadarView::dropBlock()
{
    provenance_->hide();
    if (!block_.widget())
        return;
    // A list still to come in a turn yet to run keeps the fold it had.
    hotExpanded_ = hotList_ ? hotList_->isExpanded() : hotExpanded_;
    surgeExpanded_ = surgeList_ ? surgeList_->isExpanded() : surgeExpanded_;
    anomaliesExpanded_ = anomalyList_ ? anomalyList_->isExpanded() : anomaliesExpanded_;
    // From here on the pointers below refer to widgets that are gone. Their null value is also how
    // later code tells that a card has not been built yet.
    block_.drop();
    cards_ = {};
    radar_ = nullptr;
    trendCard_ = nullptr;
    trendPicker_ = nullptr;
    trendRangeLabel_ = nullptr;
    trendPlace_ = nullptr;
    trendBody_ = nullptr;
    trendChart_ = nullptr;
    trendSummary_ = nullptr;
    trendLoading_ = nullptr;
    trendNoData_ = nullptr;
    // Forgets what the trend card showed. Otherwise an unchanged history would look up to date and
    // the new card would stay empty.
    trendShown_.reset();
    hotList_ = surgeList_ = anomalyList_ = nullptr;
}

void HeatRadarView::rebuildBlock()
{
    dropBlock();
    // The radar's row at once, then a turn each the lines of its side cards, the rows below it, the
    // surge list beside the hot list and, under the report bar, the provenance (its selectable
    // endpoints cost a text document each), each from the report on show when its turn comes: a new
    // report builds a new block.
    using Report = HeatRadarReport;
    // Wraps the builder of a whole row. The cards are created with empty titles, so the row is
    // added first and then titled, and the radar and the new rows take over the current selection.
    // The report is dereferenced unchecked, so it has to be there whenever a turn runs.
    const auto row = [this](auto build) {
        return [this, build] {
            const Report& shown = *model_.report();
            const L10nStrings& texts = viewModel_.interfaceTexts();
            block_.add(build(shown, texts));
            retitleBlock(shown, texts);
            refreshSelection();
        };
    };
    // Lines put into a card already on show.
    const auto fill = [this](auto lines) {
        return [this, lines] {
            const Report& shown = *model_.report();
            const L10nStrings& texts = viewModel_.interfaceTexts();
            lines(shown, texts);
            retitleBlock(shown, texts);
            refreshSelection();
        };
    };
    // The order is binding. The radar row comes first because retitleBlock and refreshSelection
    // use its cards unchecked. The resonance and climbers lines need the cards made with that row,
    // and the surge list needs the card that listsRow creates.
    block_.build({
        row([this](const Report& shown, const L10nStrings&) { return radarRow(shown); }),
        fill([this](const Report& shown, const L10nStrings&) { fillResonanceCard(shown); }),
        fill([this](const Report& shown, const L10nStrings&) { fillClimbersCard(shown); }),
        row([this](const Report& shown, const L10nStrings& texts) { return listsRow(shown, texts); }),
        fill([this](const Report& shown, const L10nStrings& texts) { fillSurgeCard(shown, texts); }),
        row([this](const Report& shown, const L10nStrings&) { return anomalyBarsRow(shown); }),
        row([this](const Report& shown, const L10nStrings& texts) -> QWidget* { return anomaliesCard(shown, texts); }),
        [this] { showProvenance(*model_.report(), viewModel_.interfaceTexts()); },
    });
}

// Sets every text of the block that depends on the language. It runs after each turn as well as on
// a language change, so it has to work on a half-built block and give the same result when
// repeated.
void HeatRadarView::retitleBlock(const HeatRadarReport& report, const L10nStrings& l10n)
{
    cards_.radar->setTitle(uiText(l10n.heatRadarName));
    radar_->keys().setTitle(uiText(l10n.heatRadarName));
    radar_->setHeatTitle(uiText(l10n.heat));
    cards_.radar->setSubtitle(uiText(l10n.radarHint));
    cards_.resonance->setTitle(uiText(l10n.resonance));
    cards_.resonance->setSubtitle(uiText(l10n.resonanceHint));
    // Exists only when the report has no resonance points.
    if (cards_.resonanceEmpty)
        cards_.resonanceEmpty->setText(uiText(l10n.noData));
    cards_.climbers->setTitle(uiText(l10n.climbers));
    trendRangeLabel_->setText(uiText(l10n.rankRange));
    trendPicker_->setSegments(trendSegments(l10n));
    // The rows below the radar come a turn after it: those not built yet get their texts then.
    const auto retitle = [](SectionCard* card, const QString& title) {
        if (card)
            card->setTitle(title);
    };
    retitle(cards_.hot, uiText(l10n.hotList));
    retitle(cards_.surge, uiText(l10n.surgeList));
    retitle(cards_.tags, uiText(l10n.anomalyTags));
    retitle(cards_.keywords, uiText(l10n.anomalyKeywords));
    retitle(cards_.anomalies, P::anomaliesTitle(report.anomalies.size(), l10n));
    for (CollapsibleListView* list : {hotList_, surgeList_, anomalyList_})
        if (list)
            list->retranslate(CollapsibleListView::texts(l10n));
    // Finds the rows at any depth, so those of the side cards and of the ranked lists are all
    // covered without a list of them being kept.
    for (HeatRadarPointRow* row : block_.widget()->findChildren<HeatRadarPointRow*>())
        row->retranslate(l10n);
}

void HeatRadarView::refreshSelection()
{
    const auto& selected = model_.selectedCode();
    // Converted once, since the rows and the radar hold their codes as QString.
    const std::optional<QString> code = selected ? std::optional<QString>(uiText(*selected)) : std::nullopt;
    radar_->setSelected(code);
    // One stock can have a row in several cards, and all of them light up together. With nothing
    // selected the comparison is false for each row, which clears them.
    for (HeatRadarPointRow* row : block_.widget()->findChildren<HeatRadarPointRow*>())
        row->setSelected(code == row->thscode());
}

// Builds the radar card and the three side cards beside it. Only the radar and the trend card's
// frame are complete afterwards; the resonance and climbers cards get their lines in later turns.
QWidget* HeatRadarView::radarRow(const HeatRadarReport& report)
{
    auto* radarCard = cards_.radar = new SectionCard(QString(), QString());
    radarCard->setObjectName(QStringLiteral("radarCard"));
    radarCard->subtitleText()->setWrapping(true);
    radar_ = new RadarCanvas(P::radarPoints(report.points));
    radar_->setFixedHeight(radarHeight);
    radar_->setMinimumWidth(readableRadarWidth);
    // The canvas reports an empty code when the selection is to be cleared, and it is passed on as
    // such.
    connect(radar_, &RadarCanvas::selectionRequested, this, [this](std::optional<QString> code) {
        selectFromClick(code ? std::optional<std::string>(code->toStdString()) : std::nullopt);
    });
    radarCard->body()->addWidget(radar_);

    QWidget* side = vstack({resonanceCard(), climbersCard(), buildTrendCard()}, rowSpacing);
    side->setMinimumWidth(sideColumnWidth);
    // Where the radar would get too narrow to read beside the column, the column goes under it, across
    // the row as the page's other stacked pairs.
    auto* row = new QWidget;
    // Tells Qt that the content keeps its place at the top left, so growing the row repaints only
    // the newly exposed area.
    row->setAttribute(Qt::WA_StaticContents);
    new WrappingRow(row, radarCard, side, rowSpacing, Qt::AlignTop, WrappingRow::Wrapped::fullWidth);
    return row;
}

// Makes a row for any of the stock lists. The rank is passed separately because one point can hold
// two: with hot rank 12 and surge rank 3 it shows #12 in the hot list and #3 in the surge list.
HeatRadarPointRow* HeatRadarView::row(const Point& point, std::optional<std::int64_t> rank) const
{
    const auto& selected = model_.selectedCode();
    auto* result = new HeatRadarPointRow(point, rank, selected == point.thscode, viewModel_.interfaceTexts());
    StockMenu::offer(result, stockIdentity(point.thscode, point.name));
    // The code is captured by value, as the point belongs to a report that can be replaced. The
    // row is the connection's context, so the connection ends with it.
    connect(result, &QAbstractButton::clicked, result, [this, code = point.thscode] {
        // Compares with the selection at the time of the click: a second click on the selected
        // stock clears it.
        selectFromClick(model_.selectedCode() == code ? std::nullopt : std::optional<std::string>(code));
    });
    return result;
}

SectionCard* HeatRadarView::resonanceCard()
{
    auto* result = cards_.resonance = new SectionCard(QString(), QString());
    result->setObjectName(QStringLiteral("resonanceCard"));
    return result;
}

SectionCard* HeatRadarView::climbersCard()
{
    auto* result = cards_.climbers = new SectionCard(QString());
    result->setObjectName(QStringLiteral("climbersCard"));
    return result;
}

namespace {

void addLine(SectionCard* card, QWidget* line)
{
    card->body()->addWidget(line);
    ColumnParts::showInColumn(card->body(), line); // at once, not when the layout's queued show comes round
}

} // namespace

void HeatRadarView::fillResonanceCard(const HeatRadarReport& report)
{
    if (report.resonance.empty()) {
        // Created without text; the retitling that follows in the same turn fills it in.
        cards_.resonanceEmpty = label(QString(), TextStyle::caption, ThemeColor::muted);
        addLine(cards_.resonance, cards_.resonanceEmpty);
    }
    for (const Point& point : P::sideRows(report.resonance))
        addLine(cards_.resonance, row(point, point.hotRank));
}

void HeatRadarView::fillClimbersCard(const HeatRadarReport& report)
{
    // At most eight climbers. With none the card stays empty under its title, with no note as in
    // the resonance card.
    for (const Point& point : P::sideRows(report.climbers))
        addLine(cards_.climbers, row(point, P::climberRank(point)));
}

namespace {

// Used for the chart itself and for the space reserved for it, so that both stay equal.
constexpr int trendChartHeight = 130;
constexpr int trendSummaryGap = 10;

// Makes the real summary and the sample that is measured for its height; sharing the style is what
// makes the sample's height valid.
ThemedLabel* trendSummaryLine(const QString& text)
{
    return label(text, TextStyle::caption2, ThemeColor::muted, TextStyles::defaultWeight(TextStyle::caption2),
                 Digits::tabular);
}

} // namespace

// Builds the frame that stays for the life of the block: the range picker and an empty place below
// it. refreshTrend later puts a spinner, a note or the chart into that place.
SectionCard* HeatRadarView::buildTrendCard()
{
    trendCard_ = new SectionCard(QString());
    trendCard_->setObjectName(QStringLiteral("trendCard"));
    trendPicker_ = new SegmentedControl;
    connect(trendPicker_, &SegmentedControl::picked, this, [this](int index) {
        // Only the model is told; the card's title, the picker's index and the new history follow
        // from the next redraw.
        model_.setTrendDays(HeatRadarModel::trendDayOptions.at(static_cast<std::size_t>(index)));
    });
    auto* pickerRow = new QWidget;
    auto* pickerLayout = new QHBoxLayout(pickerRow);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(8);
    trendRangeLabel_ = label(QString(), TextStyle::caption, ThemeColor::muted);
    pickerLayout->addWidget(trendRangeLabel_);
    pickerLayout->addWidget(trendPicker_);
    pickerLayout->addStretch(1);
    trendCard_->body()->addWidget(pickerRow);
    trendPlace_ = new QWidget;
    auto* placeLayout = new QVBoxLayout(trendPlace_);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    trendCard_->body()->addWidget(trendPlace_);
    return trendCard_;
}

void HeatRadarView::refreshTrend(const L10nStrings& l10n)
{
    // A snapshot of all that the card's body depends on. The selected stock and the day count are
    // not in it, which is why title, subtitle and picker are set before the comparison below.
    TrendShown shown{model_.isLoadingTrend(), model_.rankTrend(), viewModel_.settings().language};
    const P::TrendContent content = P::trendContent(shown.isLoading, shown.points);
    // Measured before the subtitle or the body changes it; a cleared selection may come before its history.
    if (content == P::TrendContent::chart && model_.selectedCode())
        trendCard_->releaseHeight();
    else
        trendCard_->keepHeight();
    // The selected stock's name comes with the click: its line is kept while nothing is selected.
    keepLinePlace(trendCard_->subtitleText());
    trendCard_->setTitle(P::trendTitle(model_.trendDays(), l10n));
    trendCard_->setSubtitle(P::trendSubtitle(model_.report(), model_.selectedCode()));
    trendPicker_->setCurrentIndex(trendIndex(model_.trendDays()));

    // Keeps the body on show when none of this changed, so a redraw for another reason does not
    // replace the chart.
    if (trendShown_ == shown)
        return;
    // Deletes the summary and the chart along with their container, so the four pointers are
    // cleared before one case sets its own. On the first run the pointer is null and nothing
    // happens.
    delete trendBody_;
    trendChart_ = nullptr;
    trendSummary_ = nullptr;
    trendLoading_ = nullptr;
    trendNoData_ = nullptr;
    switch (content) {
    case P::TrendContent::loading:
        trendBody_ = trendLoading_ = new Spinner;
        break;
    case P::TrendContent::noData:
        trendBody_ = trendNoData_ = label(uiText(l10n.noData), TextStyle::caption, ThemeColor::muted);
        break;
    case P::TrendContent::chart:
        trendChart_ = new HoverLineSeries(P::trendPoints(shown.points), ThemeColor::accent, trendChartHeight,
                                          P::rankAxisLabel, true);
        trendSummary_ = trendSummaryLine(P::trendSummary(shown.points, l10n));
        trendBody_ = vstack({trendChart_, trendSummary_}, trendSummaryGap);
        break;
    }
    // The summary's height depends on the language's script; a sample in it stands for every summary.
    const std::unique_ptr<ThemedLabel> sampleSummary(trendSummaryLine(uiText(l10n.rank) + QStringLiteral(" #1")));
    // Reserves the full chart's height for every state, so switching between spinner, note and
    // chart does not move what lies below. With a summary 14 pixels high that is 130 + 10 + 14 =
    // 154.
    trendPlace_->setMinimumHeight(trendChartHeight + trendSummaryGap + sampleSummary->sizeHint().height());
    // An empty state takes what height the card keeps below it, at its top.
    auto* place = static_cast<QVBoxLayout*>(trendPlace_->layout());
    if (trendChart_)
        place->addWidget(trendBody_);
    else
        place->addWidget(trendBody_, 1, Qt::AlignLeft | Qt::AlignTop);
    // The card may already be on screen, and a widget added to a visible parent stays hidden until
    // it is shown.
    trendBody_->show();
    // Moved only here, as the chart and its summary still read the points above.
    trendShown_ = std::move(shown);
}

// Shared by the hot and the surge list. The row maker keeps its own copy of the rank function,
// because the callers pass a temporary.
CollapsibleListView* HeatRadarView::rankedList(std::vector<Point> points, const RankOf& rank, const L10nStrings& l10n,
                                               bool expanded) const
{
    return ScreenWidgets::list<Point>(
        std::move(points), [this, rank](const Point& point) -> QWidget* { return row(point, rank(point)); },
        P::rankedListLimit, l10n, expanded);
}

// The surge card comes with the hot card and gets its list a turn later.
QWidget* HeatRadarView::listsRow(const HeatRadarReport& report, const L10nStrings& l10n)
{
    // The fold saved by dropBlock is handed back, so a list the user had opened stays open when a
    // new report arrives.
    hotList_ = rankedList(
        P::hotPoints(report.points), [](const Point& p) { return p.hotRank; }, l10n, hotExpanded_);
    cards_.hot = card(QString(), hotList_);
    cards_.hot->setObjectName(QStringLiteral("hotCard"));
    cards_.surge = new SectionCard(QString());
    cards_.surge->setObjectName(QStringLiteral("surgeCard"));
    return pair(cards_.hot, cards_.surge);
}

// Takes its points from the same report as the hot list, so a stock that holds both ranks gets a
// row in each.
void HeatRadarView::fillSurgeCard(const HeatRadarReport& report, const L10nStrings& l10n)
{
    surgeList_ = rankedList(
        P::surgePoints(report.points), [](const Point& p) { return p.surgeRank; }, l10n, surgeExpanded_);
    addLine(cards_.surge, surgeList_);
}

// The bars take their labels from the report's data, so a change of language only needs new card
// titles and leaves both charts alone.
QWidget* HeatRadarView::anomalyBarsRow(const HeatRadarReport& report)
{
    cards_.tags = card(QString(), new VerticalBars(P::tagItems(report.tags), ThemeColor::accent, 120));
    cards_.tags->setObjectName(QStringLiteral("tagCard"));
    cards_.keywords = card(QString(), new HorizontalBars(P::keywordItems(report.keywords)));
    cards_.keywords->setObjectName(QStringLiteral("keywordCard"));
    return pair(cards_.tags, cards_.keywords);
}

SectionCard* HeatRadarView::anomaliesCard(const HeatRadarReport& report, const L10nStrings& l10n)
{
    // Builds one anomaly: name, tag and keyword chips on the first line, the reason below. It is a
    // plain widget with a stock menu, not a point row, so clicking it selects nothing and
    // refreshSelection passes it by.
    const auto anomalyRow = [](const AnomalyItem& item) -> QWidget* {
        auto* result = new QWidget;
        StockMenu::offer(result, stockIdentity(item.thscode, item.stock_name));
        auto* stack = new QVBoxLayout(result);
        stack->setContentsMargins(0, 2, 0, 2);
        stack->setSpacing(3);
        auto* first = new QHBoxLayout;
        first->setSpacing(6);
        auto* name = line(uiName(item.stock_name), TextStyle::callout, ThemeColor::text);
        name->setFont(TextStyles::font(TextStyle::callout, QFont::Medium));
        // A nameless item starts with its tag, not with an empty slot and its spacing. (Only hidden: shown
        // before the row has a parent, the name would open a window of its own and take the focus.)
        if (item.stock_name.empty())
            name->hide();
        first->addWidget(name, 0, Qt::AlignVCenter);
        first->addWidget(tagChip(uiText(item.tag_name)), 0, Qt::AlignVCenter);
        // Up to four keywords, in neutral colours, so that only the tag's chip stands out.
        for (const std::string& keyword : P::rowKeywords(item))
            first->addWidget(new Chip(uiText(keyword), ThemeColor::surface2, ThemeColor::muted), 0, Qt::AlignVCenter);
        first->addStretch(1);
        stack->addLayout(first);
        auto* reason =
            new LineLimitedText(P::reasonLine(item.analysis_content), TextStyle::caption, ThemeColor::muted, 2);
        stack->addWidget(reason);
        return result;
    };
    // The list receives every anomaly and folds after the first eight; the count in the card's
    // title is therefore that of the whole report.
    anomalyList_ =
        ScreenWidgets::list<AnomalyItem>(report.anomalies, anomalyRow, P::anomalyListLimit, l10n, anomaliesExpanded_);
    auto* result = cards_.anomalies = card(QString(), anomalyList_);
    result->setObjectName(QStringLiteral("anomaliesCard"));
    return result;
}

namespace {

// Defined at namespace scope so that its constructor runs during static initialization and ties
// this view to its module. Nothing refers to it by name, so it has to be linked in for the screen
// to be found.
const ScreenRegistration registration(AgentModule::heatRadar, screenOver<HeatRadarView>(&AppViewModel::heatRadar));

} // namespace

} // namespace vantrel
