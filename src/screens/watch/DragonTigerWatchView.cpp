/*
 * Shows the watch report as a page of cards and rebuilds only those that a change touches. The
 * constructor sets up the fixed frame and hands redraw to followScreen; redraw compares the model
 * with the shown members and then drops the cards, builds them in turns or places them again. A
 * click on a row only writes the selection into the model, and the cards follow through redraw. A
 * generation number stands for report and language in each card's key. Whether a list is unfolded
 * is kept in expanded_, read back from lists_ before cards are replaced.
 */
#include "screens/watch/DragonTigerWatchView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/DragonTigerWatchModel.h"
#include "ui/ModelLink.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/controls/Chip.h"
#include "ui/controls/ChipRow.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/RowButton.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/TileGrid.h"
#include "ui/controls/TitledPicker.h"
#include "ui/input/AccessibleNames.h"
#include "ui/input/StockMenu.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>

namespace vantrel {

namespace P = DragonTigerWatchPresentation;
using ScreenWidgets::label;
using ScreenWidgets::line;

namespace {

constexpr int maximumPageWidth = 1200;
// Derived from the maximum so that the two change together; the headline grid and the paired cards
// are laid out with it.
constexpr int pageContentWidth = ScreenWidgets::pageContentWidth(maximumPageWidth);

// The labels depend on the language, so retranslate makes the options anew; the values stay the
// plain day counts.
std::vector<TitledPicker::Option> windowOptions(const L10nStrings& l10n)
{
    std::vector<TitledPicker::Option> options;
    for (const std::int64_t days : P::windowOptions())
        options.push_back({days, P::windowOptionLabel(days, l10n)});
    return options;
}

MoneyText* amount(double value, TextStyle style, std::optional<int> width = std::nullopt)
{
    auto* text = new MoneyText(value, true);
    text->setFont(TextStyles::font(style, Digits::tabular));
    // A fixed width with right alignment makes the amounts of successive rows stand in a column.
    // Without a width the text keeps its own size, as in the detail lines, where the row's stretch
    // pushes it to the edge.
    if (width) {
        text->setFixedWidth(*width);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return text;
}

ChangeText* change(std::optional<double> value, std::optional<int> width = std::nullopt)
{
    auto* text = new ChangeText(value, false); // a fraction, shown times 100
    text->setFont(TextStyles::font(TextStyle::caption, Digits::tabular));
    // A percentage cut short could be read as another figure, so it is kept whole.
    text->setCuttable(false);
    if (width) {
        text->setFixedWidth(*width);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return text;
}

Chip* appearances(std::int64_t count, const L10nStrings& l10n)
{
    auto* chip = new Chip(P::appearancesText(count, l10n), ThemeColor::accentSoft, ThemeColor::text);
    chip->label()->setCuttable(false);
    return chip;
}

FittedText* dayText(const std::string& day, std::optional<int> width = std::nullopt)
{
    return line(uiText(day), TextStyle::caption, ThemeColor::muted, width, Qt::AlignLeft, Digits::tabular);
}

// A detail line: its texts from the left, then the amount at the right edge.
QWidget* detailLine(std::initializer_list<QWidget*> texts, QWidget* amountText)
{
    // The layout makes the given texts children of this row, so they are deleted with it; the row
    // itself belongs to whoever adds it to a layout.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* text : texts)
        layout->addWidget(text, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(amountText, 0, Qt::AlignVCenter);
    return row;
}

// The tiles abreast; the one at `listTile`, if any, wraps its value instead of cutting it.
QWidget* tileRow(const std::vector<P::Tile>& tiles, std::optional<std::size_t> listTile = std::nullopt)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tileRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        auto* shown = new KPITile(tiles[i]);
        // An index never equals an empty optional, so without listTile no tile wraps.
        shown->setValueWraps(i == listTile);
        // Top-aligned: the captioned tile is the taller one, and the figures line up with it.
        layout->addWidget(shown, 1, Qt::AlignTop);
    }
    return row;
}

Tint nameColor(bool selected)
{
    return selected ? ThemeColor::accentStrong : ThemeColor::text;
}

} // namespace

// Builds the frame from top to bottom: header, save line, status bar, the place of the cards and
// the report bar. The shown days start at the model's own, so that the first redraw does not take
// them for a changed window and load.
DragonTigerWatchView::DragonTigerWatchView(AppViewModel& viewModel, DragonTigerWatchModel& model, QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model), block_(viewModel.mainExecutor()),
      chip_(new CardChip(this, viewModel)), shownDays_(model.days())
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    page_ = ScreenWidgets::scrollingPage(this, maximumPageWidth);
    new StockMenu(this, viewModel_);

