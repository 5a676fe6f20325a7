/*
 * Feeds hand-made days of stock listings and hot-money seats through DragonTigerWatchAnalyzer::run
 * and checks the resulting report down to its Chinese text. A Day pairs a date with a stock board
 * and a hot-money board; small builders make these, and workedWindow joins two such days that
 * exercise many rules at once. The tests after it isolate single rules: which listing of a stock
 * counts, what seat rows contribute, how days with the same date combine. The last two build
 * report records by hand, without the analyzer, to pin sorting and equality.
 */
#include "analyzers/DragonTigerWatchAnalyzer.h"

#include "analyzers/FlowGraphBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

using Report = DragonTigerWatchReport;
using Day = DragonTigerWatchAnalyzer::Day;

// The returned optional holds a list even when no names are given, so the result is an empty list
// and not nullopt. A stock whose concept_list is left unset is a different input.
std::optional<std::vector<DragonTigerConcept>> conceptList(std::vector<std::string> names)
{
    std::vector<DragonTigerConcept> list;
    for (auto& name : names)
        list.push_back({std::move(name)});
    return list;
}

// Stocks go into the first board and hot-money groups into the second. Both boards have the same
// type, so swapping them would still compile and only the expected values would reveal it.
Day day(std::string date, std::vector<DragonTigerStock> stocks, std::vector<HotMoneyGroup> groups)
{
    return Day{std::move(date), DragonTigerData{.stock_items = std::move(stocks)},
               DragonTigerData{.hot_money_items = std::move(groups)}};
}

// A stock as it stands under a hot-money group: the amount goes to hot_money_item_net_value, while
// net_value and range_days stay unset.
DragonTigerStock seatRow(std::string code, std::string name, std::optional<double> amount,
                         std::vector<std::string> concepts = {}, std::optional<double> change = std::nullopt)
{
    return DragonTigerStock{.thscode = std::move(code),
                            .name = std::move(name),
                            .concept_list = conceptList(std::move(concepts)),
                            .change = change,
                            .hot_money_item_net_value = amount};
}

// On the first day 600001 has a 3-day listing of 999 before its one-day listing of 5e7, and the
// latter counts. 600002 has only a 5-day and a 3-day listing, so the first, -3e7, counts. The tiny
// 999 and 1 would show up in the exact totals if the wrong listing were added.
std::vector<Day> workedWindow()
{
    return {
        day("2024-01-03",
            {
                {.thscode = "600001.SH", .name = "甲", .net_value = 999, .range_days = 3},
                {.thscode = "600001.SH",
                 .name = "甲",
                 .concept_list = conceptList({"AI", "机器人"}),
                 .change = 10,
                 .net_value = 5e7,
                 .limit_reason = "机器人",
                 .range_days = 1,
                 .org_net_value = 2e7,
                 .org_buy_num = 2,
                 .org_sell_num = 0,
                 .hot_money_net_value = 1e7},
                {.thscode = "600002.SH",
                 .name = "乙",
                 .change = -9.9,
                 .net_value = -3e7,
                 .range_days = 5,
                 .org_net_value = -4e7,
                 .org_sell_num = 3},
                {.thscode = "600002.SH", .name = "乙", .net_value = 1, .range_days = 3},
            },
            {
                {.name = "章盟主", .rows = {seatRow("600001.SH", "甲", 3e7, {"AI", "机器人", "芯片", "电力"}, 10)}},
                {.name = "孙哥", .rows = {seatRow("300003.SZ", "丙", -1e7, {"AI"}, -2)}},
                {.name = "空组", .rows = {}},
            }),
        day("2024-01-04",
            {
                {.thscode = "600001.SH", .name = "甲", .net_value = 1e7, .limit_reason = "AI", .org_buy_num = 1},
                {.thscode = "300003.SZ",
                 .name = "丙",
                 .concept_list = conceptList({"芯片"}),
                 .net_value = 2e6,
                 .range_days = 1,
                 .org_net_value = 0},
            },
            {
                {.name = "章盟主", .rows = {seatRow("300003.SZ", "丙", 5e6, {"芯片", "AI"}, 3.3)}},
                {.name = "赵老哥", .rows = {seatRow("600001.SH", "甲", 0, {"AI", "AI"})}},
                {.name = "章盟主", .rows = {seatRow("600002.SH", "乙", -2e6)}},
            }),
    };
}

