/*
 * These tests run HeatRadarAnalyzer on hand-made hot, surge and anomaly lists and compare the
 * report and its prompt text with expected values. Rows of the two lists are merged by stock code
 * into points, which then feed the resonance and climber lists; anomalies add tags and keywords to
 * points and are also counted on their own. One worked case checks the whole report, and the tests
 * after it take the rules one by one: empty lists, heat parsing, merged rank changes, ordering and
 * the cuts made in the text.
 */
#include "analyzers/HeatRadarAnalyzer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono;
using RadarPoint = HeatRadarReport::RadarPoint;

// 00:30 on 2024-01-05 in Shanghai, still 2024-01-04 in UTC.
const system_clock::time_point fetchedAt = sys_days{2024y / 1 / 4} + 16h + 30min;

// Without a change the field stays absent, which is not the same as 0: a stock found in a single
// surge row keeps the absence in its point.
HotStockItem listRow(std::string code, std::string name, std::int64_t rank,
                     std::optional<std::int64_t> change = std::nullopt)
{
    return HotStockItem{.thscode = std::move(code), .name = std::move(name), .rank = rank, .rank_change = change};
}

// Builds the expected point for a plain row; heat, tag, keywords and resonance stay at their
// defaults.
RadarPoint point(std::string code, std::string name, std::optional<std::int64_t> hotRank,
                 std::optional<std::int64_t> surgeRank, std::optional<std::int64_t> change)
{
    return RadarPoint{.thscode = std::move(code),
                      .name = std::move(name),
                      .hotRank = hotRank,
                      .surgeRank = surgeRank,
                      .rankChange = change,
                      .trend = "unknown"};
}

TEST(HeatRadarAnalyzer, WorkedListsGiveTheFullReportAndText)
{
    const std::vector<HotStockItem> hot = {
        {.thscode = "600001.SH", .name = "甲", .rank = 1, .heat = "12.5", .rank_change = 3, .rank_trend = "up"},
        {.thscode = "600002.SH", .name = "乙", .rank = 2, .rank_change = -4},
        {.thscode = "600003.SH", .name = "丙", .rank = 3, .heat = " 7", .rank_change = 0, .rank_trend = "flat"},
    };
    const std::vector<HotStockItem> surge = {
        {.thscode = "600002.SH", .name = "乙", .rank = 1, .heat = "99", .rank_change = 9, .rank_trend = "up"},
        {.thscode = "300004.SZ", .name = "丁", .rank = 2, .heat = "3e2"},
        {.thscode = "300005.SZ", .name = "戊", .rank = 3, .heat = "abc", .rank_change = 5},
        {.thscode = "300004.SZ", .name = "丁", .rank = 4}, // twice on the surge list: still no resonance
    };
    // 庚 is on neither list, so it gets no point, yet its tag and keywords are still counted. 甲 has
    // two anomalies, and its point shows the tag of the first.
    const std::vector<AnomalyItem> anomalies = {
        {.stock_name = "甲",
         .analysis_content = "理由一",
         .keyword_list = {"AI", "机器人"},
         .thscode = "600001.SH",
         .tag_name = "涨停"},
        {.stock_name = "甲", .keyword_list = {"AI"}, .thscode = "600001.SH", .tag_name = "放量"},
        {.stock_name = "庚", .keyword_list = {"机器人", "芯片"}, .thscode = "688888.SH", .tag_name = "涨停"},
        {.stock_name = "戊", .thscode = "300005.SZ"},
    };

    const auto report = HeatRadarAnalyzer::run(HotListPeriod::day, hot, surge, anomalies, fetchedAt);

    const RadarPoint jia{.thscode = "600001.SH",
                         .name = "甲",
                         .hotRank = 1,
                         .heat = 12.5,
                         .rankChange = 3,
                         .trend = "up",
                         .anomalyTag = "涨停",
                         .keywords = {"AI", "机器人"}};
    // Where both lists name a stock, heat and trend come from the hot row, even if it has none:
    // the surge row's "99" and "up" are not used. The change is the larger of the two, 9 over -4.
    const RadarPoint yi{.thscode = "600002.SH",
                        .name = "乙",
                        .hotRank = 2,
                        .surgeRank = 1,
                        .rankChange = 9,
                        .trend = "unknown",
                        .resonance = true};
    const RadarPoint bing{
        .thscode = "600003.SH", .name = "丙", .hotRank = 3, .heat = 0, .rankChange = 0, .trend = "flat"}; // " 7"
    // An anomaly without a tag gives an empty tag, whereas a stock without an anomaly has none.
    const RadarPoint wu{
        .thscode = "300005.SZ", .name = "戊", .surgeRank = 3, .rankChange = 5, .trend = "unknown", .anomalyTag = ""};
    // The second surge row replaces the rank, 2 by 4, but the heat of 300 from the first one
    // stays. Merging also turns the absent change into 0.
    const RadarPoint ding{
        .thscode = "300004.SZ", .name = "丁", .surgeRank = 4, .heat = 300, .rankChange = 0, .trend = "unknown"};
    // Climbers stand by falling change: 9, 5, 3. A keyword is counted once per anomaly and its
    // names are not made unique, hence 甲 twice under AI. Of keywords with equal counts, the one
    // that sorts later as text comes first.
    const HeatRadarReport expected{
        .period = HotListPeriod::day,
        .points = {jia, yi, bing, wu, ding},
        .resonance = {yi},
        .climbers = {yi, wu, jia},
        .keywords = {{"机器人", 2, {"甲", "庚"}}, {"AI", 2, {"甲", "甲"}}, {"芯片", 1, {"庚"}}},
        .tags = {{"涨停", 2}, {"放量", 1}, {"", 1}},
        .anomalies = anomalies,
        .fetchedAt = fetchedAt};
    EXPECT_EQ(report, expected);
    // The numbers before the names are ranks, not positions, so the surge list jumps from 1 to 3.
    // A change of 0 is written without an arrow, and the surge list shows neither changes nor
    // tags.
    EXPECT_EQ(report.promptText(),
              "【市场热度与飙升雷达 · 日榜 · 2024-01-05】\n"
              "热股榜 Top15:1.甲↑3[涨停] 2.乙↑9 3.丙\n"
              "飙升榜 Top15:1.乙 3.戊 4.丁\n"
              "热度共振(同时在榜):乙\n"
              "异动标签统计:涨停 2、放量 1、 1\n"
              "异动关键词热度:机器人(2) AI(2) 芯片(1)");
}