    picker_ = new TitledPicker(uiText(l10n.watchWindow), windowOptions(l10n));
    // Set before picked is connected, so that this first value cannot be written back as a
    // setting.
    picker_->setCurrentValue(model_.days());
    // The pick goes to the view model alone. The loading follows in redraw, once the model's days
    // differ from the shown ones.
    connect(picker_, &TitledPicker::picked, this, [this](std::int64_t days) { viewModel_.setWatchDays(days); });
    refresh_ = new SmallButton(QStringLiteral("arrow.clockwise"));
    connect(refresh_, &QAbstractButton::clicked, this, [this] { model_.load(); });
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::dragonTigerWatch, {picker_, refresh_});
    page_->addWidget(ScreenWidgets::settingsSaveLine(viewModel_, SettingsMember::watchDays));

    status_ = ScreenWidgets::statusBar(page_, model_, l10n);

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    // The bar has to exist by now, since the cards are placed relative to it; they come between
    // the status bar and the report text.
    block_.placeBefore(page_, reportBar_);
    reportBar_->hide(); // until a report comes
    ScreenWidgets::endPage(page_);

    // Comes last because redraw uses the picker, the status bar and the report bar, which must all
    // be there by then.
    followScreen(this, model_, viewModel_, [this] { redraw(); });
}

void DragonTigerWatchView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets this event again whenever it is shown again, so coming back to a page that has
    // its report does not reload it. Without a report, showing the page tries again unless a load
    // is already running.
    if (!model_.report() && !model_.isLoading())
        model_.load();
}

void DragonTigerWatchView::redraw()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    if (shownLanguage_ != language)
        retranslate(l10n);
    picker_->setCurrentValue(model_.days());
    if (model_.days() != shownDays_) {
        // Only a change of the window reloads, and only on a screen on show; the first load is the
        // appear action's.
        shownDays_ = model_.days();
        if (isVisible())
            model_.load();
    }

    const auto& report = model_.report();
    // The report's text is made from the report alone, so a tap or a change of language does not
    // produce it again.
    if (report != shownReport_) {
        reportBar_->setVisible(report.has_value());
        reportBar_->setReport(report ? std::optional<QString>(uiLines(report->promptText())) : std::nullopt);
    }
    if (report != shownReport_ || language != shownLanguage_ || model_.selectedPlayer() != shownPlayer_ ||
        model_.selectedStock() != shownStock_) {
        // Decided before the shown report is overwritten below. A new report or language raises
        // the generation, which changes the key of every card; a tap leaves it, so only cards with
        // that selection in their key differ.
        const bool newGeneration = report != shownReport_ || language != shownLanguage_;
        if (newGeneration)
            ++shownGeneration_;
        // Stored before any card is built, because placeCards reads the shown report and not the
        // model's.
        shownReport_ = report;
        shownPlayer_ = model_.selectedPlayer();
        shownStock_ = model_.selectedStock();
        if (!report)
            dropBlock();
        else if (newGeneration)
            showBlock();
        else
            placeCards(placedCards_); // a card still to come shows the selections when it does
    }
    // Set last: the tests for retranslating and for a new generation both need the language shown
    // until now.
    shownLanguage_ = language;
}

// Covers the fixed frame only. The cards get the new language by being built again, through the
// raised generation.
void DragonTigerWatchView::retranslate(const L10nStrings& l10n)
{
    picker_->retranslate(uiText(l10n.watchWindow), windowOptions(l10n));
    refresh_->setToolTip(uiText(l10n.refresh));
    status_->retranslate(ModuleStatusBar::texts(l10n));
    reportBar_->retranslate(ReportBar::texts(l10n));
}

void DragonTigerWatchView::readBackFolds()
{
    // An entry whose list is null is skipped, which leaves its last known state in expanded_. A
    // list the user unfolded is thus built unfolded the next time.
    for (const auto& [key, list] : lists_)
        if (list)
            expanded_[key] = list->isExpanded();
}

void DragonTigerWatchView::dropBlock()
{
    placedCards_ = 0;
    // Has to come before the lists are forgotten, so that the next report's lists open as the user
    // left these.
    readBackFolds();
    lists_.clear();
    block_.drop();
}