TEST(DragonTigerWatchAnalyzer, WorkedWindowGivesTheFullReportAndText)
{
    const auto report = DragonTigerWatchAnalyzer::run(workedWindow());

    // Sums run over both days: net 5e7 + 1e7 = 6e7, organisation buys 2 + 1 = 3. The limit reason
    // is the later day's, while change and concepts stay from the first day because the second
    // gives none. The record is filled by position, so reordering its fields would shift these
    // values.
    const Report::StockRecord jia{
        "600001.SH",         "甲", {"2024-01-03", "2024-01-04"}, 6e7, 2e7, 1e7, 3, 0, 10.0, "AI", {"AI", "机器人"},
        {"章盟主", "赵老哥"}};
    // 乙 is on the stock board on the first day only, yet a seat row of the second day still adds
    // 章盟主 as its player. The stock has to be listed by the day of the seat row, not on that very
    // day.
    const Report::StockRecord yi{"600002.SH", "乙", {"2024-01-03"}, -3e7,         -4e7, 0,
                                 0,           3,    -9.9,           std::nullopt, {},   {"章盟主"}};
    // 丙 was listed from the second day only, so 孙哥, who traded it on the first day, is missing.
    const Report::StockRecord bing{"300003.SZ", "丙", {"2024-01-04"}, 2e6,          0,        0,
                                   0,           0,    std::nullopt,   std::nullopt, {"芯片"}, {"章盟主"}};
    EXPECT_EQ(report.dates, (std::vector<std::string>{"2024-01-03", "2024-01-04"}));
    EXPECT_EQ(report.stocks, (std::vector{jia, yi, bing}));
    // 2e7 from 甲, -4e7 from 乙 and 0 from 丙. The amounts are whole numbers that a double holds
    // exactly, so plain equality works.
    EXPECT_EQ(report.orgNetTotal, -2e7);
    // Summed from the seat rows: 3e7 - 1e7 + 5e6 + 0 - 2e6. The stock board's own hot-money values
    // come to only 1e7 and are not used here.
    EXPECT_EQ(report.hotMoneyNetTotal, 2.3e7);

    // The three groups named 章盟主 form one player. 孙哥 with -1e7 comes before the two players with
    // 0, so the order is not by signed net total.
    ASSERT_EQ(report.players.size(), 4u);
    // The const reference keeps the temporary tuple alive, and the names refer straight to the
    // records inside report.
    const auto& [zhang, sun, zhao, idle] =
        std::tie(report.players[0], report.players[1], report.players[2], report.players[3]);
    // PlayerRecord's own equality looks only at name, net total and appearances, so the fields are
    // compared as a tuple to check the others too.
    const auto fields = [](const Report::PlayerRecord& p) {
        return std::tuple(p.name, p.netTotal, p.buyTotal, p.sellTotal, p.appearances, p.days, p.stocks,
                          p.conceptCounts);
    };
    using Counts = std::vector<std::pair<std::string, std::int64_t>>;
    using Texts = std::vector<std::string>;
    // Net 3.3e7 is buys of 3e7 + 5e6 less sells of 2e6, which are kept as a positive number.
    // Stocks are sorted by name, since by code 甲 (600001) would precede 乙 (600002). 芯片 and AI tie
    // at 2 and stand in the order of the newer row. 电力, also seen once like 机器人, does not appear.
    EXPECT_EQ(fields(zhang),
              std::tuple("章盟主", 3.3e7, 3.5e7, 2e6, 3, Texts{"2024-01-03", "2024-01-04"}, Texts{"丙", "乙", "甲"},
                         Counts{{"芯片", 2}, {"AI", 2}, {"机器人", 1}}));
    EXPECT_EQ(fields(sun), std::tuple("孙哥", -1e7, 0.0, 1e7, 1, Texts{"2024-01-03"}, Texts{"丙"}, Counts{{"AI", 1}}));
    // A row of 0 is an appearance that moves no total; "AI, AI" names the concept once.
    EXPECT_EQ(fields(zhao),
              std::tuple("赵老哥", 0.0, 0.0, 0.0, 1, Texts{"2024-01-04"}, Texts{"甲"}, Counts{{"AI", 1}}));
    // A group without rows still becomes a player and keeps its day, with no appearances.
    EXPECT_EQ(fields(idle), std::tuple("空组", 0.0, 0.0, 0.0, 0, Texts{"2024-01-03"}, Texts{}, Counts{}));

    // Newest date first, then by size of the amount regardless of sign: -2e6 stands before 0.
    EXPECT_EQ(report.rows,
              (std::vector<Report::DailyRow>{
                  {"2024-01-04", "章盟主", "300003.SZ", "丙", 5e6, 3.3},
                  {"2024-01-04", "章盟主", "600002.SH", "乙", -2e6, std::nullopt},
                  {"2024-01-04", "赵老哥", "600001.SH", "甲", 0, std::nullopt},
                  {"2024-01-03", "章盟主", "600001.SH", "甲", 3e7, 10.0},
                  {"2024-01-03", "孙哥", "300003.SZ", "丙", -1e7, -2.0},
              }));
    EXPECT_EQ(report.rows[0].id(), "2024-01-04章盟主300003.SZ");
    // 丙 has an organisation net of 0 and so falls in neither the buying nor the selling list.
    EXPECT_EQ(report.orgBuys(), std::vector{jia});
    EXPECT_EQ(report.orgSells(), std::vector{yi});
    EXPECT_EQ(report.repeated(), std::vector{jia});

    // Amounts are written in units of 10,000, so 2e7 becomes 2000万. A player's preference names at
    // most two concepts here: 章盟主 has three counted but shows 芯片/AI.
    EXPECT_EQ(report.promptText(),
              "【龙虎榜机构与游资观察 · 2024-01-03 ~ 2024-01-04 · 2 个交易日】\n"
              "机构合计净买入 -2000万;游资合计净买入 2300万\n"
              "机构净买入前列:甲 2000万(3买/0卖,上榜2次)\n"
              "机构净卖出前列:乙 -4000万\n"
              "活跃游资:章盟主 净3300万 出手3次 偏好芯片/AI;孙哥 净-1000万 出手1次 偏好AI;赵老哥 净0 出手1次 "
              "偏好AI;空组 净0 出手0次 偏好\n"
              "反复上榜:甲 2次 净6000万");
}

