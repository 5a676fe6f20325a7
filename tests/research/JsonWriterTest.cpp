/*
 * Checks that the JSON text written for numbers, strings and records is read back unchanged by the
 * project's decoder, and that values which could not be read back are refused with an error naming
 * the field. Numbers are compared by their bits, strings and records by equality, and records also
 * against their nlohmann::json form.
 */
#include "research/JsonWriter.h"

#include "data/JsonDecoder.h"
#include "data/PriceRecords.h"
#include "research/PriceRecordsJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace vantrel {
namespace {

// What the document decoder reads back from one written number (as a number, not as a close, which
// a bar only takes within its range).
double roundTrip(double value)
{
    const std::string text = toJsonText(PriceBar{.date_ms = 0, .close_price = value});
    return json::withDocument(text, [](const json::JsonNode& root) { return root.required<double>("close_price"); });
}

// Unlike ==, this tells -0.0 from 0.0, so a lost sign of zero is noticed.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(JsonWriter, NumbersReadBackBitForBit)
{
    // These include the edges of the type: both zeros, the smallest subnormal 5e-324, the smallest
    // normal and the largest finite value, and whole numbers past 2^53, where 9007199254740993.0
    // is itself stored as 9007199254740992.
    const double values[] = {0.0,
                             -0.0,
                             1,
                             -1,
                             10,
                             12.5,
                             123.45,
                             0.07,
                             -0.05,
                             0.1 + 0.2,
                             1.0 / 3,
                             1e-7,
                             5e-324,
                             2.2250738585072014e-308,
                             999999999999999.9,
                             1e15,
                             1234567890123456.0,
                             9007199254740993.0,
                             12345678901234567890.0,
                             1e21,
                             1.7976931348623157e308,
                             -300000000000.0};
    for (double value : values)
        EXPECT_TRUE(sameBits(roundTrip(value), value)) << value << " came back as " << roundTrip(value);

    // The fixed seed repeats the same numbers on each run with a given standard library.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> prices(0.01, 5000);
    for (int i = 0; i < 2000; ++i) {
        const double cents = std::round(prices(random) * 100) / 100;
        // Random bits reach exponents that prices never have. About one pattern in 2048 is NaN or
        // infinite and is replaced below, because the writer refuses those.
        std::uint64_t bits = random();
        double anyBits;
        std::memcpy(&anyBits, &bits, sizeof anyBits);
        if (!std::isfinite(anyBits))
            anyBits = 1.5;
        for (double value : {cents, prices(random), anyBits})
            ASSERT_TRUE(sameBits(roundTrip(value), value)) << value;
    }
}

TEST(JsonWriter, LongIntegralValuesAreNotWrittenAsIntegerLiterals)
{
    // A 20-digit literal would overflow a 64-bit integer in a reader that takes it for one.
    const std::string text = toJsonText(std::vector<double>{12345678901234567890.0, 300000000000.0, 2.5});
    // The first value lies above the signed 64-bit maximum, about 9.22e18, and is written with an
    // exponent; its 17 digits are enough to restore the double. A shorter whole number stays
    // plain.
    EXPECT_EQ(text, "[1.2345678901234567e+19,300000000000,2.5]");
}

TEST(JsonWriter, TextIsEscapedAndReadsBack)
{
    // Quotes, backslashes and control characters need escapes, while the Chinese text passes
    // through as it is.
    const std::string awkward = "引号\"反斜杠\\换行\n制表\t\x01\x1f末尾";
    const std::string text = toJsonText(std::vector<std::string>{awkward, ""});
    EXPECT_EQ(text, "[\"引号\\\"反斜杠\\\\换行\\n制表\\t\\u0001\\u001f末尾\",\"\"]");
    EXPECT_EQ(json::decodeDocument<std::vector<std::string>>(text), (std::vector<std::string>{awkward, ""}));
}

TEST(JsonWriter, RefusesWhatWouldNotReadBack)
{
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        try {
            toJsonText(PriceBar{.date_ms = 1, .turnover = bad});
            // Reached only when nothing was thrown; without it a value that was written would pass
            // the test unnoticed.
            ADD_FAILURE() << bad << " was written";
        } catch (const json::EncodeError& error) {
            EXPECT_EQ(error.key(), "turnover");
            EXPECT_STREQ(error.what(), "无法编码非有限数值 turnover");
        }
    }
    try {
        // The byte 0xff cannot occur anywhere in UTF-8.
        toJsonText(PriceSnapshotItem{.thscode = "60\xff"});
        ADD_FAILURE() << "invalid UTF-8 was written";
    } catch (const TextEncodingError& error) {
        EXPECT_EQ(error.key(), "thscode");
        EXPECT_STREQ(error.what(), "无法编码非 UTF-8 文本 thscode");
    }
}

TEST(JsonWriter, LargeOutputArrivesInChunksInOrder)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40'000; ++i)
        names.push_back("板块" + std::to_string(i));
    // Chunks are joined in order of arrival, so a lost, repeated or swapped one would break the
    // text or the numbering of the names.
    std::string joined;
    int chunks = 0;
    JsonWriter writer([&](std::string_view chunk) {
        joined.append(chunk);
        ++chunks;
    });
    writer.write(names);
    // The flush has to come before joined is read, so that the end of the array is in it.
    writer.flush();
    EXPECT_GT(chunks, 1);
    EXPECT_EQ(json::decodeDocument<std::vector<std::string>>(joined), names);
}

// The cache form must stay the records' own encoding: same keys, absent values left out.
TEST(JsonWriter, RecordsEncodeAsTheirOwnEncoder)
{
    const PriceSnapshotItem full{.thscode = "600519.SH",
                                 .ticker = "600519",
                                 .last_price = 1688.5,
                                 .price_change = -12.3,
                                 .price_change_ratio_pct = -0.72,
                                 .open_price = 1700,
                                 .high_price = 1702.01,
                                 .low_price = 1680,
                                 .prev_price = 1700.8,
                                 .volume = 2.5e6,
                                 .turnover = 4.2e9};
    const PriceSnapshotItem bare{.thscode = "000001.SZ"};
    for (const auto& item : {full, bare}) {
        const std::string text = toJsonText(item);
        // Comparing parsed values ignores key order and number form: 1700 is parsed as an integer
        // and still equals the record's double.
        EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json(item)) << text;
        EXPECT_EQ(json::decodeDocument<PriceSnapshotItem>(text), item);
    }
    const PriceBar bar{.date_ms = 1717344000000,
                       .open_price = 10.01,
                       .high_price = 10.5,
                       .low_price = 9.99,
                       .close_price = 10.2,
                       .volume = 123456,
                       .turnover = 1.26e6};
    const PriceBar dateOnly{.date_ms = 1717344000000};
    for (const auto& each : {bar, dateOnly}) {
        const std::string text = toJsonText(each);
        EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json(each)) << text;
        EXPECT_EQ(json::decodeDocument<PriceBar>(text), each);
    }
    // The exact text shows that absent values leave no key behind, not even a null.
    EXPECT_EQ(toJsonText(dateOnly), "{\"date_ms\":1717344000000}");
}

} // namespace
} // namespace vantrel