TEST(HeatRadarAnalyzer, EmptyListsKeepEveryLabel)
{
    const auto report = HeatRadarAnalyzer::run(HotListPeriod::hour, {}, {}, {}, fetchedAt);
    EXPECT_EQ(report, (HeatRadarReport{.period = HotListPeriod::hour, .fetchedAt = fetchedAt}));
    // The resonance line says 无 when empty; the others end at their colon.
    EXPECT_EQ(report.promptText(),
              "【市场热度与飙升雷达 · 小时榜 · 2024-01-05】\n热股榜 Top15:\n飙升榜 "
              "Top15:\n热度共振(同时在榜):无\n异动标签统计:\n异动关键词热度:");
}

TEST(HeatRadarAnalyzer, HeatTextIsReadStrictly)
{
    // The whole text has to be a finite decimal number. Blanks on either side, a second sign,
    // hexadecimal or an overflow such as 1e999 give 0, and so does a negative number; no case
    // leaves the heat unset.
    const struct {
        std::optional<std::string> heat;
        double value;
    } rows[] = {
        {"12.5", 12.5},    {"0.25", 0.25}, {"-3", 0},   {"1e3", 1000}, {"+2", 2},      {".5", 0.5},
        {std::nullopt, 0}, {"", 0},        {" 7", 0},   {"7 ", 0},     {"\n7", 0},     {"abc", 0},
        {"1,5", 0},        {"nan", 0},     {"inf", 0},  {"1e999", 0},  {"+-2", 0},     {"+", 0},
        {"0x10", 0},       {" 123.4", 0},  {"5e2 ", 0}, {"\t7", 0},    {"7\u3000", 0},
    };
    for (const auto& row : rows) {
        auto item = listRow("600001.SH", "甲", 1);
        item.heat = row.heat;
        const auto report = HeatRadarAnalyzer::run(HotListPeriod::day, {item}, {}, {}, fetchedAt);
        EXPECT_EQ(report.points.at(0).heat, row.value) << row.heat.value_or("absent");
    }
}

TEST(HeatRadarAnalyzer, MergedRankChangeIsTheLargerOfTheTwoLists)
{
    // In a merge an absent change counts as 0, so -3 with nothing gives 0, while -3 with -7 gives
    // -3.
    const struct {
        std::optional<std::int64_t> hot;
        std::optional<std::int64_t> surge;
        std::optional<std::int64_t> merged;
    } rows[] = {
        {std::nullopt, std::nullopt, 0}, {5, 9, 9}, {9, 5, 9}, {-3, std::nullopt, 0}, {-3, -7, -3},
    };
    for (const auto& row : rows) {
        const auto report = HeatRadarAnalyzer::run(HotListPeriod::day, {listRow("a", "甲", 1, row.hot)},
                                                   {listRow("a", "甲", 2, row.surge)}, {}, fetchedAt);
        ASSERT_EQ(report.points.size(), 1u);
        EXPECT_EQ(report.points[0].rankChange, row.merged) << row.hot.value_or(-99) << "/" << row.surge.value_or(-99);
        EXPECT_TRUE(report.points[0].resonance);
        // A climber needs a change above zero; standing still is not enough.
        EXPECT_EQ(report.climbers.size(), row.merged > 0 ? 1u : 0u);
    }
    // A single surge row is not merged with anything, so its absent change stays absent instead of
    // becoming 0.
    const auto surgeOnly = HeatRadarAnalyzer::run(HotListPeriod::day, {}, {listRow("b", "乙", 1)}, {}, fetchedAt);
    EXPECT_EQ(surgeOnly.points, (std::vector{point("b", "乙", std::nullopt, 1, std::nullopt)}));
}

