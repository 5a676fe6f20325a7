/*
 * Feeds hand-built pools, limit-down rows, break rows and ladders to LimitUpPulseAnalyzer and
 * compares the resulting reports, and in some tests the prompt text written from them. The helpers
 * at the top build rows that carry just the fields a test depends on, so what is left out stays
 * absent or default and takes part in the check as such. Two tests compare a whole report, one for
 * an empty day and one for a worked day; the others each vary one thing: score bands, time
 * buckets, theme clusters, ranking ties or the ladder. Doubles are compared exactly, so expected
 * values are written as the calculations that give them.
 */
#include "analyzers/LimitUpPulseAnalyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace limit_up_pulse_analyzer_test {

using Report = LimitUpPulseReport;

// Adding 100000 and dropping the leading 1 pads the index to five digits: 7 becomes 100007, then
// "00007", and the code is 600007.SH. Codes stay distinct and of equal length for indexes from 0
// to 99999. Without `boards` the row has no board count, which the analyzer treats as a first
// board.
LimitUpItem poolRow(int index, std::optional<std::int64_t> boards = std::nullopt)
{
    return LimitUpItem{.thscode = "6" + std::to_string(100000 + index).substr(1) + ".SH",
                       .name = "股" + std::to_string(index),
                       .continue_day_cnt = boards};
}

// Codes run upward from `firstIndex`, so two batches hold different stocks as long as their index
// ranges don't overlap.
std::vector<LimitUpItem> poolRows(int count, std::optional<std::int64_t> boards, int firstIndex = 0)
{
    std::vector<LimitUpItem> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(poolRow(firstIndex + i, boards));
    return rows;
}

// The rows are copies of one another, code included. The worked day still expects a count of 2
// from two of them, so limit-downs are counted by row, not by distinct stock; the same goes for
// the break rows below.
std::vector<LimitDownItem> downRows(int count)
{
    return std::vector<LimitDownItem>(count, LimitDownItem{.thscode = "d", .name = "跌"});
}
std::vector<LimitBreakItem> breakRows(int count)
{
    return std::vector<LimitBreakItem>(count, LimitBreakItem{.thscode = "b", .name = "炸"});
}

LadderStock ladderStock(std::string code, std::int64_t boards, std::optional<bool> sealedNextDay)
{
    return LadderStock{.thscode = std::move(code), .name = "梯", .board_num = boards, .seal_nextday = sealedNextDay};
}

// A one-day ladder whose two-board tier has `sealed` promoted stocks out of `known` with a result.
LadderData ladderWithRate(int sealed, int known)
{
    LadderDay day{.date = "2024-01-04", .boards = {}};
    // The first `sealed` stocks get true and the rest false; none is left without a result. With 3
    // and 10, l0 to l2 are promoted and l3 to l9 are not, a rate of 0.3. `sealed` must not exceed
    // `known`, or the rate would stop at 1.
    for (int i = 0; i < known; ++i)
        day.boards.two_board.push_back(ladderStock("l" + std::to_string(i), 2, i < sealed));
    return LadderData{.item = {day}};
}

// With no data each list line keeps its label and ends after the colon, and the ladder line closes
// the text without a newline. Ratios read 0% even though there is nothing to divide by.
const std::string emptyDayText = "【涨停情绪市场脉冲 · 2024-01-05】\n"
                                 "情绪分 18/100(冰点);涨停 0 家 / 跌停 0 家 / 炸板 0 家;封板率 0%\n"
                                 "首板 0,连板 0,最高 0 板;板位分布:\n"
                                 "10 点前封板占比 0%;封单强度 0%;总封单 0\n"
                                 "涨停时间分布:竞价一字 0、开盘半小时 0、早盘 0、午后 0、尾盘 0\n"
                                 "题材聚类(按涨停家数):\n"
                                 "高度龙头:\n"
                                 "近 10 日连板天梯:";

TEST(LimitUpPulseAnalyzer, EmptyDayIsColdWithEveryBucketAndEmptyLists)
{
    const auto report = LimitUpPulseAnalyzer::run("2024-01-05", {}, {}, {}, std::nullopt);
    // Fields not named here keep their defaults, so the comparison also requires every count,
    // ratio and list left out to be zero or empty. The five time buckets are named because they
    // are present even when nothing falls into them.
    const Report expected{.date = "2024-01-05",
                          .timeBuckets = {{"竞价一字", 0}, {"开盘半小时", 0}, {"早盘", 0}, {"午后", 0}, {"尾盘", 0}},
                          .score = 18,
                          .regime = "冰点"};
    EXPECT_EQ(report, expected);
    EXPECT_EQ(report.promptText(), emptyDayText);
}

