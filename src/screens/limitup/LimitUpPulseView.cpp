/*
 * Shows the limit-up pulse report of one day below a header with day navigation. Showing the page
 * starts a load when the model has neither a report nor a load running, and changes in the model
 * come back through redraw, which updates the header and the report bar and passes the report to
 * showBlock. The first report builds the block part by part over several turns; later ones refill
 * the same widgets. Widgets are therefore created without texts, and separate fill methods supply
 * texts and figures, which also serves a change of language.
 */
#include "screens/limitup/LimitUpPulseView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/LimitUpPulseModel.h"
#include "screens/limitup/LimitUpPulsePresentation.h"
#include "ui/ModelLink.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/LineCharts.h"
#include "ui/controls/CellFonts.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/PaintedCells.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/TileGrid.h"
#include "ui/input/StockMenu.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/layout/ColumnPart.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/style/Glyphs.h"
#include "ui/style/TextStyles.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>

namespace vantrel {

namespace P = LimitUpPulsePresentation;

using namespace ScreenWidgets;

namespace {

constexpr int maximumPageWidth = 1100;
// Derived from the page's limit so that the tile grid's first guess at its width follows when the
// limit changes.
constexpr int contentWidth = pageContentWidth(maximumPageWidth);
constexpr int kpiColumnWidth = 150;
constexpr int kpiGap = 10;

// The score ring: a track circle and, over it, the arc of the score from twelve o'clock clockwise.
class ScoreRing : public QWidget {
public:
    explicit ScoreRing(QWidget* parent) : QWidget(parent) { setFixedSize(96, 96); }

    void setScore(double fraction, Tint color)
    {
        // Only stores the values and asks for a repaint, so several calls before the next paint
        // cost one drawing.
        fraction_ = fraction;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 8-point stroke is drawn inside the frame so that nothing is clipped by the widget.
        const QRectF circle = QRectF(rect()).adjusted(4, 4, -4, -4);
        painter.setPen(QPen(Theme::color(ThemeColor::border), 8));
        painter.drawEllipse(circle);
        // Leaves the bare track for a score of zero. The round caps of the arc's pen would
        // otherwise put a dot at the top even for an empty arc.
        if (fraction_ <= 0)
            return;
        QPen arc(Theme::color(color_), 8);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts angles in sixteenths of a degree from three o'clock, anticlockwise when
        // positive. The start of 90 * 16 is therefore the top, and the negative span runs
        // clockwise: a fraction of 0.75 gives -4320, which is 270 degrees. The cap keeps a
        // fraction above 1 at one full circle.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::min(fraction_, 1.0) * 360 * 16));
    }

private:
    double fraction_ = 0;
    Tint color_ = ThemeColor::accent;
};

// A list row: its cells side by side at their own widths, 8 points apart, a stretch after them, all
// painted by the row itself.
class CellRow : public PaintedCells {
protected:
    // The stretch goes in before any cell exists, because the derived rows create their cells in
    // member initialisers, which run after this constructor.
    explicit CellRow(Qt::Alignment alignment) : alignment_(alignment) { rowLayout(this, 8)->addStretch(1); }

    Cell* add(Cell* cell)
    {
        auto* cells = static_cast<QHBoxLayout*>(layout());
        cell->setAlignment(alignment_);
        // The stretch is the last item, so inserting just before it places each new cell to the
        // right of the earlier ones and keeps the free space at the end.
        cells->insertItem(cells->count() - 1, cell);
        return cell;
    }

    Cell* nameCell(int width, const QFont& font = CellFonts::shared().name)
    {
        return add(text({}, font, ThemeColor::text, {.width = width}));
    }

    // A caption cell; one of figures (a time, an amount) keeps its whole width, and only free text is cut.
    Cell* captionCell(std::optional<int> width = std::nullopt, Qt::Alignment alignment = Qt::AlignLeft,
                      Digits digits = Digits::proportional, Tint color = ThemeColor::muted)
    {
        // The kind of digits decides both the font and whether the text may be cut, so a caller
        // that shows figures only has to ask for tabular digits.
        return add(text({}, digits == Digits::tabular ? CellFonts::shared().figures : CellFonts::shared().caption,
                        color, {width, digits != Digits::tabular, alignment, digits}));
    }

    // A chip whose text is its point (a count, a board height): never cut.
    Cell* countChip(Tint color, Tint foreground) { return add(chip({}, color, foreground)); }

