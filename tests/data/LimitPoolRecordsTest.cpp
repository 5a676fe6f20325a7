/*
 * Decodes the limit-up, limit-down, limit-break and ladder records from JSON text and compares
 * them with expected values or exact error texts. Failures are taken as strings through
 * decodeFailure, so both the wording and the path to the bad value are fixed. Two derived views
 * are covered as well: the themes cut from a limit-up reason, and the ladder's tiers with the flat
 * stock list that follows their order.
 */
#include "data/LimitPoolRecords.h"

#include "DecodingHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

using testing::decodeFailure;

TEST(LimitPoolRecords, PoolRowsDecode)
{
    // A whole number such as 11 is accepted for a floating-point field; the opposite direction,
    // 2.0 for an integer field, is refused in the failure table below.
    const auto up = json::decodeDocument<LimitUpItem>(
        R"({"thscode":"600001.SH","ticker":"600001","name":"甲","is_st":false,"is_new":true,"last_price":11,
            "price_change_ratio_pct":10.01,"limit_up_time":"09:31","limit_up_reason":"机器人+AI","continue_day_text":"3天2板",
            "continue_day_cnt":2,"seal_money":1.5e8,"max_seal_money":2e8})");
    EXPECT_EQ(up,
              (LimitUpItem{.thscode = "600001.SH",
                           .ticker = "600001",
                           .name = "甲",
                           .is_st = false,
                           .is_new = true,
                           .last_price = 11,
                           .price_change_ratio_pct = 10.01,
                           .limit_up_time = "09:31",
                           .limit_up_reason = "机器人+AI",
                           .continue_day_text = "3天2板",
                           .continue_day_cnt = 2,
                           .seal_money = 1.5e8,
                           .max_seal_money = 2e8}));
    EXPECT_EQ(json::decodeDocument<LimitDownItem>(R"({"thscode":"a","name":"乙","last_limit_time":"14:50"})"),
              (LimitDownItem{.thscode = "a", .name = "乙", .last_limit_time = "14:50"}));
    // An explicit null in an optional field reads the same as a missing one, so turnover stays
    // unset and the records compare equal.
    EXPECT_EQ(json::decodeDocument<LimitBreakItem>(R"({"thscode":"b","name":"丙","open_times":3,"turnover":null})"),
              (LimitBreakItem{.thscode = "b", .name = "丙", .open_times = 3}));
    // The time is kept as delivered: "930" is neither rejected nor rewritten as "09:30".
    EXPECT_EQ(json::decodeDocument<LimitUpItem>(R"({"thscode":"c","name":"丁","limit_up_time":"930"})").limit_up_time,
              "930");
}

