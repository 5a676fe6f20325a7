/*
 * Checks the functions that turn a DragonTigerWatchReport into titles, tiles, lists and colours,
 * without building a widget. The tests put small reports together by hand, mostly through stock()
 * and player(), pass them to the functions behind the alias P and compare the text, tint and order
 * that come back. The wording is tested in Chinese or English by handing over the matching string
 * table, so no test touches a language setting. Reports are local to their tests, so the cases do
 * not depend on one another. Some results point into the report they came from, which must
 * therefore outlive them.
 */
#include "screens/watch/DragonTigerWatchPresentation.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace dragon_tiger_watch_presentation_test {

namespace P = DragonTigerWatchPresentation;
using StockRecord = DragonTigerWatchReport::StockRecord;
using PlayerRecord = DragonTigerWatchReport::PlayerRecord;
using DailyRow = DragonTigerWatchReport::DailyRow;

// Bound once when the program starts. The tests pass them as arguments, or take their addresses
// where a loop runs over both languages.
const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();

// Decodes a UTF-8 literal, so the case tables can hold Chinese text as const char* and become a
// QString at the comparison.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The name is 名 plus the first three characters of the code, so 600001.SH becomes 名600, which the
// title check further down relies on. The code is copied, not moved, because the name is cut from
// it afterwards. Reason, concepts and institution counts keep their defaults until a test sets
// them.
StockRecord stock(std::string code, std::vector<std::string> days, double net, double orgNet)
{
    StockRecord record;
    record.thscode = code;
    record.name = "名" + code.substr(0, 3);
    record.days = std::move(days);
    record.netTotal = net;
    record.orgNetTotal = orgNet;
    return record;
}

// Keeps the concepts in the given order and does not sort them, so a test about the leading
// concepts must list them by falling count itself. Days and totals stay at their defaults.
PlayerRecord player(std::string name, std::vector<std::pair<std::string, std::int64_t>> concepts = {})
{
    PlayerRecord record;
    record.name = std::move(name);
    record.conceptCounts = std::move(concepts);
    return record;
}

TEST(DragonTigerWatchPresentation, HeadlineAmountsKeepTheirUnitsAndSignColours)
{
    // The unit is picked from the unrounded amount: 123456789 / 1e8 gives 1.23亿, while 99999999 is
    // still short of 1e8, so it is counted in 万 and 9999.9999 rounds to 10000万 instead of becoming
    // 1亿. The tint follows the sign of the exact amount: 0.4 is already up, and of these rows only
    // zero gets the plain text colour.
    const struct {
        double amount;
        const char* text;
        ThemeColor color;
    } rows[] = {{123456789, "1.23亿", ThemeColor::up},
                {-52300000, "-5230万", ThemeColor::down},
                {99999999, "10000万", ThemeColor::up},
                {8765.4321, "8765.43", ThemeColor::up},
                {0, "0", ThemeColor::text},
                {0.4, "0.4", ThemeColor::up},
                {-0.4, "-0.4", ThemeColor::down}};
    for (const auto& row : rows) {
        DragonTigerWatchReport report;
        report.orgNetTotal = row.amount;
        report.hotMoneyNetTotal = row.amount;
        // Both languages share one expected text, so an English screen shows 亿 and 万 as well.
        for (const auto* l10n : {&zh, &en}) {
            const auto tiles = P::headlineTiles(report, *l10n);
            // Asserted, not expected, because indexing a shorter vector below would be undefined.
            ASSERT_EQ(tiles.size(), 4U);
            for (const auto& tile : {tiles[0], tiles[1]}) {
                EXPECT_EQ(tile.value, text(row.text)) << row.amount;
                EXPECT_EQ(tile.color, Tint(row.color)) << row.amount;
            }
        }
    }
}