    Cell* changeCell()
    {
        return add(text({}, CellFonts::shared().figures, ThemeColor::text,
                        {std::nullopt, true, Qt::AlignLeft, Digits::tabular}));
    }

    void setChange(Cell* cell, std::optional<double> percent)
    {
        // Text and colour come from one result, so the sign shown and its colour can't disagree. A
        // missing percentage is handed on as it is, and ChangeText decides how it looks.
        const ValuePresentation shown = ChangeText::present(percent, true);
        setText(cell, shown.text);
        setColor(cell, shown.color);
    }

private:
    Qt::Alignment alignment_;
};

// A theme cluster as a row, aligned at the top. As in the other rows, the order in which the cell
// members are declared is their order from left to right, because each initialiser appends its
// cell; moving a declaration moves the column.
class ThemeRow : public CellRow {
public:
    ThemeRow() : CellRow(Qt::AlignTop) {}

    void fill(const LimitUpPulseReport::ThemeCluster& cluster, const L10nStrings& l10n)
    {
        setText(name_, uiName(cluster.name));
        // Counts the whole cluster, while the member names stop at six: a cluster of nine stocks
        // shows 9 beside six names.
        setText(count_, QString::number(cluster.stocks.size()));
        setText(boards_, P::boardsText(cluster.maxBoards(), l10n));
        setText(members_, P::themeMembers(cluster));
    }

private:
    Cell* name_ = nameCell(120, CellFonts::shared().strongName);
    Cell* count_ = countChip(Tint(ThemeColor::up, 0.15), ThemeColor::up);
    Cell* boards_ = countChip(ThemeColor::accentSoft, ThemeColor::text);
    Cell* members_ = captionCell();
};

// A leading stock with its streak as a chip. The time and the seal amount take their own widths,
// so these columns need not line up from one row to the next.
class LeaderRow : public CellRow {
public:
    LeaderRow() : CellRow(Qt::AlignVCenter) {}

    void fill(const LimitUpItem& item, const L10nStrings& l10n)
    {
        // Offered again on every fill, because the same row widget is reused for another stock
        // when the list gets new items, and its menu has to follow.
        StockMenu::offer(this, stockIdentity(item.thscode, item.name));
        setText(name_, uiName(item.name));
        setText(streak_, P::leaderChip(item, l10n));
        setText(time_, uiText(item.limit_up_time.value_or("")));
        setText(seal_, P::sealText(item.seal_money));
        setText(reason_, uiText(item.limit_up_reason.value_or("")));
    }

private:
    Cell* name_ = nameCell(80);
    Cell* streak_ = countChip(Tint(ThemeColor::up, 0.15), ThemeColor::up);
    Cell* time_ = captionCell(std::nullopt, Qt::AlignLeft, Digits::tabular);
    Cell* seal_ = captionCell(std::nullopt, Qt::AlignLeft, Digits::tabular);
    Cell* reason_ = captionCell();
};

// A stock of the limit-up pool. The name, streak and seal cells have fixed widths, and the seal
// amount is aligned right within its cell.
class LimitUpRow : public CellRow {
public:
    LimitUpRow() : CellRow(Qt::AlignVCenter) {}

    void fill(const LimitUpItem& item)
    {
        StockMenu::offer(this, stockIdentity(item.thscode, item.name));
        setText(name_, uiName(item.name));
        // Shows only the streak text of the record and stays empty without one, unlike the leader
        // row, which then falls back to the board count.
        setText(streak_, uiText(item.continue_day_text.value_or("")));
        setText(time_, uiText(item.limit_up_time.value_or("")));
        setText(seal_, P::sealText(item.seal_money));
        setText(reason_, uiText(item.limit_up_reason.value_or("")));
    }

private:
    Cell* name_ = nameCell(84);
    Cell* streak_ = captionCell(44, Qt::AlignLeft, Digits::proportional, ThemeColor::up);
    Cell* time_ = captionCell(std::nullopt, Qt::AlignLeft, Digits::tabular);
    Cell* seal_ = captionCell(60, Qt::AlignRight, Digits::tabular);
    Cell* reason_ = captionCell();
};

// A stock of the limit-break pool: its price change, coloured by the change itself, and how often
// the limit was opened.
class LimitBreakRow : public CellRow {
public:
    LimitBreakRow() : CellRow(Qt::AlignVCenter) {}

