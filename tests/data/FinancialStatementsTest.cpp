/*
 * Checks how financial statements and indicator reports are decoded from JSON and how a statement
 * names its period. The first test fills statements by hand and reads label, quarter and report
 * back through the common base; the others send JSON text through the decoder and compare the
 * records, or the failure text, with what is expected. Times are int64 milliseconds since the Unix
 * epoch, and labels count days on the Shanghai clock. The failure texts are compared in full, so a
 * change of wording in the decoder shows up here too.
 */
#include "data/FinancialIndicators.h"
#include "data/FinancialStatements.h"

#include "DecodingHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

using testing::decodeFailure;

// Midnight in Shanghai falls on the previous UTC day, so a label made from the UTC date would read
// 2024-09-29 instead of 2024-09-30.
constexpr std::int64_t shanghaiMidnight20240930 = 1727625600000; // 2024-09-29 16:00 UTC
// Eight hours after the Shanghai midnight, so still 2024-09-30 there. Adding 20 hours gives 04:00
// on 2024-10-01 in Shanghai while UTC is still on the 30th.
constexpr std::int64_t utcMidnight20240930 = 1727654400000;
constexpr std::int64_t hour = 3600 * 1000;
// Local mean time, UTC+8:05:43.
constexpr std::int64_t shanghaiMidnight17001231 = -8488915543000; // 1700-12-30 15:54:17 UTC
// As nanoseconds this still fits an int64, which reaches down to about -9223372036854 ms, yet one
// millisecond earlier the table expects a dash: the range ends on a whole day.
constexpr std::int64_t shanghaiMidnight16780101 = -9214589143000;

TEST(FinancialStatements, LabelsQuartersAndReports)
{
    // With year and period both present the label takes the period as written, so "q3" stays lower
    // case and " Q3" yields two spaces; otherwise it is the Shanghai date of the period end. The
    // quarter needs the period alone: q3 counts like Q3, FY like Q4, while H1 or a leading space
    // gives none. The report joins year and quarter, so 2023 FY becomes "2023-4", and is empty
    // when either is missing.
    const struct {
        std::optional<std::int64_t> year;
        std::optional<std::string> period;
        // Assigned straight to the statement, so values that decoding refuses, such as
        // 9300000000000, still reach periodLabel() and must give a dash there.
        std::int64_t periodEndMs;
        std::string label;
        std::optional<int> quarter;
        std::optional<std::string> report;
    } rows[] = {
        {2024, "Q3", shanghaiMidnight20240930, "2024 Q3", 3, "2024-3"},
        {2024, "q3", shanghaiMidnight20240930, "2024 q3", 3, "2024-3"},
        {2024, "Q1", 0, "2024 Q1", 1, "2024-1"},
        {2024, "q2", 0, "2024 q2", 2, "2024-2"},
        {2024, "Q4", 0, "2024 Q4", 4, "2024-4"},
        {2023, "FY", 0, "2023 FY", 4, "2023-4"},
        {2023, "fy", 0, "2023 fy", 4, "2023-4"},
        {2024, "H1", 0, "2024 H1", std::nullopt, std::nullopt},
        {2024, " Q3", 0, "2024  Q3", std::nullopt, std::nullopt},
        {std::nullopt, "Q3", shanghaiMidnight20240930, "2024-09-30", 3, std::nullopt},
        {std::nullopt, "Q3", utcMidnight20240930, "2024-09-30", 3, std::nullopt},
        {std::nullopt, "Q3", utcMidnight20240930 + 20 * hour, "2024-10-01", 3, std::nullopt},
        {2024, std::nullopt, shanghaiMidnight20240930 - 1, "2024-09-29", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, 0, "1970-01-01", std::nullopt, std::nullopt},
        // Shanghai midnights before 1824, beyond 2^62 ns; the first day of the range.
        {std::nullopt, std::nullopt, shanghaiMidnight17001231, "1700-12-31", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, shanghaiMidnight16780101, "1678-01-01", std::nullopt, std::nullopt},
        // Beyond the days the clock holds: no day rather than a wrapped one.
        {std::nullopt, std::nullopt, shanghaiMidnight16780101 - 1, "—", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, 9'300'000'000'000, "—", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, -9'300'000'000'000, "—", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        IncomeStatement statement;
        statement.thscode = "600519.SH";
        statement.fiscal_year = row.year;
        statement.fiscal_period = row.period;
        statement.period_end_ms = row.periodEndMs;
        // Read through the base type, since the three answers rest on the shared members and not
        // on the income figures.
        const FinancialStatement& common = statement;
        EXPECT_EQ(common.periodLabel(), row.label) << row.label;
        EXPECT_EQ(common.quarterIndex(), row.quarter) << row.label;
        EXPECT_EQ(common.indicatorReport(), row.report) << row.label;
    }
}

TEST(FinancialStatements, StatementsDecodeTheirCommonAndOwnFields)
{
    // The two records agree in thscode and period_end_ms. The second leaves out the ticker, fiscal
    // year, currency and report date, so it also shows that these may be absent.
    const auto incomes = json::decodeDocument<std::vector<IncomeStatement>>(
        R"([{"thscode":"600519.SH","ticker":"600519","period":"quarterly","fiscal_year":2024,"fiscal_period":"Q3",
             "report_date_ms":1729700000000,"period_end_ms":1727625600000,"currency":"CNY","operating_income":1.2e11,
             "net_profit":6e10,"basic_eps":47.3,"research_and_development_expenses":null},
            {"thscode":"600519.SH","period_end_ms":1727625600000,"net_profit":6.1e10}])");
    ASSERT_EQ(incomes.size(), 2u);
    EXPECT_EQ(incomes[0].currency, "CNY");
    EXPECT_EQ(incomes[0].fiscal_year, 2024);
    EXPECT_EQ(incomes[0].report_date_ms, 1729700000000);
    EXPECT_EQ(incomes[0].operating_income, 1.2e11);
    EXPECT_FALSE(incomes[0].research_and_development_expenses);
    // Identity ignores the differing profit and the missing fiscal year; two reports for one stock
    // and period end share an id(), and operator== still tells them apart.
    EXPECT_EQ(incomes[0].id(), incomes[1].id());
    EXPECT_NE(incomes[0], incomes[1]);
    // The time point counts in milliseconds, so its count equals the raw field.
    EXPECT_EQ(incomes[0].periodEnd().time_since_epoch().count(), 1727625600000);

    const auto bare = json::decodeDocument<BalanceSheet>(R"({"thscode":"a","period_end_ms":5})");
    // Comparing whole records, not single members, shows that decoding leaves the other fields at
    // their defaults.
    BalanceSheet expected;
    expected.thscode = "a";
    expected.period_end_ms = 5;
    EXPECT_EQ(bare, expected);
    // A whole number in the JSON is accepted for a floating-point member: 7 becomes 7.0.
    EXPECT_EQ(json::decodeDocument<BalanceSheet>(R"({"thscode":"a","period_end_ms":5,"cash":7})").cash, 7.0);

    const auto flow = json::decodeDocument<CashFlowStatement>(
        R"({"thscode":"a","period_end_ms":5,"act_cash_flow_net":-3,"pay_fixed_assets_etc_cash":2.5})");
    EXPECT_EQ(flow.act_cash_flow_net, -3.0);
    EXPECT_EQ(flow.pay_fixed_assets_etc_cash, 2.5);
    EXPECT_FALSE(flow.cash_equivalents_net_addition);
}