TEST(HeatRadarAnalyzer, OrdersPointsResonanceAndClimbers)
{
    // A hot rank of 1000 sorts after the surge-only stocks, which count as hot rank 999; a code
    // listed twice on the hot list keeps its last row.
    const std::vector<HotStockItem> hot = {
        listRow("far", "远", 1000),
        listRow("dup", "旧", 1),
        listRow("top", "首", 2),
        listRow("dup", "新", 5),
    };
    const std::vector<HotStockItem> surge = {listRow("s2", "飙二", 2), listRow("s1", "飙一", 1),
                                             listRow("far", "远", 3)};
    const auto report = HeatRadarAnalyzer::run(HotListPeriod::day, hot, surge, {}, fetchedAt);
    std::vector<std::string> order;
    for (const auto& p : report.points)
        order.push_back(p.thscode);
    // Sorted by hot rank and then by surge rank: 2, 5, 999 with 1, 999 with 2, 1000.
    EXPECT_EQ(order, (std::vector<std::string>{"top", "dup", "s1", "s2", "far"}));
    EXPECT_EQ(report.points[1].name, "新");

    // Only the stock on both lists resonates.
    ASSERT_EQ(report.resonance.size(), 1u);
    EXPECT_EQ(report.resonance[0].thscode, "far");

    std::vector<HotStockItem> climbers;
    // c4 and c7 share a change of 50 to test a tie, which keeps their order on the hot list. The
    // others have their index plus one, so c1 and c0, with 2 and 1, fall outside the ten climbers
    // kept.
    for (int i = 0; i < 12; ++i)
        climbers.push_back(listRow("c" + std::to_string(i), "升", i + 1, i == 4 || i == 7 ? 50 : i + 1));
    const auto climbed = HeatRadarAnalyzer::run(HotListPeriod::day, climbers, {}, {}, fetchedAt);
    std::vector<std::string> climberCodes;
    for (const auto& p : climbed.climbers)
        climberCodes.push_back(p.thscode);
    EXPECT_EQ(climberCodes, (std::vector<std::string>{"c4", "c7", "c11", "c10", "c9", "c8", "c6", "c5", "c3", "c2"}));
}

TEST(HeatRadarAnalyzer, TextWritesChangesAndCutsItsLists)
{
    std::vector<HotStockItem> hot;
    std::vector<AnomalyItem> anomalies;
    for (int i = 1; i <= 20; ++i)
        hot.push_back(listRow("h" + std::to_string(i), "热" + std::to_string(i), i, i == 1 ? -4 : 0));
    // Anomalies belong to a stock by code, not by name: these say 热1 but have the code "x", so 热1
    // gets no tag in the text. Counting from 100 gives the keywords equal length, which makes
    // their text order the same as their number order.
    for (int i = 0; i < 30; ++i)
        anomalies.push_back({.stock_name = "热1", .keyword_list = {"k" + std::to_string(100 + i)}, .thscode = "x"});
    const auto text = HeatRadarAnalyzer::run(HotListPeriod::day, hot, {}, anomalies, fetchedAt).promptText();
    EXPECT_NE(
        text.find(
            "\n热股榜 Top15:1.热1↓4 2.热2 3.热3 4.热4 5.热5 6.热6 7.热7 8.热8 9.热9 10.热10 11.热11 12.热12 13.热13 "
            "14.热14 15.热15\n"),
        std::string::npos);
    // All thirty anomalies lack a tag and are counted together under the empty one, so nothing but
    // a space stands before the number.
    EXPECT_NE(text.find("\n异动标签统计: 30\n"), std::string::npos);
    // The keyword line is the last one and stops after twelve entries. With every count at 1, the
    // order falls to the text, from k129 down to k118.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1),
              "异动关键词热度:k129(1) k128(1) k127(1) k126(1) k125(1) k124(1) k123(1) k122(1) k121(1) k120(1) k119(1) "
              "k118(1)");
}

} // namespace
} // namespace vantrel