void DragonTigerWatchView::showBlock()
{
    // The headline at once and each card below it a turn later, each from the report, language and
    // selections on show when its turn comes. Until then the cards of the report before stay where
    // they are, so that the page keeps its height and its place.
    placedCards_ = 0;
    // Every step is the same function: the third raises the count from 2 to 3 and places the first
    // three cards, of which the two before it stay as they are unless their keys have changed. The
    // raised count also tells redraw how far a tap in between may go.
    block_.build(std::deque<std::function<void()>>(cardCount, [this] { placeCards(++placedCards_); }));
}

// Brings the first count cards of the column up to date, each built only if its key differs from
// that of its last build. It needs a report in shownReport_, which it reads unchecked. The
// clean-up at the end asks for visibility relative to the block, so a hidden screen does not make
// it forget lists that are still in place.
void DragonTigerWatchView::placeCards(std::size_t count)
{
    const DragonTigerWatchReport& report = *shownReport_;
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    // Comes first because a replaced card takes its list with it, and the new list is built from
    // expanded_.
    readBackFolds();
    // Only the cards that show what changed are built again; those that show neither selection, or
    // not the one that changed, stay as they are.
    QVBoxLayout* column = block_.column();
    const auto& stock = model_.selectedStock();
    const auto& player = model_.selectedPlayer();
    // Counts the cards that really stand in the column. Without a stock detail it does not advance
    // there, so the daily rows go to index 3 instead of 4; the cards must therefore be run in
    // order.
    int index = 0;
    const std::array<std::function<void()>, cardCount> cards{
        [&] { headline_.place(column, index++, shownGeneration_, [&] { return headlineGrid(report, l10n); }); },
        [&] {
            // The selected stock is part of the key because these lines mark it; the selected seat
            // is not, so tapping a seat leaves this card alone.
            institutions_.place(column, index++, {shownGeneration_, stock},
                                [&] { return institutionRow(report, l10n); });
        },
        [&] {
            // Depends on both selections: the seat decides what stands on the right, and the stock
            // is marked in the repeat listings.
            seats_.place(column, index++, {shownGeneration_, player, stock}, [&] { return seatRow(report, l10n); });
        },
        [&] {
            // A selection left from another report may name a stock this one lacks; then the
            // detail goes away although the model still holds the code.
            if (const StockRecord* record = P::selectedStock(report, stock))
                stockDetail_.place(column, index++, {shownGeneration_, *stock},
                                   [&] { return stockDetail(*record, report, l10n); });
            else
                stockDetail_.remove(column);
        },
        [&] { rows_.place(column, index++, shownGeneration_, [&] { return rowsCard(report, l10n); }); },
    };
    // Cards beyond the count are not touched, not even to remove an outdated stock detail; their
    // own step does that.
    for (std::size_t card = 0; card < count; ++card)
        cards[card]();
    // The lists of the cards that went are forgotten.
    std::erase_if(lists_,
                  [this](const auto& entry) { return !entry.second || !entry.second->isVisibleTo(block_.widget()); });
}

QWidget* DragonTigerWatchView::headlineGrid(const DragonTigerWatchReport& report, const L10nStrings& l10n) const
{
    auto* grid = tileGrid(P::headlineTiles(report, l10n), {.minimumColumn = 170, .expectedWidth = pageContentWidth});
    grid->setObjectName(QStringLiteral("headlineGrid"));
    return grid;
}

QWidget* DragonTigerWatchView::institutionRow(const DragonTigerWatchReport& report, const L10nStrings& l10n)
{
    const auto lists = P::institutionLists(report, l10n);
    // Each list has its own key, so that buying and selling fold independently.
    auto* buying = stockList(lists[0], ListKey::orgBuys, l10n);
    buying->setObjectName(QStringLiteral("orgBuysCard"));
    auto* selling = stockList(lists[1], ListKey::orgSells, l10n);
    selling->setObjectName(QStringLiteral("orgSellsCard"));
    return ScreenWidgets::stackingPair(buying, selling, pageContentWidth);
}

