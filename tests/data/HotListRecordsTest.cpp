/*
 * Checks how the hot list, rank history and anomaly records are read from JSON, what may be left
 * out, and which members make up a record's id(). One test decodes good rows and compares them
 * with records built by hand; the other compares the failure texts for bad ones. An id() is no
 * proof of uniqueness: two differing rows can share one.
 */
#include "data/HotListRecords.h"

#include "DecodingHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

using testing::decodeFailure;

TEST(HotListRecords, RowsDecodeWithDefaultsAndIdentities)
{
    const auto hot = json::decodeDocument<std::vector<HotStockItem>>(
        R"([{"thscode":"600001.SH","ticker":"600001","name":"甲","rank":1,"heat":"12345.6","rank_change":3,"rank_trend":"up"},
            {"thscode":"600002.SH","name":"乙","rank":2}])");
    ASSERT_EQ(hot.size(), 2u);
    // Positional initialisation ties this line to the order in which the members are declared;
    // reordering them breaks it.
    EXPECT_EQ(hot[0], (HotStockItem{"600001.SH", "600001", "甲", 1, "12345.6", 3, "up"}));
    EXPECT_EQ(hot[1], (HotStockItem{.thscode = "600002.SH", .name = "乙", .rank = 2}));
    EXPECT_FALSE(hot[1].rank_change);
    EXPECT_EQ(hot[1].id(), "600002.SH");

    const auto points = json::decodeDocument<std::vector<HotRankPoint>>(
        R"([{"thscode":"a","date":"2024-01-05","date_ms":1704384000000,"rank":7},{"thscode":"a","date":"2024-01-05","rank":9}])");
    ASSERT_EQ(points.size(), 2u);
    // This is midnight of 2024-01-05 in Shanghai, 16:00 UTC the day before. The second point has
    // no date_ms, yet its id() is the same, so identity depends on neither date_ms nor rank.
    EXPECT_EQ(points[0].date_ms, 1704384000000);
    EXPECT_EQ(points[0].id(), points[1].id());
    EXPECT_NE(points[0], points[1]);

    const auto bare =
        json::decodeDocument<AnomalyItem>(R"({"thscode":"600519.SH","stock_name":null,"keyword_list":null})");
    // A null name or keyword list counts as left out, which makes the record equal to one holding
    // just its thscode.
    EXPECT_EQ(bare, (AnomalyItem{.thscode = "600519.SH"}));
    // The separator stays when there is no tag, so the id ends in "#".
    EXPECT_EQ(bare.id(), "600519.SH#");
    const auto tagged = json::decodeDocument<std::vector<AnomalyItem>>(
        R"([{"thscode":"a","tag_name":"大单买入","keyword_list":["算力","AI"],"analysis_content":"x","stock_name":"甲"},
            {"thscode":"a","tag_name":"急速拉升"},{"thscode":"a","tag_name":"大单买入"}])");
    ASSERT_EQ(tagged.size(), 3u);
    EXPECT_EQ(tagged[0].keyword_list, (std::vector<std::string>{"算力", "AI"}));
    EXPECT_EQ(tagged[0].id(), "a#大单买入");
    EXPECT_NE(tagged[0].id(), tagged[1].id());
    // The first and third rows share stock and tag, so they share an id() although one of them
    // lacks the keywords and the analysis text.
    EXPECT_EQ(tagged[0].id(), tagged[2].id());
}

TEST(HotListRecords, StrictDecodingFailures)
{
    // Null is forgiven for optional members but not for thscode, where it is reported as a null
    // value rather than a missing field. Nothing is converted: heat must be text, so 12.5 fails,
    // and a single keyword is not turned into a list.
    const struct {
        std::function<std::string()> decode;
        const char* text;
    } rows[] = {
        {[] { return decodeFailure<HotStockItem>(R"({"thscode":"a","name":"x","rank":"1"})"); },
         "类型不符,应为整数,实为文本 @ rank"},
        {[] { return decodeFailure<HotStockItem>(R"({"thscode":"a","name":"x","rank":1.5})"); },
         "数值 1.5 不是整数 @ rank"},
        {[] { return decodeFailure<HotStockItem>(R"({"thscode":"a","name":"x"})"); }, "缺少字段 rank()"},
        {[] { return decodeFailure<HotStockItem>(R"({"thscode":"a","name":"x","rank":1,"heat":12.5})"); },
         "类型不符,应为文本,实为小数 @ heat"},
        {[] { return decodeFailure<std::vector<HotRankPoint>>(R"([{"thscode":"a","rank":1}])"); }, "缺少字段 date(0)"},
        {[] { return decodeFailure<AnomalyItem>(R"({"tag_name":"x"})"); }, "缺少字段 thscode()"},
        {[] { return decodeFailure<AnomalyItem>(R"({"thscode":null})"); }, "值为 null,应为文本 @ thscode"},
        {[] { return decodeFailure<AnomalyItem>(R"({"thscode":"a","keyword_list":"AI"})"); },
         "类型不符,应为列表,实为文本 @ keyword_list"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.decode(), row.text);
}

} // namespace
} // namespace vantrel