    void fill(const LimitBreakItem& item, const L10nStrings& l10n)
    {
        StockMenu::offer(this, stockIdentity(item.thscode, item.name));
        setText(name_, uiName(item.name));
        setChange(change_, item.price_change_ratio_pct);
        setText(opens_, P::opensText(item, l10n));
    }

private:
    Cell* name_ = nameCell(84);
    Cell* change_ = changeCell();
    Cell* opens_ = captionCell();
};

// A stock of the limit-down pool, with its price change and the last time at the limit, which
// stays blank when the record has none.
class LimitDownRow : public CellRow {
public:
    LimitDownRow() : CellRow(Qt::AlignVCenter) {}

    void fill(const LimitDownItem& item)
    {
        StockMenu::offer(this, stockIdentity(item.thscode, item.name));
        setText(name_, uiName(item.name));
        setChange(change_, item.price_change_ratio_pct);
        setText(time_, uiText(item.last_limit_time.value_or("")));
    }

private:
    Cell* name_ = nameCell(84);
    Cell* change_ = changeCell();
    Cell* time_ = captionCell(std::nullopt, Qt::AlignLeft, Digits::tabular);
};

// The ladder matrix of one day: a column of names per board tier, with the next-day seal marks.
QWidget* ladderMatrix(const LadderDay& day, const L10nStrings& l10n)
{
    // Built afresh for each day from ordinary widgets and layouts, and returned without a parent;
    // the layout it is added to takes it over. The tier columns share the width through equal
    // stretch factors.
    auto* matrix = new QWidget;
    auto* row = new QHBoxLayout(matrix);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(8);
    for (const LadderTier& tier : day.boards.tiers()) {
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        column->addWidget(
            label(P::tierLabel(tier.boards, l10n), TextStyle::caption, ThemeColor::muted, QFont::DemiBold));
        for (const LadderStock& stock : tier.stocks) {
            auto* entry = new QHBoxLayout;
            entry->setSpacing(3);
            FittedText* name = line(uiName(stock.name), TextStyle::caption, ThemeColor::text);
            StockMenu::offer(name, stockIdentity(stock.thscode, stock.name));
            entry->addWidget(name, 0, Qt::AlignVCenter);
            // The mark has three states: true draws the arrow, false draws the cross, and no value
            // draws nothing, so an unknown outcome is not shown as a failure.
            if (stock.seal_nextday)
                entry->addWidget(*stock.seal_nextday
                                     ? new GlyphView(QStringLiteral("arrow.up.circle.fill"), ThemeColor::up, 9)
                                     : new GlyphView(QStringLiteral("xmark.circle"), ThemeColor::down, 9),
                                 0, Qt::AlignVCenter);
            entry->addStretch(1);
            column->addLayout(entry);
        }
        // A tier without stocks keeps its column and shows a dash, so an empty height remains
        // visible in the matrix.
        if (tier.stocks.empty())
            column->addWidget(label(QStringLiteral("\u2014"), TextStyle::caption, ThemeColor::disabled));
        column->addStretch(1);
        row->addLayout(column, 1);
    }
    return matrix;
}

} // namespace

LimitUpPulseView::LimitUpPulseView(AppViewModel& viewModel, LimitUpPulseModel& model, QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model), block_(viewModel.mainExecutor())
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    // The page sections are appended in the order of the calls that follow, which is their order
    // from top to bottom. Only the block is placed by reference to another widget, and so it needs
    // the report bar to exist.
    page_ = scrollingPage(this, maximumPageWidth);
    new StockMenu(this, viewModel_);

    // The three callbacks step one day back, step one day forward, and load the current day in
    // Shanghai, which can differ from the date of the local machine.
    navigator_ = new DateNavigator(
        uiText(model_.displayDate()), DateNavigator::texts(l10n), [this] { model_.stepDay(-1); },
        [this] { model_.stepDay(1); }, [this] { model_.load(shanghaiToday(clock_)); });
    reload_ = new SmallButton(QStringLiteral("arrow.clockwise"));
    connect(reload_, &QAbstractButton::clicked, this, [this] { model_.load(); });
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::limitUpPulse, {navigator_, reload_});

    status_ = ScreenWidgets::statusBar(page_, model_, l10n);

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    block_.placeBefore(page_, reportBar_);
    ScreenWidgets::endPage(page_);

    // Linked last because redraw uses the navigator, the reload button, the status bar and the
    // report bar without checking them. Earlier in the constructor, a redraw would meet pointers
    // that are not set yet.
    followScreenCardsLater(this, model_, viewModel_, model_.report().has_value(), cardsLater_, [this] { redraw(); });
}