TEST(DragonTigerWatchAnalyzer, EmptyWindowGivesAnEmptyReport)
{
    const auto report = DragonTigerWatchAnalyzer::run({});
    EXPECT_EQ(report, Report{});
    // The headings remain with nothing after them, a dash replaces the date range, and the totals
    // read 0.
    EXPECT_EQ(report.promptText(),
              "【龙虎榜机构与游资观察 · — · 0 个交易日】\n机构合计净买入 0;游资合计净买入 0\n"
              "机构净买入前列:\n机构净卖出前列:\n活跃游资:\n反复上榜:");

    // A day with two empty boards still counts as a date of the window.
    const auto quiet = DragonTigerWatchAnalyzer::run({day("2024-01-05", {}, {})});
    EXPECT_EQ(quiet.dates, std::vector<std::string>{"2024-01-05"});
    EXPECT_TRUE(quiet.stocks.empty() && quiet.players.empty() && quiet.rows.empty());
}

// A listing without range_days counts as a one-day listing: {nullopt, 1} before {1, 2} gives 1,
// and {3, 1} before {nullopt, 2} gives 2. Among several one-day listings the first wins.
TEST(DragonTigerWatchAnalyzer, OneDayListingOfAStockWinsElseTheFirst)
{
    using Listing = std::pair<std::optional<std::int64_t>, double>; // range_days, net_value
    const struct {
        std::vector<Listing> listings;
        double counted;
    } rows[] = {
        {{{3, 1}, {1, 2}}, 2},
        {{{3, 1}, {5, 2}}, 1},
        {{{std::nullopt, 1}, {1, 2}}, 1},
        {{{1, 1}, {3, 2}, {std::nullopt, 4}}, 1},
        {{{3, 1}, {std::nullopt, 2}}, 2},
    };
    for (const auto& row : rows) {
        std::vector<DragonTigerStock> stocks;
        for (const auto& [range, net] : row.listings)
            stocks.push_back({.thscode = "600001.SH", .name = "甲", .net_value = net, .range_days = range});
        const auto report = DragonTigerWatchAnalyzer::run({day("2024-01-05", stocks, {})});
        ASSERT_EQ(report.stocks.size(), 1u);
        EXPECT_EQ(report.stocks[0].netTotal, row.counted)
            << "listings " << row.listings.size() << ", counted " << row.counted;
        // Several listings of one stock on the same date add that date once.
        EXPECT_EQ(report.stocks[0].days.size(), 1u);
    }
}