TEST(DragonTigerWatchPresentation, HeadlineTilesInOrderWithTheWindowOnTheFirst)
{
    DragonTigerWatchReport report;
    report.dates = {"2024-05-06", "2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"};
    // One stock listed on two days and one on a single day, so the repeat tile must say 1 and not
    // 2.
    report.stocks = {stock("600001.SH", {"2024-05-09", "2024-05-10"}, 1, 0), stock("000002.SZ", {"2024-05-10"}, 1, 0)};
    // More than a thousand seats, so the expected 1234 also shows that no thousands separator is
    // inserted.
    for (int i = 0; i < 1234; ++i)
        report.players.push_back(player("席位" + std::to_string(i)));

    const auto tiles = P::headlineTiles(report, en);
    // Whole tiles are compared, so order, label, value, colour and caption are checked together. A
    // caption of nullopt means no caption line, which is not the same as an empty one.
    const std::vector<P::Tile> expected{
        {QStringLiteral("Institutional net buy"), QStringLiteral("0"), ThemeColor::text,
         QStringLiteral("2024-05-06 ~ 2024-05-10")},
        {QStringLiteral("Hot-money net buy"), QStringLiteral("0"), ThemeColor::text, std::nullopt},
        {QStringLiteral("Active hot money"), QStringLiteral("1234"), ThemeColor::text, std::nullopt},
        {QStringLiteral("Repeat listings"), QStringLiteral("1"), ThemeColor::text, std::nullopt},
    };
    EXPECT_EQ(tiles, expected);
    EXPECT_EQ(P::headlineTiles(report, zh)[0].label, text("机构合计净买入"));

    const auto empty = P::headlineTiles(DragonTigerWatchReport{}, zh);
    EXPECT_EQ(empty[0].caption, std::nullopt) << "a window without days has no range line";
    EXPECT_EQ(empty[2].value, QStringLiteral("0"));
    EXPECT_EQ(empty[3].value, QStringLiteral("0"));
    // A window of one day still prints a range, with that day at both ends.
    EXPECT_EQ(P::windowRange({"2024-05-10"}), std::optional<QString>(QStringLiteral("2024-05-10 ~ 2024-05-10")));
}

TEST(DragonTigerWatchPresentation, WindowOptionsAndTheirLabels)
{
    // Vectors compare element by element, so the order is checked too: the windows run from short
    // to long.
    EXPECT_EQ(P::windowOptions(), (std::vector<std::int64_t>{1, 3, 5, 10}));
    EXPECT_EQ(P::windowOptionLabel(5, zh), text("5 个交易日"));
    EXPECT_EQ(P::windowOptionLabel(1, en), text("1 trading days")) << "one format serves every count";
    EXPECT_EQ(P::windowOptionLabel(10, en), text("10 trading days"));
}

TEST(DragonTigerWatchPresentation, StockListsTakeTheirTitlesItemsAndAmounts)
{
    DragonTigerWatchReport report;
    // The first two stocks have total and institution amounts of opposite sign, so a list built on
    // the wrong amount would swap them: 600001.SH is sold in total (-8e6) yet belongs to the
    // institutions' purchases (3e7).
    report.stocks = {stock("600001.SH", {"2024-05-09", "2024-05-10"}, -8e6, 3e7),
                     stock("000002.SZ", {"2024-05-08", "2024-05-09", "2024-05-10"}, 5e6, -2e7),
                     stock("300003.SZ", {"2024-05-10"}, 1e6, 0)};
    const auto lists = P::institutionLists(report, zh);
    ASSERT_EQ(lists.size(), 2U);
    EXPECT_EQ(lists[0].title, text("机构净买入"));
    EXPECT_EQ(lists[1].title, text("机构净卖出"));
    ASSERT_EQ(lists[0].items.size(), 1U);
    EXPECT_EQ(lists[0].items[0].thscode, "600001.SH");
    ASSERT_EQ(lists[1].items.size(), 1U) << "a zero institution amount is in neither list";
    // The list carries its own function for the amount, so whoever draws a line need not know
    // which list it belongs to.
    EXPECT_DOUBLE_EQ(lists[1].value(lists[1].items[0]), -2e7) << "institution lists show the institution amount";
    EXPECT_TRUE(lists[0].showOrg && lists[1].showOrg);

    const auto repeated = P::repeatedList(report, en);
    EXPECT_EQ(repeated.title, text("Repeat listings"));
    EXPECT_FALSE(repeated.showOrg);
    // 300003.SZ was listed on one day and is left out; of the others, three days come before two.
    ASSERT_EQ(repeated.items.size(), 2U);
    EXPECT_EQ(repeated.items[0].thscode, "000002.SZ") << "more listed days first";
    EXPECT_DOUBLE_EQ(repeated.value(repeated.items[1]), -8e6) << "repeat listings show the total amount";
}

TEST(DragonTigerWatchPresentation, CauseAndSubtitleOfAStock)
{
    // An empty reason differs from an absent one: the empty string counts as a reason and hides
    // the concepts, while nullopt falls back to them. In that case the cause takes the first two
    // concepts and the subtitle joins the whole list, as the row with three concepts shows.
    const struct {
        std::optional<std::string> reason;
        std::vector<std::string> concepts;
        const char* cause;
        const char* subtitle;
    } rows[] = {
        {"日涨幅偏离值达7%", {"人工智能", "算力"}, "日涨幅偏离值达7%", "日涨幅偏离值达7%"},
        {"", {"人工智能"}, "", ""},
        {std::nullopt, {"人工智能", "算力", "芯片"}, "人工智能 / 算力", "人工智能 / 算力 / 芯片"},
        {std::nullopt, {"机器人"}, "机器人", "机器人"},
        {std::nullopt, {}, "", ""},
    };
    for (const auto& row : rows) {
        StockRecord record = stock("600001.SH", {}, 0, 0);
        record.reason = row.reason;
        record.concepts = row.concepts;
        EXPECT_EQ(P::stockCause(record), text(row.cause)) << row.cause;
        EXPECT_EQ(P::stockSubtitle(record), text(row.subtitle)) << row.subtitle;
    }
}