TEST(LimitUpPulseAnalyzer, WorkedDayGivesTheFullReportAndText)
{
    // Each row brings its own edge case: 乙 has no board count, names one theme twice and has more
    // seal money than its maximum; 丙 has no seal money; 丁 has a maximum of 0 and no reason; 戊 has
    // no maximum and a board count of 0; 己 has a time without the leading zero and a board count
    // of -1.
    const std::vector<LimitUpItem> pool = {
        {.thscode = "600001.SH",
         .name = "甲",
         .limit_up_time = "09:25:00",
         .limit_up_reason = "AI+机器人",
         .continue_day_text = "3连板",
         .continue_day_cnt = 3,
         .seal_money = 2e8,
         .max_seal_money = 2.5e8},
        {.thscode = "600002.SH",
         .name = "乙",
         .is_st = true,
         .limit_up_time = "09:45:10",
         .limit_up_reason = "AI+AI",
         .seal_money = 5e7,
         .max_seal_money = 4e7},
        {.thscode = "000003.SZ",
         .name = "丙",
         .is_st = false,
         .limit_up_time = "10:30:00",
         .limit_up_reason = "机器人 + 芯片",
         .continue_day_cnt = 2,
         .max_seal_money = 1e8},
        {.thscode = "000004.SZ",
         .name = "丁",
         .limit_up_time = "13:05:00",
         .continue_day_cnt = 1,
         .seal_money = 1234567,
         .max_seal_money = 0},
        {.thscode = "300005.SZ",
         .name = "戊",
         .limit_up_time = "14:56:00",
         .limit_up_reason = "芯片",
         .continue_day_cnt = 0,
         .seal_money = 3e6},
        {.thscode = "300006.SZ",
         .name = "己",
         .limit_up_time = "9:25",
         .limit_up_reason = "AI",
         .continue_day_cnt = -1,
         .seal_money = 8e7,
         .max_seal_money = 1e8},
    };
    // The ladder is handed over newest day first and with dates in two spellings. The report is
    // expected oldest first, with both dates in the dashed form.
    LadderDay later{.date = "2024-01-04", .boards = {}};
    later.boards.two_board = {ladderStock("z", 2, true), ladderStock("w", 2, std::nullopt)};
    later.boards.seven_over = {ladderStock("v", 9, true)};
    LadderDay earlier{.date = "20240103", .boards = {}};
    earlier.boards.two_board = {ladderStock("x", 2, true)};
    earlier.boards.three_board = {ladderStock("y", 3, false)};
    const LadderData ladder{.item = {later, earlier}};

    const auto report = LimitUpPulseAnalyzer::run("2024-01-05", pool, downRows(2), breakRows(2), ladder);

    // std::tie holds references into `pool`, so the names stand for the rows themselves and are
    // valid only while `pool` lives and isn't resized.
    const auto& [a, b, c, d, e, f] = std::tie(pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]);
    // Seal rate is 6 / (6 + 2) = 0.75. Two of six rows sealed before 10:00, as 己's "9:25" isn't
    // read as a time. Strength averages the three rows with both amounts and a positive maximum:
    // 2e8 / 2.5e8 = 0.8, 5e7 / 4e7 capped at 1, and 8e7 / 1e8 = 0.8. Absent, 0 and -1 board counts
    // go under one board, which makes four. The later ladder day has three stocks but only two
    // known results, both sealed, so its rate is 1.0.
    const Report expected{.date = "2024-01-05",
                          .limitUpCount = 6,
                          .limitDownCount = 2,
                          .breakCount = 2,
                          .firstBoardCount = 4,
                          .consecutiveCount = 2,
                          .highestBoard = 3,
                          .boardDistribution = {{1, 4}, {2, 1}, {3, 1}},
                          .sealRate = 0.75,
                          .earlySealRatio = 2.0 / 6,
                          .sealStrength = (0.8 + 1 + 0.8) / 3,
                          .totalSealMoney = 2e8 + 5e7 + 1234567 + 3e6 + 8e7,
                          .timeBuckets = {{"竞价一字", 1}, {"开盘半小时", 1}, {"早盘", 1}, {"午后", 1}, {"尾盘", 1}},
                          .themes = {{"AI", {a, b, f}}, {"机器人", {a, c}}, {"芯片", {c, e}}},
                          .topSeals = {a, f, b, e, d, c},
                          .leaders = {a, c, f, b, e, d},
                          .ladder = {{"2024-01-03", 2, 3, 0.5}, {"2024-01-04", 3, 9, 1.0}},
                          .score = 75,
                          .regime = "活跃",
                          .stItems = {b}};
    // Checked on its own before the whole report, so that a rounding difference shows up as two
    // numbers. The expected sum adds the terms in pool order, since another order could round
    // differently.
    EXPECT_EQ(report.sealStrength, expected.sealStrength);
    EXPECT_EQ(report, expected);
    EXPECT_EQ(report.promptText(),
              "【涨停情绪市场脉冲 · 2024-01-05】\n"
              "情绪分 75/100(活跃);涨停 6 家 / 跌停 2 家 / 炸板 2 家;封板率 75%\n"
              "首板 4,连板 2,最高 3 板;板位分布:1板 4、2板 1、3板 1\n"
              "10 点前封板占比 33.33%;封单强度 86.67%;总封单 3.34亿\n"
              "涨停时间分布:竞价一字 1、开盘半小时 1、早盘 1、午后 1、尾盘 1\n"
              "题材聚类(按涨停家数):AI(3只,最高3板);机器人(2只,最高3板);芯片(2只,最高2板)\n"
              "高度龙头:甲 3连板[AI+机器人];丙 2板[机器人 + 芯片];己 1板[AI];乙 1板[AI+AI];戊 1板[芯片];丁 1板\n"
              "近 10 日连板天梯:01-03 高度3板/连板2只/晋级率50%;01-04 高度9板/连板3只/晋级率100%");
}

