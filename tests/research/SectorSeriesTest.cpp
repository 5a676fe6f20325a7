#include "research/SectorSeries.h"

#include "ResearchFixtures.h"
#include "data/JsonDecoder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

std::optional<std::vector<SectorSeries>> decode(std::string_view text)
{
    const simdjson::padded_string padded(text);
    return SectorSeries::decodeList(padded);
}

// The bar as an answer's list takes it: empty when the bar is refused, none when it does not decode.
std::optional<std::vector<PriceBar>> decodeBarStrictly(const std::string& object)
{
    try {
        return json::decodeDocument<std::vector<PriceBar>>("[" + object + "]");
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

// The series file reader takes its bars by the same rules as the records' own decoder.
TEST(SectorSeries, BarsDecodeAsTheRecordDecoderDoes)
{
    const struct {
        std::string bar;
        bool accepted;
    } rows[] = {
        {R"({"date_ms":1717344000000,"open_price":10,"high_price":10.5,"low_price":9.5,"close_price":10.2,"volume":100,"turnover":1020})",
         true},
        {R"({"date_ms":1717344000000})", true},
        {R"({"date_ms":1717344000000,"close_price":null,"turnover":null})", true},
        {R"({"date_ms":1717344000000,"close_price":1e2,"extra":{"nested":[1,2,{"x":null}]},"name":"x"})", true},
        {R"({"turnover":5,"date_ms":-1})", true},
        // Figures no market can have: a close leaves the bar out, any other figure reads as absent.
        {R"({"date_ms":1717344000000,"close_price":1e300})", true},
        {R"({"date_ms":1717344000000,"close_price":-1815,"volume":100})", true},
        {R"({"date_ms":1717344000000,"close_price":0})", true},
        {R"({"date_ms":1717344000000,"close_price":10,"volume":-332668372,"turnover":1e300,"high_price":-1})", true},
        {R"({"date_ms":1717344000000,"close_price":"10.2"})", false},
        {R"({"date_ms":1717344000000,"volume":true})", false},
        {R"({"date_ms":1.5})", false},
        {R"({"date_ms":"1717344000000"})", false},
        {R"({"date_ms":null})", false},
        {R"({"close_price":10})", false},
        // A time beyond 64 bits is no day's: the bar is left out, the file is not refused.
        {R"({"date_ms":9223372036854775808})", true},
        {R"({"date_ms":17745120000000,"close_price":10})", true},
        {R"([])", false},
        {R"(null)", false},
        // A key twice is refused wherever it stands and whether or not the bar knows it.
        {R"({"date_ms":1,"close_price":1,"close_price":2})", false},
        {R"({"close_price":1,"date_ms":1,"close_price":2})", false},
        {R"({"date_ms":1,"date_ms":1})", false},
        {R"({"date_ms":1,"\u0063lose_price":1,"close_price":1})", false},
        {R"({"date_ms":1,"x":1,"x":1})", false},
        {R"({"date_ms":1,"extra":{"a":1,"a":2}})", true}, // a value neither reader takes apart
        // A value the bar has no use for must still be JSON.
        {R"({"date_ms":1,"x":1.2.3})", false},
        {R"({"date_ms":1,"x":tru})", false},
        {R"({"date_ms":1,"x":nul})", false},
        {R"({"date_ms":1,"x":[1,-]})", false},
        {R"({"date_ms":1,"x":{"y":01}})", false},
        {R"({"date_ms":1,"x":"\q"})", false},
        {R"({"x":falsey,"date_ms":1})", false},
    };
    for (const auto& [bar, accepted] : rows) {
        const auto expected = decodeBarStrictly(bar);
        EXPECT_EQ(expected.has_value(), accepted) << "record decoder: " << bar;
        const auto decoded = decode(R"([{"thscode":"881121.TI","name":"半导体","bars":[)" + bar + "]}]");
        ASSERT_EQ(decoded.has_value(), accepted) << "series reader: " << bar;
        if (expected) {
            ASSERT_EQ(decoded->size(), 1u);
            EXPECT_EQ(decoded->front().bars, *expected) << bar;
        }
    }
}

TEST(SectorSeries, ListRoundTripsThroughTheWriter)
{
    std::vector<SectorSeries> list{testing::seriesOf("881121.TI", "半导体", {10, 10.5, 10.25}),
                                   {"881122.TI", "名称\"带引号\"", {}}};
    list[0].bars[1].volume = 123456789;
    list[0].bars[2].turnover.reset();
    const std::string text = toJsonText(list);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(decode(text), list);
}

TEST(SectorSeries, AnythingButAListOfCompleteSeriesIsNone)
{
    const std::vector<std::string> damaged{
        "",
        "{}",
        "[",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":[]}] []",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":[]}] x",
        "[{\"name\":\"a\",\"bars\":[]}]",
        "[{\"thscode\":\"A\",\"bars\":[]}]",
        "[{\"thscode\":\"A\",\"name\":\"a\"}]",
        "[{\"thscode\":\"A\",\"name\":null,\"bars\":[]}]",
        "[{\"thscode\":1,\"name\":\"a\",\"bars\":[]}]",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":{}}]",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":[]},7]",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":[{\"date_ms\":1}]}",
        "[{\"thscode\":\"A\",\"name\":\"\xff\",\"bars\":[]}]",
        "[{\"thscode\":\"A\",\"thscode\":\"B\",\"name\":\"a\",\"bars\":[]}]",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":[],\"bars\":[]}]",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":[],\"id\":1,\"id\":2}]",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"bars\":[],\"id\":1.2.3}]",
        "[{\"thscode\":\"A\",\"name\":\"a\",\"id\":tru,\"bars\":[]}]",
    };
    for (const auto& text : damaged)
        EXPECT_EQ(decode(text), std::nullopt) << text;
    EXPECT_EQ(decode(" [ ] "), std::vector<SectorSeries>{});
    EXPECT_EQ(decode(R"([{"bars":[],"name":"a","thscode":"A","id":3}])"), (std::vector<SectorSeries>{{"A", "a", {}}}));
}

TEST(SectorSeries, PositiveClosesSkipMissingAndNonPositive)
{
    SectorSeries series = testing::seriesOf("A", "a", {10, 0, -1, 11, 12});
    series.bars[3].close_price.reset();
    EXPECT_EQ(series.positiveCloses(), (std::vector<double>{10, 12}));
}

} // namespace
} // namespace vantrel
