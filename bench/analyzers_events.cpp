/*
 * Times four analyzers of market events on input built before the timed loop, so that only the
 * analysis and the release of its result are measured. The row generators derive codes, names,
 * themes and amounts from a small integer index, with no random source and no clock, which keeps
 * one run comparable with the next. Lists built from overlapping index ranges share stock codes,
 * and that overlap is part of the workload. Changing a count, multiplier or modulus therefore
 * changes the work as well as the data, and earlier timings stop being comparable.
 */
#include "analyzers/DragonTigerWatchAnalyzer.h"
#include "analyzers/FlowGraphBuilder.h"
#include "analyzers/HeatRadarAnalyzer.h"
#include "analyzers/LimitUpPulseAnalyzer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Deterministic inputs shaped like a busy trading day.

const std::vector<std::string> themeNames = {
    "人工智能", "机器人", "芯片",     "算力",     "低空经济",   "固态电池", "医药", "光伏",   "储能", "军工",
    "券商",     "白酒",   "数据要素", "华为概念", "汽车零部件", "消费电子", "稀土", "锂电池", "传媒", "游戏"};

// The number keeps six digits for indexes 0 to 399999. The benchmark over ten days reads it back
// with std::stoi, so the digits have to come first: parsing stops at the dot.
std::string code(int index)
{
    return std::to_string(600000 + index) + ".SH";
}
std::string stockName(int index)
{
    return "股票" + std::to_string(index);
}
// Indexes past the twenty names wrap round: theme(23) is theme(3). Callers can therefore scale and
// shift an index freely as long as it is not negative.
std::string theme(int index)
{
    return themeNames[static_cast<std::size_t>(index) % themeNames.size()];
}

std::vector<LimitUpItem> limitUpPool(int count)
{
    std::vector<LimitUpItem> rows;
    for (int i = 0; i < count; ++i) {
        // Runs from 565 (09:25) to 894 (14:54). 37 shares no factor with 330, so up to 330 rows
        // get different minutes, and they arrive out of time order: rows 0, 1 and 2 give 565, 602
        // and 639.
        const int minute = 565 + (i * 37) % 330;
        // Hours and minutes are padded to two digits: 565 becomes 09:25:00 and 602 becomes
        // 10:02:00.
        const auto time = (minute / 60 < 10 ? "0" : "") + std::to_string(minute / 60) + ":" +
            (minute % 60 < 10 ? "0" : "") + std::to_string(minute % 60) + ":00";
        // The reason joins three themes and may name one twice: row 0 takes themes 0, 3 and 0. The
        // day count is 1 except on some multiples of 11, such as row 11 with 1 + 11 % 8 = 4.
        rows.push_back({.thscode = code(i),
                        .name = stockName(i),
                        .is_st = i % 40 == 0,
                        .limit_up_time = time,
                        .limit_up_reason = theme(i) + "+" + theme(i * 7 + 3) + "+" + theme(i / 3),
                        .continue_day_text = std::to_string(1 + i % 6) + "连板",
                        .continue_day_cnt = 1 + (i % 11 == 0 ? i % 8 : 0),
                        .seal_money = 1e6 * (i % 97 + 1),
                        .max_seal_money = 1.3e6 * (i % 89 + 1)});
    }
    return rows;
}

// Each day lists the same codes, so every stock recurs throughout the ladder. The date is built
// within one month, which limits `days` to 31.
LadderData ladder(int days, int stocksPerDay)
{
    LadderData data;
    for (int day = 0; day < days; ++day) {
        LadderDay entry{.date = "202401" + std::string(day < 9 ? "0" : "") + std::to_string(day + 1), .boards = {}};
        for (int i = 0; i < stocksPerDay; ++i) {
            // Every fifth stock has no next-day result, which exercises the empty optional. Of the
            // others, multiples of three are true and go to three_board, the rest are false and go
            // to two_board.
            LadderStock stock{.thscode = code(i),
                              .name = stockName(i),
                              .board_num = 2 + i % 8,
                              .seal_nextday = i % 5 == 0 ? std::optional<bool>() : std::optional<bool>(i % 3 == 0)};
            (i % 3 == 0 ? entry.boards.three_board : entry.boards.two_board).push_back(stock);
        }
        data.item.push_back(entry);
    }
    return data;
}