void LimitUpPulseView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Returning to the page keeps a report that is already there, and a load in progress is not
    // started twice. When a load ended without a report, the next showing tries again.
    if (!model_.report() && !model_.isLoading())
        model_.load();
}

// The report's cards, built once and refilled in place by every report that follows, so that stepping
// days re-lays out the texts that changed rather than building the page's some 450 widgets anew.
class LimitUpPulseView::Block : public QWidget {
public:
    Block()
    {
        auto* layout = columnLayout(this, pageSpacing);
        layout->addWidget(scoreRow());
        // A plain widget holds the place of the tile grid until the first fill knows how many
        // tiles there are; fillKpiGrid then swaps it for the real grid.
        layout->addWidget(kpiGrid_ = new QWidget);
    }

    // The parts below the score and the tiles, a part a turn: the two distributions, the ladder, the
    // theme clusters beside the leaders, then the three pools.
    void addDistributions()
    {
        // The card and chart pointers are set inside the argument expressions. Once boardBars_ is
        // no longer null, fill treats this part as present, so all four have to be created
        // together.
        addPart(pair(boardCard_ = card({}, boardBars_ = new VerticalBars({}, ThemeColor::accent, 130)),
                     timingCard_ = card({}, timingBars_ = new VerticalBars({}, ThemeColor::accent, 130))));
    }

    void addLadder(const AppViewModel& viewModel) { addPart(ladderCard(viewModel)); }

    void addThemesAndLeaders(const L10nStrings& l10n, const AppViewModel& viewModel)
    {
        // The rows ask for the texts each time they are filled instead of keeping the ones from
        // construction, so a refill after a change of language shows the new language. The
        // reference is to the view model, which must outlive the lists.
        const auto texts = [&viewModel]() -> const L10nStrings& { return viewModel.interfaceTexts(); };
        themes_ = refilledList<ThemeRow, LimitUpPulseReport::ThemeCluster>(
            [texts](ThemeRow& row, const auto& cluster) { row.fill(cluster, texts()); }, 10, l10n);
        leaders_ = refilledList<LeaderRow, LimitUpItem>(
            [texts](LeaderRow& row, const LimitUpItem& item) { row.fill(item, texts()); }, 10, l10n);
        // The lists have to exist before this point, since the cards are built around them.
        addPart(pair(themeCard_ = named(card({}, themes_), "themeCard"),
                     leadersCard_ = named(card({}, leaders_), "leadersCard")));
    }

    void addPools(const L10nStrings& l10n, const AppViewModel& viewModel)
    {
        // Only the limit-break rows need these texts. The rows of the other two pools show nothing
        // but record values, so their callbacks take no language.
        const auto texts = [&viewModel]() -> const L10nStrings& { return viewModel.interfaceTexts(); };
        limitUp_ = refilledList<LimitUpRow, LimitUpItem>(
            [](LimitUpRow& row, const LimitUpItem& item) { row.fill(item); }, 12, l10n);
        limitBreak_ = refilledList<LimitBreakRow, LimitBreakItem>(
            [texts](LimitBreakRow& row, const LimitBreakItem& item) { row.fill(item, texts()); }, 8, l10n);
        limitDown_ = refilledList<LimitDownRow, LimitDownItem>(
            [](LimitDownRow& row, const LimitDownItem& item) { row.fill(item); }, 8, l10n);
        addPart(poolsRow());
    }

    // The parts only once they are added.
    void fill(const LimitUpPulseReport& report, const LimitUpPulseModel& model, const L10nStrings& l10n)
    {
        // The headline exists from construction and needs no test. Each test below uses one
        // pointer to stand for its whole part, so a report that arrives while the block is still
        // being built fills the parts present so far, and the remaining parts take the model's
        // report when their turn comes.
        fillHeadline(report, l10n);
        if (boardBars_)
            fillDistributions(report, l10n);
        if (ladderCard_)
            fillLadder(report, model, l10n);
        if (themes_)
            fillThemesAndLeaders(report, l10n);
        if (limitUp_)
            fillPools(model, l10n);
    }