TEST(LimitPoolRecords, StrictDecodingFailures)
{
    // Error texts come in two shapes. A missing field names the path of the object that lacks it
    // in parentheses, which are empty at the top level, while a bad value gives its own path after
    // "@". List positions count from 0, so the second row of a list is 1.
    const struct {
        std::function<std::string()> decode;
        const char* text;
    } rows[] = {
        {[] { return decodeFailure<std::vector<LimitUpItem>>(R"([{"thscode":"a","name":"x"},{"thscode":"b"}])"); },
         "缺少字段 name(1)"},
        {[] { return decodeFailure<LimitUpItem>(R"({"thscode":"a","name":"x","is_st":1})"); },
         "类型不符,应为布尔值,实为整数 @ is_st"},
        {[] { return decodeFailure<LimitUpItem>(R"({"thscode":"a","name":"x","continue_day_cnt":2.0})"); },
         "数值 2.0 不是整数 @ continue_day_cnt"},
        {[] { return decodeFailure<LimitDownItem>(R"({"name":"x"})"); }, "缺少字段 thscode()"},
        {[] { return decodeFailure<LimitBreakItem>(R"({"thscode":"a","name":"x","open_times":"3"})"); },
         "类型不符,应为整数,实为文本 @ open_times"},
        {[] { return decodeFailure<LadderData>(R"({"item":[{"date":"20240105"}]})"); }, "缺少字段 boards(item.0)"},
        {[] { return decodeFailure<LadderData>(R"({"item":[{"boards":{}}]})"); }, "缺少字段 date(item.0)"},
        {[] { return decodeFailure<LadderData>(R"({"item":[{"date":"d","boards":null}]})"); },
         "值为 null,应为对象 @ item.0.boards"},
        {[] {
             // The path runs through both nesting levels: day 0, the boards object, the
             // three_board list, then stock 0, whose board_num is required.
             return decodeFailure<LadderData>(
                 R"({"item":[{"date":"d","boards":{"three_board":[{"thscode":"a","name":"x"}]}}]})");
         },
         "缺少字段 board_num(item.0.boards.three_board.0)"},
        {[] { return decodeFailure<LadderData>(R"({"window":{"date_list":[1]}})"); },
         "类型不符,应为文本,实为整数 @ window.date_list.0"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.decode(), row.text);
}

TEST(LimitPoolRecords, ThemesSplitTheReasonAtPlusSigns)
{
    using Themes = std::vector<std::string>;
    // The reason is cut at the ASCII plus sign, blanks are trimmed from both ends of each piece,
    // and empty pieces are dropped. "机器人+ 人工智能++算力 " thus gives three themes, the gap between the
    // two plus signs giving none. The full-width plus does not split, and repeated themes are
    // kept. Tab, no-break, ideographic and em spaces are trimmed, but a newline or a zero-width
    // space stays part of the theme.
    const struct {
        std::optional<std::string> reason;
        Themes themes;
    } rows[] = {
        {"机器人+ 人工智能++算力 ", {"机器人", "人工智能", "算力"}},
        {"+", {}},
        {"   ", {}},
        {std::nullopt, {}},
        {"", {}},
        {"低空经济", {"低空经济"}},
        {"机器人＋算力", {"机器人＋算力"}},
        {"机器人+\n算力", {"机器人", "\n算力"}},
        {"算力+算力", {"算力", "算力"}},
        {"\t\u00a0\u3000AI\u3000+\u2003芯片\t", {"AI", "芯片"}},
        {"AI +\u200b", {"AI", "\u200b"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ((LimitUpItem{.thscode = "a", .name = "x", .limit_up_reason = row.reason}.themes()), row.themes)
            << row.reason.value_or("<absent>");
}

TEST(LimitPoolRecords, LadderTiersAndAllKeepTierAndDeliveryOrder)
{
    // The tiers are delivered out of order, with four_board null and the five and six tiers
    // missing, so the checks below can tell a fixed tier order from delivery order.
    const auto ladder = json::decodeDocument<LadderData>(
        R"({"timestamp":5,"window":{"length":10,"date_list":["20240104","20240105"]},"item":[
            {"date":"20240105","boards":{
              "seven_over":[{"thscode":"s9","name":"九","board_num":9,"seal_nextday":true}],
              "two_board":[{"thscode":"b","name":"二乙","board_num":2,"seal_nextday":false},
                           {"thscode":"a","name":"二甲","board_num":2}],
              "four_board":null,
              "three_board":[{"thscode":"c","name":"三","board_num":3,"sign_level":1}]}},
            {"date":"20240104","boards":{}}]})");
    EXPECT_EQ(ladder.timestamp, 5);
    ASSERT_TRUE(ladder.window);
    EXPECT_EQ(ladder.window->length, 10);
    // Days are kept as "yyyy-MM-dd" whatever form they came in.
    EXPECT_EQ(ladder.window->date_list, (std::vector<std::string>{"2024-01-04", "2024-01-05"}));
    ASSERT_EQ(ladder.item.size(), 2u);
    // The day's id is the normalized date, not the compact form found in the JSON.
    EXPECT_EQ(ladder.item[0].id(), "2024-01-05");

    const auto tiers = ladder.item[0].boards.tiers();
    // There are six tiers whether or not they hold stocks, so the positions used below are fixed:
    // index 0 is two boards and index 5 is seven.
    ASSERT_EQ(tiers.size(), 6u);
    std::vector<std::int64_t> counts;
    std::vector<std::size_t> sizes;
    for (const auto& tier : tiers) {
        counts.push_back(tier.boards);
        sizes.push_back(tier.stocks.size());
    }
    EXPECT_EQ(counts, (std::vector<std::int64_t>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 1, 0, 0, 0, 1}));
    std::vector<std::string> order;
    for (const auto& stock : ladder.item[0].boards.all())
        order.push_back(stock.thscode);
    // Tiers go from low to high, but stocks within a tier keep their delivered order: "b" stays
    // before "a", and "s9" comes last although its tier was delivered first.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "s9"}));
    // The top tier is open-ended: it is labelled 7, yet the stock in it keeps its own board_num of
    // 9.
    EXPECT_EQ(tiers[5].stocks[0].board_num, 9);
    // This needs a value that is present and false, while the next line checks that the other
    // stock has no value. EXPECT_FALSE on an optional tests presence, so the two are not
    // interchangeable.
    EXPECT_EQ(tiers[0].stocks[0].seal_nextday, false);
    EXPECT_FALSE(tiers[0].stocks[1].seal_nextday);

    const auto& emptyDay = ladder.item[1].boards;
    EXPECT_TRUE(emptyDay.all().empty());
    ASSERT_EQ(emptyDay.tiers().size(), 6u);
    // A day with an empty boards object still lists its tiers, each with no stocks.
    EXPECT_EQ(emptyDay.tiers()[5], (LadderTier{7, {}}));

    const auto nothing = json::decodeDocument<LadderData>("{}");
    // Nothing is required at the top level of the ladder, so an empty object equals a default-made
    // value.
    EXPECT_EQ(nothing, LadderData{});
    EXPECT_FALSE(nothing.window);
    EXPECT_EQ(ladder.item[0].boards.two_board[0].id(), "b");
}

} // namespace
} // namespace vantrel
