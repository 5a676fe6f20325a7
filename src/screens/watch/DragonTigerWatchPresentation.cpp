/*
 * Shapes a watch report into the tiles, stock lists, chips and texts of a screen, and works out
 * what a selection points to. The functions depend on their arguments alone: a report or one of
 * its records, and the L10nStrings of the language. A selection is an optional key, a seat's name
 * or a stock's code; afterTap computes the next one, selectedPlayer and selectedStock find its
 * record, and rowsOfPlayer and rowsOfStock gather its daily rows. The found records are pointers
 * into the report, so they are good only while that report lives unchanged.
 */
#include "screens/watch/DragonTigerWatchPresentation.h"

#include "data/MoneyFormat.h"
#include "models/AppSettings.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/style/SignColor.h"

#include <QStringList>

#include <algorithm>

namespace vantrel::DragonTigerWatchPresentation {

namespace {

const QString slash = QStringLiteral(" / ");

QString money(double amount)
{
    return uiText(MoneyFormat::yuan(amount));
}

QString count(std::size_t value)
{
    return QString::number(value);
}

// The first `limit` texts of `values` joined by `separator`.
template <class Values, class Text>
QString joinFirst(const Values& values, std::size_t limit, const QString& separator, Text text)
{
    // Fewer values than the limit are joined as they are, and none give an empty text. With a
    // limit of 2, the values A, B and C become "A / B" with the slash separator.
    QStringList parts;
    for (std::size_t i = 0; i < values.size() && i < limit; ++i)
        parts << text(values[i]);
    return parts.join(separator);
}

QString plain(const std::string& text)
{
    return uiText(text);
}

} // namespace

const std::vector<std::int64_t>& windowOptions()
{
    // Copied from the settings once, on the first call; the reference handed out stays good for
    // the whole run.
    static const std::vector<std::int64_t> options(AppSettings::watchDayOptions.begin(),
                                                   AppSettings::watchDayOptions.end());
    return options;
}

QString windowOptionLabel(std::int64_t days, const L10nStrings& l10n)
{
    return uiText(L10nStrings::fill(l10n.watchDaysFormat, {days}));
}

std::optional<QString> windowRange(const std::vector<std::string>& dates)
{
    // The days are not sorted here, so they must come in order. A window of a single day shows
    // that day on both sides of the sign.
    if (dates.empty())
        return std::nullopt;
    return uiText(dates.front()) + QStringLiteral(" ~ ") + uiText(dates.back());
}

std::vector<Tile> headlineTiles(const DragonTigerWatchReport& report, const L10nStrings& l10n)
{
    return {
        {uiText(l10n.orgNetTotal), money(report.orgNetTotal), signColor(report.orgNetTotal), windowRange(report.dates)},
        {uiText(l10n.hotMoneyNetTotal), money(report.hotMoneyNetTotal), signColor(report.hotMoneyNetTotal),
         std::nullopt},
        {uiText(l10n.activePlayers), count(report.players.size()), ThemeColor::text, std::nullopt},
        {uiText(l10n.repeatedStocks), count(report.repeated().size()), ThemeColor::text, std::nullopt},
    };
}

// A plain function, as is totalNet, because StockListContent keeps its amount as a function
// pointer, which a capturing lambda could not fill.
double orgNet(const StockRecord& stock)
{
    return stock.orgNetTotal;
}

double totalNet(const StockRecord& stock)
{
    return stock.netTotal;
}

std::vector<StockListContent> institutionLists(const DragonTigerWatchReport& report, const L10nStrings& l10n)
{
    // The view takes these lists by position, index 0 for buying and index 1 for selling, so their
    // order is fixed.
    return {
        {uiText(l10n.orgBuys), report.orgBuys(), orgNet, true, uiText(l10n.orgBuys)},
        {uiText(l10n.orgSells), report.orgSells(), orgNet, true, uiText(l10n.orgBuys)},
    };
}

StockListContent repeatedList(const DragonTigerWatchReport& report, const L10nStrings& l10n)
{
    return {uiText(l10n.repeatedStocks), report.repeated(), totalNet, false, uiText(l10n.netBuy)};
}

QString stockCause(const StockRecord& stock)
{
    // The test is for a reason being present, not for it having text: an empty reason still keeps
    // the concepts out.
    if (stock.reason)
        return uiText(*stock.reason);
    return joinFirst(stock.concepts, 2, slash, plain);
}

QString stockCauseTitle(const StockRecord& stock, const L10nStrings& l10n)
{
    // Must test the same condition as stockCause, or the title would name one thing and the text
    // show the other.
    return uiText(stock.reason ? l10n.reason : l10n.concepts);
}

QString appearancesText(std::int64_t value, const L10nStrings& l10n)
{
    return uiText(L10nStrings::fill(l10n.appearancesFormat, {value}));
}

QString orgCountText(const StockRecord& stock, const L10nStrings& l10n)
{
    return uiText(L10nStrings::fill(l10n.orgCountFormat, {stock.orgBuyCount, stock.orgSellCount}));
}

QString playerConcepts(const PlayerRecord& player)
{
    // The counts arrive as pairs of name and number, and the first two are taken unsorted, so the
    // record must list the most frequent concepts first.
    return joinFirst(
        player.conceptCounts, 2, slash, [](const auto& entry) { return uiText(entry.first); });
}

const PlayerRecord* selectedPlayer(const DragonTigerWatchReport& report, const std::optional<std::string>& name)
{
    // Null stands both for no selection and for a name this report does not have, so callers treat
    // a selection left from another report like none.
    if (!name)
        return nullptr;
    const auto found = std::find_if(report.players.begin(), report.players.end(),
                                    [&](const PlayerRecord& player) { return player.name == *name; });
    return found == report.players.end() ? nullptr : &*found;
}

const StockRecord* selectedStock(const DragonTigerWatchReport& report, const std::optional<std::string>& thscode)
{
    if (!thscode)
        return nullptr;
    const auto found = std::find_if(report.stocks.begin(), report.stocks.end(),
                                    [&](const StockRecord& stock) { return stock.thscode == *thscode; });
    return found == report.stocks.end() ? nullptr : &*found;
}

std::optional<std::string> afterTap(const std::optional<std::string>& selection, const std::string& key)
{
    // An empty selection equals no key, so a first tap selects. From none, tapping A gives A;
    // tapping A again gives none; tapping B while A is selected gives B.
    if (selection == key)
        return std::nullopt;
    return key;
}

QString playerSubtitle(const PlayerRecord& player)
{
    return joinFirst(player.days, player.days.size(), QStringLiteral(" \u00B7 "), plain);
}

std::vector<Tile> playerTiles(const PlayerRecord& player, const L10nStrings& l10n)
{
    // Only the net amount is coloured by its sign; the buying and selling totals keep their fixed
    // colours, even at zero.
    return {
        {uiText(l10n.netBuy), money(player.netTotal), signColor(player.netTotal), std::nullopt},
        {uiText(l10n.buy), money(player.buyTotal), ThemeColor::up, std::nullopt},
        {uiText(l10n.sell), money(player.sellTotal), ThemeColor::down, std::nullopt},
    };
}

std::vector<QString> conceptChips(const PlayerRecord& player)
{
    std::vector<QString> chips;
    // Up to six concepts with their counts, where playerConcepts names only two without counts:
    // the detail has room that the seat's line lacks.
    for (std::size_t i = 0; i < player.conceptCounts.size() && i < 6; ++i) {
        const auto& [name, times] = player.conceptCounts[i];
        chips.push_back(uiName(name) + QStringLiteral(" \u00D7") + QString::number(times));
    }
    return chips;
}

namespace {

template <class Match>
std::vector<DailyRow> rowsWhere(const DragonTigerWatchReport& report, Match match)
{
    std::vector<DailyRow> rows;
    // The rows are copied in the report's order, so the result does not depend on the report
    // afterwards.
    std::copy_if(report.rows.begin(), report.rows.end(), std::back_inserter(rows), match);
    return rows;
}

} // namespace

std::vector<DailyRow> rowsOfPlayer(const DragonTigerWatchReport& report, const std::string& name)
{
    return rowsWhere(
        report, [&](const DailyRow& row) { return row.player == name; });
}

QString stockTitle(const StockRecord& stock)
{
    return uiName(stock.name) + QLatin1Char(' ') + uiText(stock.thscode);
}

QString stockSubtitle(const StockRecord& stock)
{
    if (stock.reason)
        return uiText(*stock.reason);
    // The full list of concepts, where stockCause stops at two; the choice between reason and
    // concepts is the same.
    return joinFirst(stock.concepts, stock.concepts.size(), slash, plain);
}

std::vector<Tile> stockTiles(const StockRecord& stock, const L10nStrings& l10n)
{
    // The days must stay the fourth tile, at index 3, because stockDaysTile tells the view by that
    // index which tile may wrap.
    return {
        {uiText(l10n.netBuy), money(stock.netTotal), signColor(stock.netTotal), std::nullopt},
        {uiText(l10n.orgBuys), money(stock.orgNetTotal), signColor(stock.orgNetTotal), orgCountText(stock, l10n)},
        {uiText(l10n.hotMoneyNetTotal), money(stock.hotMoneyNetTotal), signColor(stock.hotMoneyNetTotal), std::nullopt},
        {uiText(l10n.date), joinFirst(stock.days, stock.days.size(), QStringLiteral(", "), plain), ThemeColor::text,
         std::nullopt},
    };
}

std::vector<DailyRow> rowsOfStock(const DragonTigerWatchReport& report, const std::string& thscode)
{
    // Matched by code and not by name, so that stocks sharing a name keep their rows apart.
    return rowsWhere(
        report, [&](const DailyRow& row) { return row.thscode == thscode; });
}

} // namespace vantrel::DragonTigerWatchPresentation