    void fillHeadline(const LimitUpPulseReport& report, const L10nStrings& l10n)
    {
        fillScoreRow(P::scoreRow(report, l10n));
        fillKpiGrid(P::kpiTiles(report, l10n));
    }

    void fillDistributions(const LimitUpPulseReport& report, const L10nStrings& l10n)
    {
        boardCard_->setTitle(uiText(l10n.boardDistribution));
        boardBars_->setItems(P::boardItems(report, l10n));
        timingCard_->setTitle(uiText(l10n.timeDistribution));
        timingBars_->setItems(P::timingItems(report));
    }

    void fillLadder(const LimitUpPulseReport& report, const LimitUpPulseModel& model, const L10nStrings& l10n)
    {
        // The matrix day comes from the model's ladder payload, while the trend charts come from
        // the report, so both are needed here.
        fillLadderCard(report, P::matrixDay(model.ladder()), l10n);
    }

    void fillThemesAndLeaders(const LimitUpPulseReport& report, const L10nStrings& l10n)
    {
        themeCard_->setTitle(uiText(l10n.themeClusters));
        leadersCard_->setTitle(uiText(l10n.leaders));
        // The lists' own texts are renewed separately, because setting items only hands over the
        // records.
        for (CollapsibleListView* list : std::initializer_list<CollapsibleListView*>{themes_, leaders_})
            list->retranslate(CollapsibleListView::texts(l10n));
        themes_->setItems(report.themes);
        leaders_->setItems(report.leaders);
    }

    void fillPools(const LimitUpPulseModel& model, const L10nStrings& l10n)
    {
        // The pools are read from the model rather than from the report. Each title takes its
        // count from the same collection that goes into the list below it, so the number and the
        // rows agree.
        for (CollapsibleListView* list : std::initializer_list<CollapsibleListView*>{limitUp_, limitBreak_, limitDown_})
            list->retranslate(CollapsibleListView::texts(l10n));
        limitUpCard_->setTitle(P::poolTitle(l10n.limitUpPool, model.limitUp().size()));
        limitUp_->setItems(model.limitUp());
        limitBreakCard_->setTitle(P::poolTitle(l10n.limitBreakPool, model.limitBreak().size()));
        limitBreak_->setItems(model.limitBreak());
        limitDownCard_->setTitle(P::poolTitle(l10n.limitDownPool, model.limitDown().size()));
        limitDown_->setItems(model.limitDown());
    }

private:
    void addPart(QWidget* part)
    {
        // The cast relies on the constructor having given the block a column layout; replacing it
        // with a layout of another kind would make the cast invalid.
        auto* column = static_cast<QBoxLayout*>(layout());
        column->addWidget(part);
        ColumnParts::showInColumn(column, part); // at once, not when the layout's queued show comes round
    }