TEST(DragonTigerWatchAnalyzer, PicksItsListingUnlikeTheFlowGraph)
{
    // Without a one-day listing the watch counts the first listing, the flow graph the shortest.
    const std::vector<DragonTigerStock> stocks = {
        {.thscode = "600001.SH", .name = "五日", .range_days = 5},
        {.thscode = "600001.SH", .name = "三日", .range_days = 3},
    };
    const auto watched = DragonTigerWatchAnalyzer::run({day("2024-01-05", stocks, {})});
    // Both calls get the same stocks, whose names differ only to show which listing was picked.
    const auto graph = FlowGraphBuilder::build("2024-01-05", DragonTigerData{.stock_items = stocks}, {}, 14);
    EXPECT_EQ(watched.stocks.at(0).name, "五日");
    EXPECT_EQ(graph.nodes.at(0).label, "三日");
}

// 600009 appears only in a seat row, so it gets no stock record, but its 4e6 still counts in the
// rows, the player's total and the overall hot-money total: 4e6 + 1e6 = 5e6.
TEST(DragonTigerWatchAnalyzer, StocksOnlyOnTheHotMoneyBoardHaveNoRecord)
{
    const auto report = DragonTigerWatchAnalyzer::run(
        {day("2024-01-05", {{.thscode = "600001.SH", .name = "甲", .hot_money_net_value = 7}},
             {{.name = "章盟主", .rows = {seatRow("600009.SH", "玖", 4e6), seatRow("600001.SH", "甲", 1e6)}}})});
    ASSERT_EQ(report.stocks.size(), 1u);
    EXPECT_EQ(report.stocks[0].hotMoneyNetTotal, 7); // from the "all" board, not the seat rows
    EXPECT_EQ(report.stocks[0].players, std::vector<std::string>{"章盟主"});
    EXPECT_EQ(report.rows.size(), 2u);
    EXPECT_EQ(report.players.at(0).netTotal, 5e6);
    EXPECT_EQ(report.hotMoneyNetTotal, 5e6);
}

TEST(DragonTigerWatchAnalyzer, DaysSharingADateMergeAndEachRowKeepsItsOwnTexts)
{
    // One code under two names and changing concepts; the third day repeats the first day's date.
    const auto report = DragonTigerWatchAnalyzer::run({
        day("2024-01-05", {},
            {{.name = "章盟主",
              .rows = {seatRow("600001.SH", "甲", 1e6, {"AI", "芯片"}),
                       seatRow("600001.SH", "甲", 3e6, {"芯片", "AI"})}}}),
        day("2024-01-04", {}, {{.name = "章盟主", .rows = {seatRow("600001.SH", "ST甲", -5e6, {"电力"})}}}),
        day("2024-01-05", {},
            {{.name = "孙哥",
              .rows = {seatRow("600001.SH", "甲", 2e6, {"AI"}), seatRow("600001.SH", "甲", -1e6, {"AI"})}}}),
    });

    // The list of dates keeps the input order and the repeated date, unlike a player's days, which
    // are sorted and hold each date once.
    EXPECT_EQ(report.dates, (std::vector<std::string>{"2024-01-05", "2024-01-04", "2024-01-05"}));
    // Rows of the first and third day are mixed because they share a date. The amounts 1e6 and
    // -1e6 are equal in size and keep their input order.
    EXPECT_EQ(report.rows,
              (std::vector<Report::DailyRow>{
                  {"2024-01-05", "章盟主", "600001.SH", "甲", 3e6, std::nullopt},
                  {"2024-01-05", "孙哥", "600001.SH", "甲", 2e6, std::nullopt},
                  {"2024-01-05", "章盟主", "600001.SH", "甲", 1e6, std::nullopt},
                  {"2024-01-05", "孙哥", "600001.SH", "甲", -1e6, std::nullopt},
                  {"2024-01-04", "章盟主", "600001.SH", "ST甲", -5e6, std::nullopt},
              }));
    using Counts = std::vector<std::pair<std::string, std::int64_t>>;
    using Texts = std::vector<std::string>;
    ASSERT_EQ(report.players.size(), 2u);
    const auto& zhang = report.players[0];
    // Tied concepts follow the sorted rows, not the input: the 3e6 row names 芯片 first, although
    // the 1e6 row given before it starts with AI. The one code counts as two stocks because the
    // names differ.
    EXPECT_EQ(std::tie(zhang.name, zhang.days, zhang.stocks, zhang.conceptCounts),
              std::tuple("章盟主", Texts{"2024-01-04", "2024-01-05"}, Texts{"ST甲", "甲"},
                         Counts{{"芯片", 2}, {"AI", 2}, {"电力", 1}}));
    const auto& sun = report.players[1];
    EXPECT_EQ(std::tie(sun.name, sun.days, sun.stocks, sun.conceptCounts),
              std::tuple("孙哥", Texts{"2024-01-05"}, Texts{"甲"}, Counts{{"AI", 2}}));
}