TEST(LimitUpPulseAnalyzer, ScoreAndRegimeAtTheBandEdges)
{
    struct Row {
        int firstBoards;
        int consecutive;
        std::int64_t height;
        int down;
        int broken;
        std::optional<std::pair<int, int>> promotion; // sealed, known
        std::int64_t score;
        const char* regime;
    };
    // The score column steps over each boundary between regimes: 19 and 20, 39 and 40, 59 and 60,
    // 79 and 80, with 100 as the full score. A change to any weight in the score will move these
    // rows, so they have to be worked out again together.
    const Row rows[] = {
        {1, 0, 0, 1, 3, std::pair{0, 1}, 19, "冰点"},
        {1, 0, 0, 5, 1, std::pair{0, 1}, 20, "低迷"},
        {1, 0, 0, 0, 2, std::nullopt, 39, "低迷"},
        {2, 0, 0, 3, 0, std::pair{0, 1}, 40, "修复"},
        {1, 0, 0, 0, 0, std::nullopt, 59, "修复"},
        {0, 1, 4, 1, 1, std::nullopt, 60, "活跃"},
        {0, 1, 2, 1, 0, std::pair{1, 1}, 79, "活跃"},
        {0, 1, 8, 0, 2, std::pair{1, 1}, 80, "亢奋"},
        // 50 rows, 40 of them first boards, the highest 5; latest promotion 0.3
        {40, 10, 5, 10, 20, std::pair{3, 10}, 62, "活跃"},
        {60, 40, 9, 0, 0, std::pair{1, 1}, 100, "亢奋"},
    };
    for (const auto& row : rows) {
        auto pool = poolRows(row.firstBoards, std::nullopt);
        // Only the first consecutive row gets the tested height; the others have 2 boards, so
        // `height` is the pool's highest whenever it is at least 2. Indexes go on from the first
        // boards to keep the codes distinct. For the 40 and 10 row this gives forty first boards,
        // one stock at 5 boards and nine at 2.
        for (int i = 0; i < row.consecutive; ++i)
            pool.push_back(poolRow(row.firstBoards + i, i == 0 ? row.height : 2));
        // The ladder is wrapped in std::optional so that both arms of the conditional convert to
        // one type.
        const auto ladder =
            row.promotion ? std::optional(ladderWithRate(row.promotion->first, row.promotion->second)) : std::nullopt;
        const auto report = LimitUpPulseAnalyzer::run("d", pool, downRows(row.down), breakRows(row.broken), ladder);
        EXPECT_EQ(report.score, row.score) << "expected score " << row.score;
        EXPECT_EQ(report.regime, row.regime) << "expected score " << row.score;
    }
}