    template <class Widget>
    static Widget* named(Widget* widget, const char* name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    QWidget* scoreRow()
    {
        auto* panel = named(new RoundedPanel(ThemeColor::surface, std::nullopt, 8), "scoreRow");
        auto* layout = new QHBoxLayout(panel);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(16);

        // The ring doubles as the parent of the score and regime labels. Its layout, with a
        // stretch above and below, centres the two texts inside the circle that the ring paints.
        ring_ = new ScoreRing(panel);
        auto* centre = columnLayout(ring_, 0);
        centre->addStretch(1);
        centre->addWidget(score_ = label({}, TextStyle::title, ThemeColor::text, QFont::Bold, Digits::tabular), 0,
                          Qt::AlignHCenter);
        centre->addWidget(regime_ = label({}, TextStyle::caption, ThemeColor::muted), 0, Qt::AlignHCenter);
        centre->addStretch(1);
        layout->addWidget(ring_, 0, Qt::AlignVCenter);

        auto* column = new QWidget;
        auto* text = columnLayout(column, 6);
        text->addWidget(caption_ = label({}, TextStyle::caption, ThemeColor::muted));
        auto* stats = new QHBoxLayout;
        stats->setSpacing(14);
        // Bound by reference, so the assignments in the loop store the new labels in stats_
        // itself. A copy would leave the array null and fillScoreRow would then dereference null
        // pointers.
        for (auto& [title, value] : stats_) {
            auto* cell = new QVBoxLayout;
            cell->setSpacing(2);
            cell->addWidget(title = label({}, TextStyle::caption2, ThemeColor::muted));
            cell->addWidget(value = label({}, TextStyle::title3, ThemeColor::text, QFont::DemiBold, Digits::tabular));
            stats->addLayout(cell);
        }
        text->addLayout(stats);
        layout->addWidget(column, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        return panel;
    }

    void fillScoreRow(const P::ScoreRow& row)
    {
        ring_->setScore(row.arcFraction, row.ringColor);
        score_->setText(row.scoreText);
        regime_->setText(row.regimeText);
        caption_->setText(row.caption);
        for (std::size_t i = 0; i < stats_.size(); ++i) {
            const P::Stat& stat = i < row.stats.size() ? row.stats[i] : P::Stat{};
            stats_[i].first->setText(stat.title);
            stats_[i].second->setText(stat.value);
            stats_[i].second->setColor(stat.color);
        }
    }

    // The tiles are refilled in place; only a change in their number builds the grid anew.
    void fillKpiGrid(const std::vector<P::Tile>& tiles)
    {
        // The cast gives null for the plain placeholder, so the first fill always builds a grid.
        // Later a rebuild is needed, for example, when the tiles go from five to six because a
        // ladder day now has a promotion rate.
        auto* shown = qobject_cast<AdaptiveGrid*>(kpiGrid_);
        if (shown && refillTiles(*shown, tiles))
            return;
        // As wide as the page's widest content, the usual case, until the first resize says otherwise.
        auto* built =
            named(tileGrid(tiles, {.minimumColumn = kpiColumnWidth, .gap = kpiGap, .expectedWidth = contentWidth}),
                  "kpiGrid");
        // replaceWidget returns the layout item of the old widget and leaves both to the caller,
        // so the item is deleted here and the widget on the next line. kpiGrid_ is pointed at the
        // new grid only after that, since both steps still need the old pointer.
        delete layout()->replaceWidget(kpiGrid_, built);
        delete kpiGrid_;
        kpiGrid_ = built;
    }

    QWidget* ladderCard(const AppViewModel& viewModel)
    {
        ladderCard_ = named(new SectionCard({}), "ladderCard");
        ladderCard_->body()->addWidget(noLadder_ = label({}, TextStyle::caption, ThemeColor::muted));
        // The caption and series parameters are references to the member pointers, so one call
        // creates a chart column and also stores its two widgets for the later fills.
        const auto chart = [](ThemedLabel*& caption, LineSeries*& series, Tint color) {
            auto* column = new QWidget;
            auto* layout = columnLayout(column, 4);
            layout->addWidget(caption = label({}, TextStyle::caption, ThemeColor::muted));
            layout->addWidget(series = new LineSeries({}, color, 100));
            return column;
        };
        ladderCharts_ =
            hstack({chart(heightCaption_, height_, ThemeColor::up), chart(countCaption_, count_, ThemeColor::accent),
                    chart(rateCaption_, rate_, ThemeColor::accentStrong)},
                   rowSpacing, Qt::AlignTop, false);
        // The label function looks up the texts whenever the axis asks for a label, so it follows
        // the language without being set again. The per-cent labels need no language, and a plain
        // function is enough for them.
        height_->setYLabel([&viewModel](double v) { return P::boardAxisLabel(v, viewModel.interfaceTexts()); });
        rate_->setYLabel(P::percentAxisLabel);
        ladderCard_->body()->addWidget(ladderCharts_);
        ladderCard_->body()->addWidget(matrix_ = named(new QWidget, "ladderMatrix"));
        // Gives the holder an empty layout in advance, so that fillLadderCard can take the old
        // matrix out and put a new one in without checking for a layout.
        columnLayout(matrix_, 0);
        return ladderCard_;
    }

    void fillLadderCard(const LimitUpPulseReport& report, const std::optional<LadderDay>& day, const L10nStrings& l10n)
    {
        ladderCard_->setTitle(uiText(l10n.ladderTrend));
        noLadder_->setText(uiText(l10n.noData));
        // Decides between the no-data line and the charts, so exactly one of them is set visible.
        // It also holds back the matrix below when the report has no ladder, even if the payload
        // lists a day.
        const bool hasLadder = !report.ladder.empty();
        noLadder_->setVisible(!hasLadder);
        ladderCharts_->setVisible(hasLadder);
        heightCaption_->setText(uiText(l10n.ladderHeight));
        countCaption_->setText(uiText(l10n.ladderCount));
        rateCaption_->setText(uiText(l10n.promotionRate));
        P::LadderSeries series = P::ladderSeries(report);
        // Each series is handed over once and not read again, so moving it avoids copying the
        // points.
        height_->setPoints(std::move(series.height));
        count_->setPoints(std::move(series.count));
        rate_->setPoints(std::move(series.rate));

        // The matrix holds a widget for every name of the day, so it is built only when its day or its
        // language changes.
        const std::optional<LadderDay> shownDay = hasLadder ? day : std::nullopt;
        // The board format stands in for the language, as it is the text the tier labels are made
        // from. It is never empty at the first fill while matrixLanguage_ still is, so that fill
        // gets past the comparison and also hides the matrix when there is no day.
        const QString language = uiText(l10n.boardsFormat);
        if (shownDay == matrixDay_ && language == matrixLanguage_)
            return;
        matrixDay_ = shownDay;
        matrixLanguage_ = language;
        // Gives null while the layout is empty, as on the first fill. Otherwise the item now
        // belongs to this code, and deleting an item does not delete its widget, so the widget
        // goes first, while the item can still lead to it.
        QLayoutItem* old = matrix_->layout()->takeAt(0);
        if (old)
            delete old->widget();
        delete old;
        if (shownDay)
            matrix_->layout()->addWidget(ladderMatrix(*shownDay, l10n));
        // The holder is hidden along with its content, so that a report without a matrix leaves no
        // empty strip in the card.
        matrix_->setVisible(shownDay.has_value());
    }

    // Sets the limit-up pool beside a column with the other two. It wraps lists that addPools has
    // already created, so it can't be called before them.
    QWidget* poolsRow()
    {
        limitUpCard_ = named(card({}, limitUp_), "limitUpPool");
        auto* right = new QWidget;
        auto* column = columnLayout(right, pageSpacing);
        column->addWidget(limitBreakCard_ = named(card({}, limitBreak_), "limitBreakPool"));
        column->addWidget(limitDownCard_ = named(card({}, limitDown_), "limitDownPool"));
        // Takes up the spare height when the left card is taller, so the two cards on the right
        // stay together at the top.
        column->addStretch(1);
        return pair(limitUpCard_, right);
    }

    // The score widgets are set by the constructor. From boardCard_ on, the pointers stay null
    // until their part is added, and fill relies on that to tell which parts exist.
    ScoreRing* ring_ = nullptr;
    ThemedLabel* score_ = nullptr;
    ThemedLabel* regime_ = nullptr;
    ThemedLabel* caption_ = nullptr;
    // Title and value label of each stat, in the order in which the presentation lists the stats.
    std::array<std::pair<ThemedLabel*, ThemedLabel*>, 5> stats_{};
    QWidget* kpiGrid_ = nullptr;
    SectionCard* boardCard_ = nullptr;
    VerticalBars* boardBars_ = nullptr;
    SectionCard* timingCard_ = nullptr;
    VerticalBars* timingBars_ = nullptr;
    SectionCard* ladderCard_ = nullptr;
    ThemedLabel* noLadder_ = nullptr;
    QWidget* ladderCharts_ = nullptr;
    ThemedLabel* heightCaption_ = nullptr;
    ThemedLabel* countCaption_ = nullptr;
    ThemedLabel* rateCaption_ = nullptr;
    LineSeries* height_ = nullptr;
    LineSeries* count_ = nullptr;
    LineSeries* rate_ = nullptr;
    QWidget* matrix_ = nullptr;
    // The day and the board format from which the matrix on show was built. Both are compared
    // before a rebuild and have to be updated together with it.
    std::optional<LadderDay> matrixDay_;
    QString matrixLanguage_;
    SectionCard* themeCard_ = nullptr;
    SectionCard* leadersCard_ = nullptr;
    CollapsibleList<LimitUpPulseReport::ThemeCluster>* themes_ = nullptr;
    CollapsibleList<LimitUpItem>* leaders_ = nullptr;
    SectionCard* limitUpCard_ = nullptr;
    SectionCard* limitBreakCard_ = nullptr;
    SectionCard* limitDownCard_ = nullptr;
    CollapsibleList<LimitUpItem>* limitUp_ = nullptr;
    CollapsibleList<LimitBreakItem>* limitBreak_ = nullptr;
    CollapsibleList<LimitDownItem>* limitDown_ = nullptr;
};

QWidget* LimitUpPulseView::reportBlock() const
{
    return block_.widget();
}

// The cast holds because showBlock puts nothing but a Block into block_. Without a block the
// result is null, which showBlock uses to choose between refilling and building.
LimitUpPulseView::Block* LimitUpPulseView::shownBlock() const
{
    return static_cast<Block*>(block_.widget());
}

void LimitUpPulseView::redraw()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    navigator_->setDate(uiText(model_.displayDate()));
    // These texts depend on the language alone, so a redraw for a new report or day leaves them
    // untouched.
    if (shownLanguage_ != language) {
        navigator_->retranslate(DateNavigator::texts(l10n));
        reload_->setToolTip(uiText(l10n.refresh));
        status_->retranslate(ModuleStatusBar::texts(l10n));
        reportBar_->retranslate(ReportBar::texts(l10n));
    }
    const auto& report = model_.report();
    // While cardsLater_ is set the cards are left out, and shownReport_ keeps its old value, so a
    // redraw after the flag clears still sees the report as new.
    if (!cardsLater_ && (report != shownReport_ || language != shownLanguage_)) {
        showBlock(report, l10n);
        shownReport_ = report;
    }
    // Stored only after both comparisons above. Set any earlier, a change of language with the
    // same report would not refill the cards.
    shownLanguage_ = language;
    reportBar_->setVisible(report.has_value());
    // Passes no text when there is no report, so the bar does not keep the text of an earlier one.
    reportBar_->setReport(report ? std::optional<QString>(uiLines(report->promptText())) : std::nullopt);
}

void LimitUpPulseView::showBlock(const std::optional<LimitUpPulseReport>& report, const L10nStrings& l10n)
{
    // Without a report the block is dropped instead of emptied, so the next report goes through
    // the first build again.
    if (!report) {
        block_.drop();
        return;
    }
    if (Block* shown = shownBlock()) {
        shown->fill(*report, model_, l10n);
        block_.settle(Change::refill);
        return;
    }
    // The first build puts up the score and the tiles at once and each part below them in a turn of
    // its own, from the report on show then, so that the page's some 450 widgets do not hold the window
    // in one stretch.
    const auto part = [this](auto addAndFill) {
        // The step runs after showBlock has returned, so it captures this and its own callable by
        // value, and fetches the block, report and texts anew. It dereferences block and report
        // unchecked, so both must exist whenever a step runs.
        return [this, addAndFill] { addAndFill(*shownBlock(), *model_.report(), viewModel_.interfaceTexts()); };
    };
    // The first step captures the locals by reference and is therefore only valid while this call
    // is running. It must also come first, because the later steps reach the block through
    // shownBlock, which finds it only after put.
    block_.build(
        {
            [&] {
                auto* block = new Block;
                block->fill(*report, model_, l10n); // before it shows, so that it comes with its texts
                block_.put(block);
            },
            part([](Block& block, const LimitUpPulseReport& shown, const L10nStrings& texts) {
                // In this and the following steps the part is added before it is filled, since the
                // fill methods use the pointers that adding sets.
                block.addDistributions();
                block.fillDistributions(shown, texts);
            }),
            part([this](Block& block, const LimitUpPulseReport& shown, const L10nStrings& texts) {
                block.addLadder(viewModel_);
                block.fillLadder(shown, model_, texts);
            }),
            part([this](Block& block, const LimitUpPulseReport& shown, const L10nStrings& texts) {
                block.addThemesAndLeaders(texts, viewModel_);
                block.fillThemesAndLeaders(shown, texts);
            }),
            part([this](Block& block, const LimitUpPulseReport&, const L10nStrings& texts) {
                block.addPools(texts, viewModel_);
                block.fillPools(model_, texts);
            }),
        },
        Change::refill); // each part is filled once it is on show
}

namespace {

// Ties the module to this view over the model that the view model's limitUpPulse gives. As an
// object at namespace scope it is constructed without a call from anywhere else in the code.
const ScreenRegistration registration(AgentModule::limitUpPulse,
                                      screenOver<LimitUpPulseView>(&AppViewModel::limitUpPulse));

} // namespace

} // namespace vantrel
