/*
 * Covers price and reference records in both directions, decoding JSON text into them and encoding
 * them back. Decoding is strict: a single bad value fails the whole answer and names its path,
 * whereas unknown keys and nulls in optional fields are accepted. Encoding leaves unset fields
 * out, so a decoded copy equals the original, and it throws on numbers JSON cannot express.
 */
#include "data/JsonEncoder.h"
#include "data/PriceRecords.h"
#include "data/ReferenceRecords.h"

#include "DecodingHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>

namespace vantrel {
namespace {

using testing::decodeFailure;

TEST(PriceRecords, SnapshotRowsDecodeStrictly)
{
    // The unknown key "extra" is ignored, the null price_change reads as unset, and integers are
    // accepted for the floating-point prices.
    const auto page = json::decodeDocument<SnapshotData>(
        R"({"timestamp":17,"total":2,"item":[{"thscode":"600519.SH"},
            {"thscode":"000001.SZ","ticker":"000001","last_price":10,"price_change":null,"price_change_ratio_pct":-1.25,
             "open_price":1,"high_price":2,"low_price":0.5,"prev_price":1.5,"volume":3e6,"turnover":4.5e8,"extra":"x"}]})");
    EXPECT_EQ(page.timestamp, 17);
    EXPECT_EQ(page.total, 2);
    ASSERT_EQ(page.item.size(), 2u);
    // thscode alone is enough for a row; the other fields stay unset instead of becoming zero.
    EXPECT_EQ(page.item[0], PriceSnapshotItem{.thscode = "600519.SH"});
    const PriceSnapshotItem full{.thscode = "000001.SZ",
                                 .ticker = "000001",
                                 .last_price = 10.0,
                                 .price_change_ratio_pct = -1.25,
                                 .open_price = 1,
                                 .high_price = 2,
                                 .low_price = 0.5,
                                 .prev_price = 1.5,
                                 .volume = 3e6,
                                 .turnover = 4.5e8};
    EXPECT_EQ(page.item[1], full);
    EXPECT_EQ(page.item[1].id(), "000001.SZ");

    const auto empty = json::decodeDocument<SnapshotData>("{}");
    EXPECT_FALSE(empty.timestamp);
    EXPECT_FALSE(empty.total);
    EXPECT_TRUE(empty.item.empty());
    // A null list reads as an empty one, but another type in its place, such as an object, is an
    // error in the table below.
    EXPECT_TRUE(json::decodeDocument<SnapshotData>(R"({"item":null})").item.empty());
}