TEST(DragonTigerWatchPresentation, CountTextsInBothLanguages)
{
    StockRecord record = stock("600001.SH", {}, 0, 0);
    record.orgBuyCount = 3;
    record.orgSellCount = 1;
    EXPECT_EQ(P::orgCountText(record, zh), text("3 买 / 1 卖"));
    EXPECT_EQ(P::orgCountText(record, en), text("3 buy / 1 sell"));
    EXPECT_EQ(P::appearancesText(2, zh), text("上榜 2 次"));
    EXPECT_EQ(P::appearancesText(12, en), text("12 listings"));
}

TEST(DragonTigerWatchPresentation, SeatConceptsChipsAndSubtitle)
{
    // Counts 9 down to 1, already in falling order and long enough to pass both limits: the line
    // stops after two concepts and the chips after six, so 概念3 to 概念1 get no chip.
    std::vector<std::pair<std::string, std::int64_t>> nine;
    for (int i = 9; i >= 1; --i)
        nine.emplace_back("概念" + std::to_string(i), i);
    const struct {
        std::vector<std::pair<std::string, std::int64_t>> concepts;
        const char* line;
        std::vector<QString> chips;
    } rows[] = {
        {{}, "", {}},
        {{{"人工智能", 1}}, "人工智能", {text("人工智能 ×1")}},
        {{{"人工智能", 3}, {"算力", 2}, {"芯片", 1}},
         "人工智能 / 算力",
         {text("人工智能 ×3"), text("算力 ×2"), text("芯片 ×1")}},
        {nine,
         "概念9 / 概念8",
         {text("概念9 ×9"), text("概念8 ×8"), text("概念7 ×7"), text("概念6 ×6"), text("概念5 ×5"), text("概念4 ×4")}},
    };
    for (const auto& row : rows) {
        const PlayerRecord seat = player("章盟主", row.concepts);
        EXPECT_EQ(P::playerConcepts(seat), text(row.line));
        EXPECT_EQ(P::conceptChips(seat), row.chips) << row.line;
    }

    PlayerRecord seat = player("章盟主");
    seat.days = {"2024-05-10"};
    EXPECT_EQ(P::playerSubtitle(seat), QStringLiteral("2024-05-10"));
    seat.days = {"2024-05-06", "2024-05-08", "2024-05-10"};
    EXPECT_EQ(P::playerSubtitle(seat), QStringLiteral("2024-05-06 \u00B7 2024-05-08 \u00B7 2024-05-10"));
}

TEST(DragonTigerWatchPresentation, SeatTilesColourOnlyTheNetBySign)
{
    // Net is buying less selling in each row, such as 1e6 - 6e6 = -5e6, shown as -500万. The row of
    // zeros matters for the fixed tints: under the sign rule, zero buying and zero selling would
    // be plain text.
    const struct {
        double net, buy, sell;
        ThemeColor netColor;
        const char* netText;
    } rows[] = {{0, 0, 0, ThemeColor::text, "0"},
                {2e7, 3e7, 1e7, ThemeColor::up, "2000万"},
                {-5e6, 1e6, 6e6, ThemeColor::down, "-500万"}};
    for (const auto& row : rows) {
        PlayerRecord seat = player("章盟主");
        seat.netTotal = row.net;
        seat.buyTotal = row.buy;
        seat.sellTotal = row.sell;
        const auto tiles = P::playerTiles(seat, zh);
        ASSERT_EQ(tiles.size(), 3U);
        EXPECT_EQ(tiles[0], (P::Tile{text("净买入"), text(row.netText), row.netColor, std::nullopt}));
        EXPECT_EQ(tiles[1].label, text("买入"));
        EXPECT_EQ(tiles[1].color, Tint(ThemeColor::up)) << "buying is red whatever its amount";
        EXPECT_EQ(tiles[2].label, text("卖出"));
        EXPECT_EQ(tiles[2].color, Tint(ThemeColor::down)) << "selling is green whatever its amount";
        EXPECT_FALSE(tiles[2].value.startsWith(QLatin1Char('-'))) << "the selling is a magnitude";
    }
}