TEST(LimitUpPulseAnalyzer, LimitUpTimesLandInTheirBuckets)
{
    struct Row {
        std::optional<std::string> time;
        int bucket; // -1: no bucket
    };
    // The edges pin each range: before 09:30 is bucket 0, 09:30 to 09:59 is 1, 10:00 to 11:30 is
    // 2, 11:31 to 13:59 is 3, and 14:00 onwards is 4. Texts with one hour digit, a sign, a leading
    // blank, full-width digits, or an hour or minute out of range belong to no bucket, rather than
    // to the nearest one.
    const Row rows[] = {
        {"09:29:59", 0}, {"09:30:00", 1},  {"09:59:59", 1},    {"10:00:00", 2},  {"11:30:00", 2}, {"11:31:00", 3},
        {"13:59:00", 3}, {"14:00:00", 4},  {"15:00", 4},       {"09：30", 1}, // a full-width colon is one character
        {"9:25", -1},    {"ab:cd:00", -1}, {std::nullopt, -1}, {" 9:30:00", -1}, {"09:3x", -1},   {"-9:30", -1},
        {"+9:30", -1},   {"25:00", -1},    {"09:60", -1},      {"０９:30", -1},  {"", -1},
    };
    for (const auto& row : rows) {
        auto item = poolRow(1);
        item.limit_up_time = row.time;
        // The second row has no time, but still counts in the pool. One early seal therefore gives
        // 1 / 2 = 0.5, and an unreadable time gives 0.
        const auto report = LimitUpPulseAnalyzer::run("d", {item, poolRow(2)}, {}, {}, std::nullopt);
        const auto label = row.time.value_or("absent");
        // Stops the test here if a bucket is missing, because the loop below indexes all five.
        ASSERT_EQ(report.timeBuckets.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(report.timeBuckets[i].count, i == row.bucket ? 1 : 0) << label << " bucket " << i;
        EXPECT_EQ(report.earlySealRatio, row.bucket == 0 || row.bucket == 1 ? 0.5 : 0.0) << label;
    }
}

TEST(LimitUpPulseAnalyzer, ThemeClustersCountDistinctStocksAndBreakTiesByName)
{
    auto rowWith = [](int index, std::optional<std::int64_t> boards, std::string reason) {
        auto row = poolRow(index, boards);
        row.limit_up_reason = std::move(reason);
        return row;
    };
    // The blank after the plus sign must be trimmed, or "AI" and " AI" would be two themes.
    const auto doubled = rowWith(1, 2, "AI+ AI");
    const auto single = rowWith(2, std::nullopt, "AI+机器人+芯片");
    // The reason differs from the first listing's, so the expected cluster, which holds `doubled`,
    // also shows that the earlier listing is the one kept.
    const auto repeatedListing = rowWith(1, 2, "AI"); // the same stock again further down the pool
    const auto third = rowWith(5, std::nullopt, "AI");
    const auto alone = rowWith(3, 4, "电力");
    const auto other = rowWith(4, std::nullopt, "机器人+芯片");
    const auto report =
        LimitUpPulseAnalyzer::run("d", {doubled, single, repeatedListing, third, alone, other}, {}, {}, std::nullopt);

    // AI counts the doubled theme and the second listing of a stock once; 芯片 and 机器人 tie in size
    // and height, so the greater name comes first; 电力 has one stock only.
    const std::vector<Report::ThemeCluster> expected = {
        {"AI", {doubled, single, third}},
        {"芯片", {single, other}},
        {"机器人", {single, other}},
    };
    EXPECT_EQ(report.themes, expected);
    // The height comes from the one stock with a board count, 2. Members without a count are taken
    // as 1, and so is a cluster with no members.
    EXPECT_EQ(report.themes[0].maxBoards(), 2);
    EXPECT_EQ(report.themes[2].maxBoards(), 1);
    EXPECT_EQ(Report::ThemeCluster{}.maxBoards(), 1);
}

TEST(LimitUpPulseAnalyzer, RankedListsKeepPoolOrderOnTies)
{
    // All ten rows tie on boards and seal money, so any reordering would come from the sort
    // itself. The seal list stops at eight while the leaders still hold all ten.
    auto pool = poolRows(10, std::nullopt);
    const auto report = LimitUpPulseAnalyzer::run("d", pool, {}, {}, std::nullopt);
    EXPECT_EQ(report.topSeals, std::vector<LimitUpItem>(pool.begin(), pool.begin() + 8));
    EXPECT_EQ(report.leaders, pool);

    pool[3].seal_money = 10;
    pool[7].continue_day_cnt = 2;
    pool[9].seal_money = 10;
    const auto ranked = LimitUpPulseAnalyzer::run("d", pool, {}, {}, std::nullopt);
    // Rows 3 and 9 tie at 10 and keep their pool order, then the rows without money follow until
    // eight are taken, which leaves out 7 and 8. The extra parentheses keep the macro from
    // splitting its argument at the commas in the braces.
    EXPECT_EQ(ranked.topSeals, (std::vector{pool[3], pool[9], pool[0], pool[1], pool[2], pool[4], pool[5], pool[6]}));
    // Boards rank before seal money: row 7 leads with 2 boards and no money, then come 3 and 9.
    EXPECT_EQ(ranked.leaders,
              (std::vector{pool[7], pool[3], pool[9], pool[0], pool[1], pool[2], pool[4], pool[5], pool[6], pool[8]}));
}

TEST(LimitUpPulseAnalyzer, LadderTextShowsTheLatestTenDaysAndMissingRates)
{
    LadderData ladder;
    // Days are pushed newest first, as in the worked day, and padded to two digits so that the
    // dates have one form.
    for (int day = 12; day >= 1; --day) {
        LadderDay entry{.date = "2024-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day), .boards = {}};
        entry.boards.two_board = {ladderStock("a", 2, std::nullopt)};
        ladder.item.push_back(entry);
    }
    const auto report = LimitUpPulseAnalyzer::run("d", {}, {}, {}, ladder);
    // The report keeps all twelve days; the cut to ten is made only in the text, which therefore
    // starts at 01-03. A day whose stocks have no next-day result has no rate and is written with
    // a dash, not as 0%.
    ASSERT_EQ(report.ladder.size(), 12u);
    EXPECT_EQ(report.ladder.front().date, "2024-01-01");
    EXPECT_FALSE(report.ladder.front().promotionRate);
    EXPECT_EQ(report.score, 18); // no rate anywhere: the promotion term is its neutral half
    const auto text = report.promptText();
    // The ladder is the text's last line, so everything after the last newline is compared.
    EXPECT_EQ(
        text.substr(text.rfind('\n') + 1),
        "近 10 日连板天梯:01-03 高度2板/连板1只/晋级率—;01-04 高度2板/连板1只/晋级率—;01-05 高度2板/连板1只/晋级率—;"
        "01-06 高度2板/连板1只/晋级率—;01-07 高度2板/连板1只/晋级率—;01-08 高度2板/连板1只/晋级率—;"
        "01-09 高度2板/连板1只/晋级率—;01-10 高度2板/连板1只/晋级率—;01-11 高度2板/连板1只/晋级率—;"
        "01-12 高度2板/连板1只/晋级率—");
}

TEST(LimitUpPulseAnalyzer, LadderSeriesKeepsUnparsableDaysAndEmptyBoards)
{
    const LadderData ladder{
        .item = {LadderDay{.date = "latest", .boards = {}}, LadderDay{.date = "20240105", .boards = {}}}};
    // A date that can't be read is kept as written and placed after the dated day, though it came
    // first in the input. Days without stocks stay in the series with height 0, count 0 and no
    // rate.
    const std::vector<Report::LadderPoint> expected = {{"2024-01-05", 0, 0, std::nullopt},
                                                       {"latest", 0, 0, std::nullopt}};
    EXPECT_EQ(LimitUpPulseAnalyzer::ladderSeries(ladder), expected);
    EXPECT_TRUE(LimitUpPulseAnalyzer::ladderSeries(std::nullopt).empty());
}

} // namespace limit_up_pulse_analyzer_test
} // namespace vantrel