// Gives three to five concepts, five themes apart. With five, the last wraps onto the first: index
// 2 takes themes 6, 11, 16, 1 and 6 again, so a repeated concept is part of the input.
std::optional<std::vector<DragonTigerConcept>> concepts(int index)
{
    std::vector<DragonTigerConcept> list;
    for (int k = 0; k < 3 + index % 3; ++k)
        list.push_back({theme(index * 3 + k * 5)});
    return list;
}

// The modulus terms spread the amounts over both signs: net_value runs from -1e8 to 1e8, with
// index 1 at 1e5 * (37 - 1000) = -9.63e7. Institutions have a net amount on every fourth stock
// only.
DragonTigerStock listedStock(int index, std::int64_t rangeDays)
{
    return {.thscode = code(index),
            .name = stockName(index),
            .concept_list = concepts(index),
            .change = (index % 21) - 10.0,
            .net_value = 1e5 * ((index * 37) % 2001 - 1000),
            .buy_value = 3e7 + 1e5 * index,
            .sell_value = 2e7 + 7e4 * index,
            .limit_reason = "日涨幅偏离值达7%",
            .range_days = rangeDays,
            .org_net_value = index % 4 == 0 ? 1e5 * (index % 50 - 25) : 0,
            .org_buy_num = index % 3,
            .org_sell_num = index % 2,
            .hot_money_net_value = 1e4 * (index % 300)};
}

DragonTigerData allBoard(int stocks)
{
    DragonTigerData data;
    for (int i = 0; i < stocks; ++i)
        data.stock_items.push_back(listedStock(i, i % 10 == 0 ? 3 : 1));
    return data;
}

// `rows` is the total over all groups, dealt out in turn: with 100 groups and 300 rows, group 0
// gets r = 0, 100 and 200. `groups` must be positive, since it is the step of the inner loop.
DragonTigerData hotMoneyBoard(int groups, int rows, int stockRange)
{
    DragonTigerData data;
    for (int g = 0; g < groups; ++g) {
        HotMoneyGroup group{.name = "游资席位" + std::to_string(g), .rows = {}};
        for (int r = g; r < rows; r += groups) {
            // Once r passes stockRange the stocks repeat. With a range of 200, r = 0 and r = 200
            // both give stock 0, so group 0 lists it twice with different seat amounts.
            auto row = listedStock((r * 13) % stockRange, 1);
            row.hot_money_item_net_value = 1e5 * ((r * 29) % 401 - 200);
            group.rows.push_back(row);
        }
        data.hot_money_items.push_back(group);
    }
    return data;
}

void limitUpPulseRun(benchmark::State& state)
{
    const auto limitUp = limitUpPool(300);
    const std::vector<LimitDownItem> limitDown(3000, LimitDownItem{.thscode = "000001.SZ", .name = "跌停"});
    const std::vector<LimitBreakItem> limitBreak(150, LimitBreakItem{.thscode = "000002.SZ", .name = "炸板"});
    const std::optional<LadderData> tenDays = ladder(10, 40);
    for (auto _ : state)
        benchmark::DoNotOptimize(LimitUpPulseAnalyzer::run("2024-01-10", limitUp, limitDown, limitBreak, tenDays));
}
// The sizes in the name are plain text and have to be changed by hand together with the counts
// above.
BENCHMARK(limitUpPulseRun)
    ->Name("LimitUpPulseAnalyzer::run/300-3000-150 rows, 10-day ladder")
    ->Unit(benchmark::kMicrosecond);