TEST(PriceRecords, AnyBadValueFailsTheWholeAnswerWithItsPath)
{
    // Being optional excuses a field from being present, not from having the right type: total may
    // be missing, yet 2.5 fails. An integer must also be written as one, so 1e12 is refused for
    // date_ms although its value is whole. A null is refused where the field is required, as with
    // a trading day's date.
    const struct {
        std::function<std::string()> decode;
        const char* text;
    } rows[] = {
        {[] { return decodeFailure<SnapshotData>(R"({"item":[{"thscode":"a"},{"last_price":1}]})"); },
         "缺少字段 thscode(item.1)"},
        {[] { return decodeFailure<SnapshotData>(R"({"item":[{"thscode":"a","last_price":"10.5"}]})"); },
         "类型不符,应为数值,实为文本 @ item.0.last_price"},
        {[] { return decodeFailure<SnapshotData>(R"({"item":[{"thscode":600519}]})"); },
         "类型不符,应为文本,实为整数 @ item.0.thscode"},
        {[] { return decodeFailure<SnapshotData>(R"({"total":2.5})"); }, "数值 2.5 不是整数 @ total"},
        {[] { return decodeFailure<SnapshotData>(R"({"item":{}})"); }, "类型不符,应为列表,实为对象 @ item"},
        {[] { return decodeFailure<std::vector<PriceBar>>(R"([{"date_ms":1},{"close_price":2}])"); },
         "缺少字段 date_ms(1)"},
        {[] { return decodeFailure<std::vector<PriceBar>>(R"([{"date_ms":1e12}])"); },
         "数值 1000000000000.0 不是整数 @ 0.date_ms"},
        {[] { return decodeFailure<std::vector<TradingDay>>(R"([{"date":"2024-01-02"}])"); }, "缺少字段 date_ms(0)"},
        {[] { return decodeFailure<std::vector<TradingDay>>(R"([{"date_ms":1,"date":null}])"); },
         "值为 null,应为文本 @ 0.date"},
        {[] { return decodeFailure<std::vector<TickerSearchItem>>(R"([{"thscode":"a","name":7}])"); },
         "类型不符,应为文本,实为整数 @ 0.name"},
        {[] { return decodeFailure<std::vector<IndexCatalogItem>>(R"([{"thscode":"881101.TI"}])"); },
         "缺少字段 name(0)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.decode(), row.text);
}

TEST(PriceRecords, ReferenceRecordsDecodeAndCompareByEveryField)
{
    const auto day = json::decodeDocument<TradingDay>(R"({"date_ms":1704297600000,"date":"20240104"})");
    // The compact "20240104" is stored with dashes. The milliseconds are 2024-01-03 16:00 UTC,
    // which is midnight of January 4 at UTC+8.
    EXPECT_EQ(day, (TradingDay{1704297600000, "2024-01-04"}));

    const auto tickers = json::decodeDocument<std::vector<TickerSearchItem>>(
        R"([{"thscode":"600519.SH","name":"贵州茅台","asset_type":"a-share","ticker":"600519","exchange":"SSE","currency":"CNY"},
            {"thscode":"600519.SH","name":"茅台"}])");
    ASSERT_EQ(tickers.size(), 2u);
    EXPECT_EQ(tickers[0].asset_type, "a-share");
    EXPECT_EQ(tickers[1].name, "茅台");
    EXPECT_FALSE(tickers[1].exchange);
    // The id is the same for both rows, yet they are unequal because name and the optional fields
    // differ. Equal ids therefore do not mean equal records.
    EXPECT_EQ(tickers[0].id(), tickers[1].id());
    EXPECT_NE(tickers[0], tickers[1]);
}

TEST(PriceRecords, EncodingLeavesAbsentValuesOutAndRoundTrips)
{
    const PriceBar bare{.date_ms = 1704297600000};
    // Unset prices are left out altogether and not written as null.
    EXPECT_EQ(nlohmann::json(bare).dump(), R"({"date_ms":1704297600000})");
    EXPECT_EQ(json::decodeDocument<PriceBar>(nlohmann::json(bare).dump()), bare);

    // Takes in a negative timestamp and fractions such as 0.1, which must survive the trip through
    // text unchanged.
    const PriceBar bar{.date_ms = -5,
                       .open_price = 1.5,
                       .high_price = 2,
                       .low_price = 0.1,
                       .close_price = 1.75,
                       .volume = 1e9,
                       .turnover = 123456789.125};
    EXPECT_EQ(json::decodeDocument<PriceBar>(nlohmann::json(bar).dump()), bar);

    const PriceSnapshotItem quote{.thscode = "600519.SH",
                                  .ticker = "600519",
                                  .last_price = 1688.5,
                                  .price_change = -3,
                                  .price_change_ratio_pct = -0.17755,
                                  .open_price = 1690,
                                  .high_price = 1701.25,
                                  .low_price = 1680,
                                  .prev_price = 1691.5,
                                  .turnover = 5.5e9};
    const auto encoded = nlohmann::json(quote);
    EXPECT_FALSE(encoded.contains("volume"));
    // Ten fields are set above and volume is not, so this count also shows that no other key was
    // added.
    EXPECT_EQ(encoded.size(), 10u);
    EXPECT_EQ(json::decodeDocument<PriceSnapshotItem>(encoded.dump()), quote);
    auto withVolume = quote;
    // A volume of 0 is a real value and must stay distinct from an unset one.
    withVolume.volume = 0;
    EXPECT_NE(withVolume, quote);

    const IndexCatalogItem index{"881101.TI", "种植业与林业"};
    // The JSON library keeps object keys sorted, so name comes before thscode whatever order the
    // encoder sets them in.
    EXPECT_EQ(nlohmann::json(index).dump(), R"({"name":"种植业与林业","thscode":"881101.TI"})");
    EXPECT_EQ(json::decodeDocument<IndexCatalogItem>(nlohmann::json(index).dump()), index);
    EXPECT_EQ(nlohmann::json(std::vector<PriceBar>{bare, bare}).dump(),
              R"([{"date_ms":1704297600000},{"date_ms":1704297600000}])");
}

TEST(PriceRecords, EncodingRefusesNonFiniteNumbers)
{
    // The JSON library writes NaN and infinities as null, which would read back as an unset value;
    // throwing keeps such a loss from passing unnoticed.
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        // A try block is used here because the key and the message are checked, not just the
        // exception type. FAIL leaves the test if encoding succeeds.
        try {
            nlohmann::json encoded = PriceSnapshotItem{.thscode = "a", .turnover = value};
            FAIL() << "encoded " << encoded.dump();
        } catch (const json::EncodeError& error) {
            EXPECT_EQ(error.key(), "turnover");
            EXPECT_STREQ(error.what(), "无法编码非有限数值 turnover");
        }
        // The same rule must hold for the other record type, here through close_price.
        EXPECT_THROW(nlohmann::json(PriceBar{.date_ms = 0, .close_price = value}), json::EncodeError);
    }
}

} // namespace
} // namespace vantrel
