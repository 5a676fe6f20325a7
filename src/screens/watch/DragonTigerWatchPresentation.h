#pragma once

#include "analyzers/DragonTigerWatchReport.h"
#include "models/L10nStrings.h"
#include "ui/controls/KPITileValues.h"
#include "ui/style/Theme.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// What the dragon-tiger watch screen shows of a report, apart from the widgets that lay it out.
namespace DragonTigerWatchPresentation {

using StockRecord = DragonTigerWatchReport::StockRecord;
using PlayerRecord = DragonTigerWatchReport::PlayerRecord;
using DailyRow = DragonTigerWatchReport::DailyRow;

using Tile = KPITileValues;

// One of the screen's stock lists: what it is titled, which stocks, which amount, whether the
// institution counts show.
struct StockListContent {
    QString title;
    std::vector<StockRecord> items;
    double (*value)(const StockRecord&);
    bool showOrg;
    QString valueTitle; // what the value is, for a screen reader
};

// The window counts the picker offers, in order.
const std::vector<std::int64_t>& windowOptions();
QString windowOptionLabel(std::int64_t days, const L10nStrings& l10n);

// The four headline tiles: institution total (captioned with the window), hot-money total, active
// seats and repeat listings.
std::vector<Tile> headlineTiles(const DragonTigerWatchReport& report, const L10nStrings& l10n);
// The first and the last day joined by " ~ "; none for a window without days.
std::optional<QString> windowRange(const std::vector<std::string>& dates);

double orgNet(const StockRecord& stock);
double totalNet(const StockRecord& stock);
// The institution buying and selling lists, left to right.
std::vector<StockListContent> institutionLists(const DragonTigerWatchReport& report, const L10nStrings& l10n);
StockListContent repeatedList(const DragonTigerWatchReport& report, const L10nStrings& l10n);

// The listing reason, or else the first two concepts joined by " / ".
QString stockCause(const StockRecord& stock);
// What the cause is: the reason's title, or the concepts'.
QString stockCauseTitle(const StockRecord& stock, const L10nStrings& l10n);
QString appearancesText(std::int64_t count, const L10nStrings& l10n);
QString orgCountText(const StockRecord& stock, const L10nStrings& l10n);
// The names of the seat's two most frequent concepts joined by " / ".
QString playerConcepts(const PlayerRecord& player);

// The record the selection names: the first with that name or code; none when the report has none.
const PlayerRecord* selectedPlayer(const DragonTigerWatchReport& report, const std::optional<std::string>& name);
const StockRecord* selectedStock(const DragonTigerWatchReport& report, const std::optional<std::string>& thscode);
// The selection after a tap on the line of `key`: cleared when it named `key`, else `key`.
std::optional<std::string> afterTap(const std::optional<std::string>& selection, const std::string& key);

// The seat detail: its days joined by " · ", its three amount tiles, its first six concept chips
// ("name ×count") and its daily rows in the report's order.
QString playerSubtitle(const PlayerRecord& player);
std::vector<Tile> playerTiles(const PlayerRecord& player, const L10nStrings& l10n);
std::vector<QString> conceptChips(const PlayerRecord& player);
std::vector<DailyRow> rowsOfPlayer(const DragonTigerWatchReport& report, const std::string& name);

// The stock detail: "name code", the reason (even an empty one) or else every concept joined by
// " / ", its four tiles and its daily rows in the report's order.
QString stockTitle(const StockRecord& stock);
QString stockSubtitle(const StockRecord& stock);
std::vector<Tile> stockTiles(const StockRecord& stock, const L10nStrings& l10n);
// Which of the stock tiles holds the days: a list, shown whole over as many lines as it takes.
constexpr std::size_t stockDaysTile = 3;
std::vector<DailyRow> rowsOfStock(const DragonTigerWatchReport& report, const std::string& thscode);

} // namespace DragonTigerWatchPresentation

} // namespace vantrel