void flowGraphBuild(benchmark::State& state)
{
    const auto all = allBoard(150);
    const auto hotMoney = hotMoneyBoard(100, 300, 200); // some traded stocks are not on the "all" board
    for (auto _ : state)
        benchmark::DoNotOptimize(FlowGraphBuilder::build("2024-01-10", all, hotMoney, 14));
}
BENCHMARK(flowGraphBuild)->Name("FlowGraphBuilder::build/150 stocks, 100 groups")->Unit(benchmark::kMicrosecond);

void heatRadarRun(benchmark::State& state)
{
    std::vector<HotStockItem> hot;
    std::vector<HotStockItem> surge;
    std::vector<AnomalyItem> anomalies;
    for (int i = 0; i < 200; ++i) {
        // The hot list covers indexes 0 to 199 and the surge list 1, 4, 7 up to 598, so 67 stocks
        // are on both. The heat is text with a decimal part and falls with rank, from 100000.5 to
        // 38111.5.
        hot.push_back({.thscode = code(i),
                       .name = stockName(i),
                       .rank = i + 1,
                       .heat = std::to_string(100000 - i * 311) + ".5",
                       .rank_change = (i * 17) % 41 - 20,
                       .rank_trend = "up"});
        surge.push_back({.thscode = code(i * 3 + 1),
                         .name = stockName(i * 3 + 1),
                         .rank = i + 1,
                         .heat = std::to_string(5000 + i),
                         .rank_change = (i * 7) % 31 - 5});
    }
    // Indexes 0 to 499 cover the whole hot list and the first 167 surge rows. The tag changes
    // every 50 rows, giving ten tags of 50 anomalies each.
    for (int i = 0; i < 500; ++i)
        anomalies.push_back({.stock_name = stockName(i),
                             .analysis_content = "盘中快速拉升,成交放大",
                             .keyword_list = {theme(i), theme(i * 3 + 1), theme(i / 7)},
                             .thscode = code(i),
                             .tag_name = theme(i / 50) + "异动"});
    const auto fetchedAt = std::chrono::system_clock::time_point(std::chrono::milliseconds(1704877200000));
    for (auto _ : state)
        benchmark::DoNotOptimize(HeatRadarAnalyzer::run(HotListPeriod::day, hot, surge, anomalies, fetchedAt));
}
BENCHMARK(heatRadarRun)->Name("HeatRadarAnalyzer::run/200+200 rows, 500 anomalies")->Unit(benchmark::kMicrosecond);

// Ten days; each day lists `allRows` stocks on the "all" board and `hotRows` rows in `groups` seat
// groups on the "hot_money" board, over a pool of 1,500 codes so that stocks recur across days.
void dragonTigerWatchRun(benchmark::State& state)
{
    // The three ranges follow the order of the values in Args below: all-board rows, hot-money
    // rows, groups.
    const auto allRows = static_cast<int>(state.range(0));
    const auto hotRows = static_cast<int>(state.range(1));
    const auto groups = static_cast<int>(state.range(2));
    std::vector<DragonTigerWatchAnalyzer::Day> days;
    for (int d = 0; d < 10; ++d) {
        auto all = allBoard(allRows);
        // Moves each day's window of codes on by 97 within the pool. With 650 rows, day 0 covers 0
        // to 649 and day 1 covers 97 to 746; day 9 starts at 873 and wraps round to 22. The codes
        // stay distinct within a day while allRows is at most 1500.
        for (auto& row : all.stock_items)
            row.thscode = code((std::stoi(row.thscode) - 600000 + d * 97) % 1500);
        // The hot-money board is built from the same arguments each day, so its stocks recur on
        // all ten days while the other board moves past them.
        days.push_back({"2024-01-" + std::string(d < 9 ? "0" : "") + std::to_string(d + 1), all,
                        hotMoneyBoard(groups, hotRows, 1500)});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(DragonTigerWatchAnalyzer::run(days));
}
BENCHMARK(dragonTigerWatchRun)
    ->Name("DragonTigerWatchAnalyzer::run/10 days, all+hot_money rows, groups")
    ->Args({650, 650, 100}) // 650 rows on each board every day
    ->Args({400, 250, 50}) // 650 rows a day across both boards
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantrel
