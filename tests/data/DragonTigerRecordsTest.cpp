/*
 * Tests decoding of the dragon-tiger lists and of the data pack link from JSON into plain records.
 * Documents are decoded whole and compared field by field or as records, and the failure cases
 * compare the full message, path included. Optional fields may be missing, but a missing required
 * field or a wrong type fails the whole document.
 */
#include "data/DragonTigerRecords.h"
#include "data/MarketDumpLink.h"

#include "DecodingHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

namespace vantrel {
namespace {

using testing::decodeFailure;

TEST(DragonTigerRecords, ListDecodesStocksAndHotMoneyGroups)
{
    // stock_count says 2 while one stock is given: the counts are taken as sent and not checked
    // against the lists.
    const auto list = json::decodeDocument<DragonTigerData>(
        R"({"timestamp":1704445200000,"board_type":"hot_money","trade_date":"2024-01-05","count":3,"stock_count":2,
            "stock_items":[{"thscode":"600001.SH","name":"甲","concept_list":[{"name":"算力"},{"name":"AI"},{"name":"算力"}],
                            "change":10,"net_value":-1.5e7,"range_days":3,"org_buy_num":2,"hot_rank":12}],
            "hot_money_items":[{"name":"章盟主","buying":3.2e7,"rows":[{"thscode":"600001.SH","name":"甲",
                                 "hot_money_item_net_value":1.2e7,"hot_money_item_net_rate":4.5}]},
                               {"name":"赵老哥","rows":null}]})");
    EXPECT_EQ(list.trade_date, "2024-01-05");
    EXPECT_EQ(list.board_type, "hot_money");
    ASSERT_EQ(list.stock_items.size(), 1u);
    const auto& stock = list.stock_items[0];
    // The identity joins the code and range_days with a #, so one stock can appear once for each
    // range.
    EXPECT_EQ(stock.id(), "600001.SH#3");
    // Duplicate concepts stay, in the order sent.
    EXPECT_EQ(stock.concepts(), (std::vector<std::string>{"算力", "AI", "算力"}));
    EXPECT_EQ(stock.change, 10.0);
    EXPECT_EQ(stock.net_value, -1.5e7);
    EXPECT_FALSE(stock.buy_value);
    ASSERT_EQ(list.hot_money_items.size(), 2u);
    EXPECT_EQ(list.hot_money_items[0].id(), "章盟主");
    ASSERT_EQ(list.hot_money_items[0].rows.size(), 1u);
    EXPECT_EQ(list.hot_money_items[0].rows[0].hot_money_item_net_value, 1.2e7);
    // A null list decodes as an empty one, so callers can loop without a check.
    EXPECT_TRUE(list.hot_money_items[1].rows.empty());
    EXPECT_FALSE(list.hot_money_items[1].buying);

    // No field at the top level is required.
    EXPECT_EQ(json::decodeDocument<DragonTigerData>("{}"), DragonTigerData{});
}

TEST(DragonTigerRecords, IdentityConceptsAndEquality)
{
    const DragonTigerStock plain{.thscode = "600519.SH", .name = "贵州茅台"};
    auto one = plain;
    one.range_days = 1;
    // A missing range_days counts as 1 in the identity. Equality still compares the stored fields,
    // so two records can share an id and yet differ.
    EXPECT_EQ(plain.id(), "600519.SH#1");
    EXPECT_EQ(one.id(), plain.id());
    EXPECT_NE(one, plain);

    auto emptyConcepts = plain;
    // Missing and empty concept lists read the same through concepts() but remain different
    // values.
    emptyConcepts.concept_list = std::vector<DragonTigerConcept>{};
    EXPECT_TRUE(plain.concepts().empty());
    EXPECT_TRUE(emptyConcepts.concepts().empty());
    EXPECT_NE(emptyConcepts, plain);

    const std::unordered_set<DragonTigerConcept> set{{"算力"}, {"AI"}, {"算力"}};
    EXPECT_EQ(set.size(), 2u);
}

TEST(DragonTigerRecords, StrictDecodingFailures)
{
    // The type to decode is a template argument and differs between rows, so each row wraps its
    // own call in a function. List positions in the expected paths count from 0, and a field
    // missing at the top level has an empty path in the brackets.
    const struct {
        std::function<std::string()> decode;
        const char* text;
    } rows[] = {
        {[] { return decodeFailure<DragonTigerData>(R"({"stock_items":[{"thscode":"a"}]})"); },
         "缺少字段 name(stock_items.0)"},
        {[] { return decodeFailure<DragonTigerData>(R"({"hot_money_items":[{"name":"g","rows":[{"name":"x"}]}]})"); },
         "缺少字段 thscode(hot_money_items.0.rows.0)"},
        {[] { return decodeFailure<DragonTigerData>(R"({"hot_money_items":[{"buying":1}]})"); },
         "缺少字段 name(hot_money_items.0)"},
        {[] {
             return decodeFailure<DragonTigerData>(
                 R"({"stock_items":[{"thscode":"a","name":"x","concept_list":[{}]}]})");
         },
         "缺少字段 name(stock_items.0.concept_list.0)"},
        {[] { return decodeFailure<DragonTigerData>(R"({"stock_items":[{"thscode":"a","name":"x","amount":"1"}]})"); },
         "类型不符,应为数值,实为文本 @ stock_items.0.amount"},
        {[] { return decodeFailure<DragonTigerData>(R"({"count":"3"})"); }, "类型不符,应为整数,实为文本 @ count"},
        {[] { return decodeFailure<MarketDumpLink>(R"({"expires_in_seconds":600})"); }, "缺少字段 presigned_url()"},
        {[] { return decodeFailure<MarketDumpLink>(R"({"presigned_url":"u","expires_in_seconds":1.5})"); },
         "数值 1.5 不是整数 @ expires_in_seconds"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.decode(), row.text);
}

TEST(DragonTigerRecords, DataPackLink)
{
    // The expiry fields are optional and stay unset when they are missing. Parentheses around the
    // record keep its commas within one macro argument.
    EXPECT_EQ(json::decodeDocument<MarketDumpLink>(R"({"presigned_url":"https://example.invalid/d.parquet"})"),
              (MarketDumpLink{"https://example.invalid/d.parquet", std::nullopt, std::nullopt}));
    EXPECT_EQ(
        json::decodeDocument<MarketDumpLink>(
            R"({"presigned_url":"u","presigned_url_expires_at":"2024-01-05T10:00:00Z","expires_in_seconds":600})"),
        (MarketDumpLink{"u", "2024-01-05T10:00:00Z", 600}));
}

} // namespace
} // namespace vantrel