TEST(FinancialStatements, IndicatorsDecodeWithDefaults)
{
    const auto indicators = json::decodeDocument<FinancialIndicatorsData>(
        R"({"thscode":"600519.SH","report":"2024-3","abilities":[
            {"ability":"growth","indicators":[{"index_id":"yoy_revenue","value":"15.2"},{"index_id":"yoy_np"}]},
            {"indicators":null}]})");
    EXPECT_EQ(indicators.report, "2024-3");
    ASSERT_EQ(indicators.abilities.size(), 2u);
    EXPECT_EQ(indicators.abilities[0].id(), "growth");
    EXPECT_EQ(indicators.abilities[0].indicators[0], (FinancialIndicator{"yoy_revenue", "15.2"}));
    EXPECT_EQ(indicators.abilities[0].indicators[1].id(), "yoy_np");
    EXPECT_FALSE(indicators.abilities[0].indicators[1].value);
    // A null list decodes as an empty one and a missing ability as its default, so the record
    // equals a freshly made one.
    EXPECT_EQ(indicators.abilities[1], FinancialAbility{});
    EXPECT_EQ(indicators.abilities[1].id(), "");
    EXPECT_EQ(json::decodeDocument<FinancialIndicatorsData>("{}"), FinancialIndicatorsData{});
}

TEST(FinancialStatements, StrictDecodingFailures)
{
    // A missing field is named with the path of the object that lacks it in brackets, empty for
    // the document itself; other failures put the full path after the @. Integers are judged by
    // how they are written: 1.5e12 is whole but refused.
    const struct {
        // Wraps the call so that rows decoding different record types fit in one table.
        std::function<std::string()> decode;
        const char* text;
    } rows[] = {
        {[] { return decodeFailure<std::vector<IncomeStatement>>(R"([{"thscode":"a"}])"); },
         "缺少字段 period_end_ms(0)"},
        {[] { return decodeFailure<BalanceSheet>(R"({"period_end_ms":1})"); }, "缺少字段 thscode()"},
        {[] {
             return decodeFailure<CashFlowStatement>(R"({"thscode":"a","period_end_ms":1,"act_cash_flow_net":"1"})");
         },
         "类型不符,应为数值,实为文本 @ act_cash_flow_net"},
        {[] { return decodeFailure<IncomeStatement>(R"({"thscode":"a","period_end_ms":1,"fiscal_year":"2024"})"); },
         "类型不符,应为整数,实为文本 @ fiscal_year"},
        {[] { return decodeFailure<IncomeStatement>(R"({"thscode":"a","period_end_ms":1.5e12})"); },
         "数值 1500000000000.0 不是整数 @ period_end_ms"},
        {[] {
             return decodeFailure<FinancialIndicatorsData>(
                 R"({"abilities":[{"indicators":[{"index_id":"x","value":1}]}]})");
         },
         "类型不符,应为文本,实为整数 @ abilities.0.indicators.0.value"},
        {[] { return decodeFailure<FinancialIndicatorsData>(R"({"abilities":[{"indicators":[{"value":"1"}]}]})"); },
         "缺少字段 index_id(abilities.0.indicators.0)"},
        {[] { return decodeFailure<std::vector<BalanceSheet>>(R"([{"thscode":"a","period_end_ms":9300000000000}])"); },
         "时间 9300000000000 超出日期范围 @ 0.period_end_ms"},
        {[] {
             // report_date_ms may be left out, but when present it is held to the date range just
             // as period_end_ms is.
             return decodeFailure<IncomeStatement>(
                 R"({"thscode":"a","period_end_ms":1,"report_date_ms":-9223372036854775807})");
         },
         "时间 -9223372036854775807 超出日期范围 @ report_date_ms"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.decode(), row.text);
}

} // namespace
} // namespace vantrel