QWidget* DragonTigerWatchView::seatRow(const DragonTigerWatchReport& report, const L10nStrings& l10n)
{
    SectionCard* right = nullptr;
    const SectionCard* foldedRepeated = nullptr;
    // The right half is shared: a seat that is in this report shows its detail there, and
    // otherwise the repeat listings return.
    if (const PlayerRecord* player = P::selectedPlayer(report, model_.selectedPlayer())) {
        right = playerDetail(report, *player, l10n);
        right->setObjectName(QStringLiteral("playerDetailCard"));
        // Set after placeCards has read the folds back; before that, the state of the listings
        // still in place would overwrite it.
        expanded_[ListKey::repeated] = false; // the listings fold up again behind a seat's detail
    } else {
        right = stockList(P::repeatedList(report, l10n), ListKey::repeated, l10n);
        right->setObjectName(QStringLiteral("repeatedCard"));
        // Only folded listings can stand in for the sample that seatColumn measures, so unfolded
        // ones are not passed on.
        if (!expanded_[ListKey::repeated])
            foldedRepeated = right;
    }
    SectionCard* players = playersCard(report, l10n);
    return ScreenWidgets::stackingPair(players, right, pageContentWidth,
                                       seatColumn(report, *players, foldedRepeated, l10n));
}

// Gives the least column width that suits the seats and the folded repeat listings, whichever card
// is on the right now. With 420 for the seats and 460 for the listings it is 460 also behind a
// seat's detail, so a tap on a seat does not change it through the right-hand card.
int DragonTigerWatchView::seatColumn(const DragonTigerWatchReport& report, SectionCard& players,
                                     const SectionCard* foldedRepeated, const L10nStrings& l10n)
{
    // The listings are measured once for each generation, as their content changes only with
    // report or language. The seats card has just been built anyway and is measured every time.
    if (!repeatedLeast_ || repeatedLeast_->first != shownGeneration_) {
        // The folded listings on show are what a sample would be; only behind a seat's detail, or
        // unfolded, is one built to be measured.
        std::unique_ptr<SectionCard> sample;
        if (!foldedRepeated) {
            // Built through stockCard and not stockList, so that it is not entered in lists_,
            // where its folded state would be read back as the user's. The unique_ptr deletes it
            // once its width has been taken.
            sample.reset(stockCard(P::repeatedList(report, l10n), false, l10n));
            foldedRepeated = sample.get();
        }
        repeatedLeast_.emplace(shownGeneration_, foldedRepeated->minimumSizeHint().width());
    }
    return std::max(players.minimumSizeHint().width(), repeatedLeast_->second);
}

SectionCard* DragonTigerWatchView::stockList(const P::StockListContent& content, ListKey key, const L10nStrings& l10n)
{
    SectionCard* result = stockCard(content, expanded_[key], l10n);
    // The list sits inside the finished card, so it is looked up there; without this entry
    // readBackFolds would not learn whether the user unfolded it.
    lists_[key] = result->findChild<CollapsibleListView*>();
    return result;
}

// Makes a card without registering its list, for stockList and for the sample of seatColumn. The
// row function copies what it needs out of the content, since callers may pass a temporary that is
// gone by the time a later row is built.
SectionCard* DragonTigerWatchView::stockCard(const P::StockListContent& content, bool expanded, const L10nStrings& l10n)
{
    // Rows are built when they first show, which may be after this build: they read the table then.
    auto* list = ScreenWidgets::list<StockRecord>(
        content.items,
        [this, value = content.value, valueTitle = content.valueTitle,
         showOrg = content.showOrg](const StockRecord& stock) {
            return stockLine(stock, value, valueTitle, showOrg, viewModel_.interfaceTexts());
        },
        10, l10n, expanded);
    return ScreenWidgets::card(content.title, list);
}

QWidget* DragonTigerWatchView::stockLine(const StockRecord& stock, double (*value)(const StockRecord&),
                                         const QString& valueTitle, bool showOrg, const L10nStrings& l10n)
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The row is marked when it is built, which is why the selected stock is in the keys of the
    // cards that hold such rows.
    const bool selected = model_.selectedStock() == stock.thscode;
    // Name and amount have fixed widths, so that they line up from row to row although each row
    // has its own layout.
    layout->addWidget(line(uiName(stock.name), TextStyle::callout, nameColor(selected), 84), 0, Qt::AlignVCenter);
    layout->addWidget(amount(value(stock), TextStyle::callout, 84), 0, Qt::AlignVCenter);
    if (showOrg)
        layout->addWidget(line(P::orgCountText(stock, l10n), TextStyle::caption, ThemeColor::muted), 0,
                          Qt::AlignVCenter);
    layout->addWidget(appearances(static_cast<std::int64_t>(stock.days.size()), l10n), 0, Qt::AlignVCenter);
    layout->addWidget(change(stock.latestChange), 0, Qt::AlignVCenter);
    // The cause takes what is left of the line and is cut at its end, whole on hover.
    layout->addWidget(line(P::stockCause(stock), TextStyle::caption, ThemeColor::muted), 1, Qt::AlignVCenter);
    auto* row = new RowButton(content);
    row->setObjectName(QStringLiteral("stockLine"));
    // The spoken figures come from the same present functions, with the same flags, as the visible
    // ones, so that both read alike. A hidden institution count is passed as an empty text.
    row->setAccessibleName(AccessibleNames::row(
        {uiName(stock.name), uiText(stock.thscode)},
        {AccessibleNames::figure(valueTitle, MoneyText::present(value(stock), true).text),
         showOrg ? P::orgCountText(stock, l10n) : QString(),
         P::appearancesText(static_cast<std::int64_t>(stock.days.size()), l10n),
         AccessibleNames::figure(uiText(l10n.change), ChangeText::present(stock.latestChange, false).text),
         AccessibleNames::figure(P::stockCauseTitle(stock, l10n), P::stockCause(stock))}));
    AccessibleNames::setSelected(*row, selected);
    StockMenu::offer(row, stockIdentity(stock.thscode, stock.name));
    // The code is copied into the handler, because the click may come long after the record passed
    // here is gone.
    connect(row, &QAbstractButton::clicked, this, [this, code = stock.thscode] {
        // Before the lists are built anew round the selection: the chip follows the pressed row.
        chip_->afterSelection([this]() -> QWidget* { return stockDetail_.widget(); });
        // The model is the only thing changed here. This very row may be replaced when redraw
        // follows, so nothing of it should be used after this call.
        model_.setSelectedStock(P::afterTap(model_.selectedStock(), code));
    });
    return row;
}

SectionCard* DragonTigerWatchView::playersCard(const DragonTigerWatchReport& report, const L10nStrings& l10n)
{
    // The texts are fetched when a row is built and not captured, so that a row first shown later
    // does not hold on to an old table.
    auto* list = ScreenWidgets::list<PlayerRecord>(
        report.players, [this](const PlayerRecord& player) { return playerLine(player, viewModel_.interfaceTexts()); },
        12, l10n, expanded_[ListKey::players]);
    lists_[ListKey::players] = list;
    auto* result = ScreenWidgets::card(uiText(l10n.activePlayers), list);
    result->setObjectName(QStringLiteral("playersCard"));
    return result;
}

QWidget* DragonTigerWatchView::playerLine(const PlayerRecord& player, const L10nStrings& l10n)
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Seats are known by name alone, so the selection is compared by name, where the stock lines
    // compare codes.
    auto* name = line(uiName(player.name), TextStyle::callout, nameColor(model_.selectedPlayer() == player.name), 100);
    name->setFont(TextStyles::font(TextStyle::callout, QFont::Medium));
    layout->addWidget(name, 0, Qt::AlignVCenter);
    layout->addWidget(amount(player.netTotal, TextStyle::callout, 84), 0, Qt::AlignVCenter);
    layout->addWidget(appearances(player.appearances, l10n), 0, Qt::AlignVCenter);
    layout->addWidget(line(P::playerConcepts(player), TextStyle::caption, ThemeColor::muted), 1, Qt::AlignVCenter);
    auto* row = new RowButton(content);
    row->setObjectName(QStringLiteral("playerLine"));
    // A seat has no stock code, so the menu gets an identity made from the name only.
    StockMenu::offer(row, namedIdentity(uiName(player.name)));
    row->setAccessibleName(AccessibleNames::row(
        {uiName(player.name)},
        {AccessibleNames::figure(uiText(l10n.netBuy), MoneyText::present(player.netTotal, true).text),
         P::appearancesText(player.appearances, l10n),
         AccessibleNames::figure(uiText(l10n.playerPreference), P::playerConcepts(player))}));
    AccessibleNames::setSelected(*row, model_.selectedPlayer() == player.name);
    connect(row, &QAbstractButton::clicked, this, [this, name = player.name] {
        chip_->afterSelection([this]() -> QWidget* {
            // The same place also holds the repeat listings, so the detail is looked for by the
            // object name that seatRow gives it. After a tap that clears the selection there is no
            // such card, and the result is null.
            return seats_.widget() ? seats_.widget()->findChild<SectionCard*>(QStringLiteral("playerDetailCard"))
                                   : nullptr;
        });
        // Tapping the selected seat again clears the selection, which brings the repeat listings
        // back.
        model_.setSelectedPlayer(P::afterTap(model_.selectedPlayer(), name));
    });
    return row;
}