TEST(DragonTigerWatchReport, PresentationListsSortStablyFromStocks)
{
    // The days all hold the same text, as only their number matters to the lists under test.
    auto stock = [](std::string code, double net, double orgNet, int days) {
        Report::StockRecord record{.thscode = code, .name = code, .netTotal = net, .orgNetTotal = orgNet};
        record.days.assign(static_cast<std::size_t>(days), "d");
        return record;
    };
    const Report report{.stocks = {stock("a", -5, 3, 2), stock("b", 9, 0, 3), stock("c", 4, 3, 2), stock("d", 1, -2, 1),
                                   stock("e", 8, -6, 2)}};
    const auto codes = [](const std::vector<Report::StockRecord>& records) {
        std::vector<std::string> result;
        for (const auto& record : records)
            result.push_back(record.thscode);
        return result;
    };
    // a and c tie at 3 and keep their order in stocks; b with 0 is left out.
    EXPECT_EQ(codes(report.orgBuys()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(codes(report.orgSells()), (std::vector<std::string>{"e", "d"}));
    // d has a single day and drops out; the others come out with net totals 9, 8, 4 and -5.
    EXPECT_EQ(codes(report.repeated()), (std::vector<std::string>{"b", "e", "c", "a"}));
}

// Each row changes one field of the seat. Two reports can therefore compare equal while buy
// totals, sell totals, days, stocks or concepts of their players differ, so a test that cares
// about those must compare them itself.
TEST(DragonTigerWatchReport, SeatsAreEqualByNameNetAndAppearances)
{
    const Report::PlayerRecord seat{"章盟主", 3e7, 4e7, 1e7, 3, {"2024-01-05"}, {"甲"}, {{"AI", 2}}};
    const struct {
        const char* change;
        Report::PlayerRecord other;
        bool equal;
    } rows[] = {
        {"buy total", {"章盟主", 3e7, 9e9, 1e7, 3, {"2024-01-05"}, {"甲"}, {{"AI", 2}}}, true},
        {"sell total", {"章盟主", 3e7, 4e7, 0, 3, {"2024-01-05"}, {"甲"}, {{"AI", 2}}}, true},
        {"days", {"章盟主", 3e7, 4e7, 1e7, 3, {}, {"甲"}, {{"AI", 2}}}, true},
        {"stocks", {"章盟主", 3e7, 4e7, 1e7, 3, {"2024-01-05"}, {"乙"}, {{"AI", 2}}}, true},
        {"concepts", {"章盟主", 3e7, 4e7, 1e7, 3, {"2024-01-05"}, {"甲"}, {}}, true},
        {"name", {"赵老哥", 3e7, 4e7, 1e7, 3, {"2024-01-05"}, {"甲"}, {{"AI", 2}}}, false},
        {"net", {"章盟主", 3.1e7, 4e7, 1e7, 3, {"2024-01-05"}, {"甲"}, {{"AI", 2}}}, false},
        {"appearances", {"章盟主", 3e7, 4e7, 1e7, 4, {"2024-01-05"}, {"甲"}, {{"AI", 2}}}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(seat == row.other, row.equal) << row.change;
        EXPECT_EQ(Report{.players = {seat}} == Report{.players = {row.other}}, row.equal) << row.change;
    }
}

} // namespace
} // namespace vantrel