TEST(DragonTigerWatchPresentation, StockTilesEachColouredByItsOwnSign)
{
    // The total is positive, the institution amount negative and the hot-money amount zero, so a
    // tile tinted by its neighbour's amount would fail.
    StockRecord record = stock("600001.SH", {"2024-05-08", "2024-05-10"}, 5e7, -3e7);
    record.hotMoneyNetTotal = 0;
    record.orgBuyCount = 1;
    record.orgSellCount = 4;
    const auto tiles = P::stockTiles(record, en);
    const std::vector<P::Tile> expected{
        {QStringLiteral("Net buy"), text("5000万"), ThemeColor::up, std::nullopt},
        {QStringLiteral("Institutional buying"), text("-3000万"), ThemeColor::down, QStringLiteral("1 buy / 4 sell")},
        {QStringLiteral("Hot-money net buy"), QStringLiteral("0"), ThemeColor::text, std::nullopt},
        {QStringLiteral("Date"), QStringLiteral("2024-05-08, 2024-05-10"), ThemeColor::text, std::nullopt},
    };
    EXPECT_EQ(tiles, expected);
    EXPECT_EQ(P::stockTitle(record), text("名600 600001.SH"));
    record.days = {"2024-05-10"};
    EXPECT_EQ(P::stockTiles(record, en)[3].value, QStringLiteral("2024-05-10"));
}

TEST(DragonTigerWatchPresentation, SelectionsFindTheFirstRecordByExactKey)
{
    DragonTigerWatchReport report;
    report.stocks = {stock("600001.SH", {}, 1, 0), stock("600001.SH", {}, 2, 0)};
    report.players = {player("章盟主"), player("炒股养家")};

    // The result points into the report's own vectors, as the comparison with the address of
    // players[1] shows, so it is good only while the report lives and those vectors stay
    // unchanged. Null stands both for no selection and for a key the report lacks.
    ASSERT_NE(P::selectedStock(report, std::string("600001.SH")), nullptr);
    EXPECT_DOUBLE_EQ(P::selectedStock(report, std::string("600001.SH"))->netTotal, 1) << "the first of equal codes";
    EXPECT_EQ(P::selectedStock(report, std::string("600001.sh")), nullptr);
    EXPECT_EQ(P::selectedStock(report, std::nullopt), nullptr);
    EXPECT_EQ(P::selectedStock(DragonTigerWatchReport{}, std::string("600001.SH")), nullptr);
    EXPECT_EQ(P::selectedPlayer(report, std::string("炒股养家")), &report.players[1]);
    EXPECT_EQ(P::selectedPlayer(report, std::string(" 炒股养家")), nullptr) << "no trimming";
    EXPECT_EQ(P::selectedPlayer(report, std::nullopt), nullptr);

    // Tapping A selects it from nothing and replaces B, while tapping the selected A again clears
    // the selection.
    const struct {
        std::optional<std::string> before;
        std::optional<std::string> after;
    } taps[] = {{std::nullopt, "A"}, {"A", std::nullopt}, {"B", "A"}};
    for (const auto& tap : taps)
        EXPECT_EQ(P::afterTap(tap.before, "A"), tap.after);
}

TEST(DragonTigerWatchPresentation, DetailRowsAreExactlyTheRecordsRowsInReportOrder)
{
    DragonTigerWatchReport report;
    // The fourth row's name ends in a space, so it is no row of 章盟主, yet it still counts for
    // 600001.SH, which therefore has four rows: the first, second, fourth and fifth.
    report.rows = {
        {"2024-05-10", "章盟主", "600001.SH", "甲", -3e7, std::nullopt},
        {"2024-05-10", "炒股养家", "600001.SH", "甲", 2e7, 1.5},
        {"2024-05-10", "章盟主", "000002.SZ", "乙", 1e6, -2.0},
        {"2024-05-09", "章盟主 ", "600001.SH", "甲", 5e6, 3.0},
        {"2024-05-09", "章盟主", "600001.SH", "甲", 4e6, 3.0},
    };
    const auto seat = P::rowsOfPlayer(report, "章盟主");
    ASSERT_EQ(seat.size(), 3U);
    EXPECT_EQ(seat[0], report.rows[0]);
    EXPECT_EQ(seat[1], report.rows[2]);
    EXPECT_EQ(seat[2], report.rows[4]) << "a name with a trailing space is another seat";

    const auto listed = P::rowsOfStock(report, "600001.SH");
    ASSERT_EQ(listed.size(), 4U);
    EXPECT_EQ(listed[1], report.rows[1]);
    EXPECT_TRUE(P::rowsOfStock(report, "300003.SZ").empty());
}

} // namespace dragon_tiger_watch_presentation_test
} // namespace vantrel