SectionCard* DragonTigerWatchView::playerDetail(const DragonTigerWatchReport& report, const PlayerRecord& player,
                                                const L10nStrings& l10n) const
{
    auto* result = new SectionCard(uiName(player.name), P::playerSubtitle(player));
    QVBoxLayout* body = result->body();
    body->addWidget(tileRow(P::playerTiles(player, l10n)));
    body->addWidget(label(uiText(l10n.playerPreference), TextStyle::caption, ThemeColor::muted));
    std::vector<Chip*> shown;
    for (const QString& text : P::conceptChips(player))
        shown.push_back(new Chip(text, ThemeColor::accentSoft, ThemeColor::text));
    auto* chips = new ChipRow(nullptr, std::move(shown));
    chips->setObjectName(QStringLiteral("conceptChips"));
    body->addWidget(chips);
    body->addWidget(label(uiText(l10n.playerStocks), TextStyle::caption, ThemeColor::muted));
    // These lines go straight into the card with no list to fold, so nothing has to be entered in
    // lists_ and the method can be const. The seat's name is left out, as the title has it.
    for (const auto& row : P::rowsOfPlayer(report, player.name)) {
        auto* entry = detailLine(
            {dayText(row.date), line(uiText(row.stock), TextStyle::callout, ThemeColor::text), change(row.change)},
            amount(row.net, TextStyle::callout));
        entry->setObjectName(QStringLiteral("dailyLine"));
        body->addWidget(entry);
    }
    return result;
}

SectionCard* DragonTigerWatchView::stockDetail(const StockRecord& stock, const DragonTigerWatchReport& report,
                                               const L10nStrings& l10n) const
{
    auto* result = new SectionCard(P::stockTitle(stock), P::stockSubtitle(stock));
    result->setObjectName(QStringLiteral("stockDetailCard"));
    QVBoxLayout* body = result->body();
    // The days can be many, so their tile is the one that wraps; the amounts beside it stay on one
    // line.
    body->addWidget(tileRow(P::stockTiles(stock, l10n), P::stockDaysTile));
    // The counterpart of the seat's detail: here the stock is fixed and each line names the seat
    // that traded it.
    for (const auto& row : P::rowsOfStock(report, stock.thscode)) {
        auto* entry = detailLine({dayText(row.date), line(uiText(row.player), TextStyle::callout, ThemeColor::text)},
                                 amount(row.net, TextStyle::callout));
        entry->setObjectName(QStringLiteral("dailyLine"));
        // The menu belongs to the seat named on the line, not to the stock of the card.
        StockMenu::offer(entry, namedIdentity(uiText(row.player)));
        body->addWidget(entry);
    }
    return result;
}

SectionCard* DragonTigerWatchView::rowsCard(const DragonTigerWatchReport& report, const L10nStrings& l10n)
{
    using DailyRow = DragonTigerWatchReport::DailyRow;
    // Captures nothing, so it can be run for rows that are first shown after this method has
    // returned.
    const auto row = [](const DailyRow& entry) -> QWidget* {
        // The fixed widths turn date, seat, stock and change into columns down the whole list. The
        // detail cards use the same line without them, since they have fewer texts to align.
        return detailLine(
            {dayText(entry.date, 78), line(uiText(entry.player), TextStyle::callout, ThemeColor::text, 100),
             line(uiText(entry.stock), TextStyle::callout, ThemeColor::text, 84), change(entry.change, 60)},
            amount(entry.net, TextStyle::callout));
    };
    auto* list = ScreenWidgets::list<DailyRow>(report.rows, row, 12, l10n, expanded_[ListKey::rows]);
    // Entered so that the user's unfolding survives the next rebuild, which a new report or
    // language brings.
    lists_[ListKey::rows] = list;
    auto* result = ScreenWidgets::card(uiText(l10n.dailyRows), list);
    result->setObjectName(QStringLiteral("rowsCard"));
    return result;
}

namespace {

// Its constructor is its whole work: it runs during static initialisation and ties the module to
// this view, built over the view model's dragonTigerWatch.
const ScreenRegistration registration(AgentModule::dragonTigerWatch,
                                      screenOver<DragonTigerWatchView>(&AppViewModel::dragonTigerWatch));

} // namespace

} // namespace vantrel
