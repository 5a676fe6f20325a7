#include "analyzers/FinancialIndicatorCatalog.h"
#include "analyzers/HeatRadarAnalyzer.h"
#include "data/JsonDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// A hot-list row's heat and an indicator's value, from the answer's JSON through the record decoder
// to what the radar and the indicator list take: one value for one text. Heat is an amount (0 up to
// 1e15) written with nothing around it, an indicator any amount within 1e15 either way, blanks
// around it trimmed.
TEST(NumberTextReading, HeatAndIndicatorTextsReadOneWayFromAnswerToScreen)
{
    const struct {
        const char* json; // the text as the answer's JSON string writes it
        double heat; // the radar point's heat, 0 for none
        const char* shown; // the indicator as the health screen writes it
    } rows[] = {
        {"12.5", 12.5, "12.5"}, {"+5", 5, "5"},        {"05", 5, "5"},
        {"-05", 0, "-5"},       {"-0.25", 0, "-0.25"}, {".5", 0.5, "0.5"},
        {"5.", 5, "5"},         {" 7\\t", 0, "7"},     {" 123.4", 0, "123.4"},
        {"5e2 ", 0, "500"},     {"5e2", 500, "500"},   {"\\u30007", 0, "7"},
        {"\\n7", 0, "—"},       {"1e-400", 0, "0"},    {"+1e300", 0, "—"},
        {"1e300", 0, "—"},      {"1e16", 0, "—"},      {"09041894129434829", 0, "—"},
        {".5e400", 0, "—"},     {"-1e15", 0, "—"},     {"inf", 0, "—"},
        {"-inf", 0, "—"},       {"nan", 0, "—"},       {"0x10", 0, "—"},
        {"1e", 0, "—"},         {"1,5", 0, "—"},       {"--", 0, "—"},
    };
    const auto fetchedAt =
        std::chrono::system_clock::time_point{std::chrono::sys_days{std::chrono::year{2026} / 12 / 17}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto hot = json::decodeDocument<std::vector<HotStockItem>>(
            std::string(R"([{"thscode":"600001.SH","name":"甲","rank":1,"heat":")") + row.json + "\"}]");
        const auto report = HeatRadarAnalyzer::run(HotListPeriod::day, hot, {}, {}, fetchedAt);
        ASSERT_EQ(report.points.size(), 1u);
        EXPECT_EQ(report.points[0].heat, row.heat);

        const auto indicators = json::decodeDocument<FinancialIndicatorsData>(
            std::string(R"({"abilities":[{"indicators":[{"index_id":"current_ratio","value":")") + row.json +
            "\"}]}]}");
        EXPECT_EQ(FinancialIndicatorCatalog::display(indicators.abilities.at(0).indicators.at(0)), row.shown);
    }
}

} // namespace
} // namespace vantrel
