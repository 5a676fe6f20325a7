/*
 * Checks how daily bars of industry indices become a strength report: returns over 5, 20 and 60
 * bars, strength relative to a benchmark, a percentile score, ranks now and five bars ago, and a
 * text summary. The tests of the analysis build series with known closes, mostly pass them through
 * runWith, and look at rows by position or by code. The last two tests fill a report by hand,
 * because climbers, fallers and promptText work from the stored fields. Bars with a zero or
 * negative close do not count as valid.
 */
#include "research/IndustryStrengthAnalyzer.h"

#include "ResearchFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::linearCloses;
using testing::seriesOf;
using Row = IndustryStrengthReport::Row;

const auto generatedAt = testing::instantOfMs(testing::dayMs("2024-06-03"));

std::vector<std::string> codesOf(const std::vector<Row>& rows)
{
    std::vector<std::string> codes;
    for (const auto& row : rows)
        codes.push_back(row.thscode);
    return codes;
}

// Returns a reference to the first row with this code, so the report must outlive it. The code has
// to be present, because the search result is dereferenced without a check.
const Row& rowOf(const IndustryStrengthReport& report, const std::string& code)
{
    return *std::find_if(
        report.rows.begin(), report.rows.end(), [&](const Row& r) { return r.thscode == code; });
}

// value() throws when there is no report, so this suits only inputs with at least one industry of
// two valid bars; the test for no report calls run directly.
IndustryStrengthReport runWith(const std::vector<SectorSeries>& sectors,
                               const std::optional<SectorSeries>& benchmark = std::nullopt)
{
    return IndustryStrengthAnalyzer::run(generatedAt, benchmark, sectors).value();
}

TEST(IndustryStrengthAnalyzer, HelperTables)
{
    using IndustryStrengthAnalyzer::trailingReturn;
    using IndustryStrengthAnalyzer::turnoverPulse;
    const std::vector<double> six{10, 11, 12, 13, 14, 15};
    // A return over n bars needs n + 1 closes: six closes reach back five bars, from 15 to 10, but
    // not six.
    EXPECT_EQ(trailingReturn(six, 5), 15.0 / 10 - 1);
    EXPECT_EQ(trailingReturn(six, 6), std::nullopt);
    // A zero base cannot be divided by and gives no value, whereas a zero at the end is a plain
    // loss of 100%.
    EXPECT_EQ(trailingReturn(std::vector<double>{0, 1, 2, 3, 4, 5}, 5), std::nullopt);
    EXPECT_EQ(trailingReturn(std::vector<double>{5, 0}, 1), -1);

    std::vector<double> turnovers(20, 1.0);
    EXPECT_EQ(turnoverPulse(std::vector<double>(19, 1.0)), std::nullopt);
    EXPECT_EQ(turnoverPulse(turnovers), 1);
    std::fill(turnovers.end() - 5, turnovers.end(), 3.0);
    // The mean of the last five is set against the mean of the last twenty, which includes those
    // five: (15 * 1 + 5 * 3) / 20 = 1.5.
    EXPECT_DOUBLE_EQ(*turnoverPulse(turnovers), 3 / 1.5);
    EXPECT_EQ(turnoverPulse(std::vector<double>(25, 0.0)), std::nullopt);
}

TEST(IndustryStrengthAnalyzer, Ranks)
{
    const auto ranks = IndustryStrengthAnalyzer::ranks(
        {{"D", std::nullopt}, {"A", 0.1}, {"B", 0.3}, {"C", 0.1}, {"Z", std::nullopt}, {"E", std::nullopt}});
    // Values rank from high to low. Codes without one follow in code order, so E precedes Z
    // although Z was given first.
    EXPECT_EQ(ranks, (std::map<std::string, int>{{"B", 1}, {"A", 2}, {"C", 3}, {"D", 4}, {"E", 5}, {"Z", 6}}));
    // A holds positions 1 and 3, and the map keeps the later one.
    EXPECT_EQ(IndustryStrengthAnalyzer::ranks({{"A", 0.3}, {"B", 0.2}, {"A", 0.1}}),
              (std::map<std::string, int>{{"A", 3}, {"B", 2}}));
}

TEST(IndustryStrengthAnalyzer, NoIndustryWithTwoValidBarsGivesNoReport)
{
    EXPECT_EQ(IndustryStrengthAnalyzer::run(generatedAt, std::nullopt, {}), std::nullopt);
    // A has a single bar, and in B only the 5 is a positive close, so neither reaches two valid
    // bars.
    EXPECT_EQ(IndustryStrengthAnalyzer::run(generatedAt, std::nullopt,
                                            {seriesOf("A", "a", {10}), seriesOf("B", "b", {0, -1, 5})}),
              std::nullopt);
}

TEST(IndustryStrengthAnalyzer, SingleIndustryWithoutBenchmark)
{
    const auto report = runWith({seriesOf("A", "a", linearCloses(30)), seriesOf("B", "one bar", {10})});
    ASSERT_EQ(report.rows.size(), 1u);
    const Row& row = report.rows[0];
    EXPECT_EQ(row.rank, 1);
    EXPECT_EQ(row.previousRank, 1);
    // A lone value has nothing to be compared with, and its percentile is the middle one.
    EXPECT_EQ(row.score, 50);
    EXPECT_EQ(row.rs5, row.ret5);
    EXPECT_EQ(row.rs20, row.ret20);
    EXPECT_EQ(row.rs60, std::nullopt);
    // The fields are the number of industries, then those rising over 20 bars, ahead of the
    // benchmark, above MA20 and with a pulse over 1. Without a benchmark, a positive return
    // already counts as ahead.
    EXPECT_EQ(report.breadth, (IndustryStrengthReport::Breadth{1, 1, 1, 1, 0}));
    EXPECT_EQ(report.benchmarkCode, std::nullopt);
    EXPECT_EQ(report.benchmarkName, std::nullopt);
    EXPECT_EQ(report.benchmarkRet20, std::nullopt);
    EXPECT_EQ(report.generatedAt, generatedAt);
}

TEST(IndustryStrengthAnalyzer, MeasuresOfOneIndustryAgainstTheBenchmark)
{
    // 70 closes 100 … 169; the benchmark 200 … 269 with a zero close that is dropped.
    SectorSeries industry = seriesOf("881121.TI", "半导体", linearCloses(70));
    for (std::size_t i = 0; i < industry.bars.size(); ++i)
        industry.bars[i].turnover = i >= 65 ? 2e8 : 1e8;
    SectorSeries benchmark = seriesOf("000300.SH", "沪深300", linearCloses(70, 200));
    // The position matters: if this bar were kept, the base of the 60-bar return would be index 71
    // - 1 - 60 = 10, this very bar. Once it is dropped, the base is index 9, with close 209.
    benchmark.bars.insert(benchmark.bars.begin() + 10, PriceBar{.date_ms = 1, .close_price = 0});

    const auto report = runWith({industry}, benchmark);
    const Row& row = report.rows[0];
    EXPECT_EQ(row.last, 169);
    EXPECT_DOUBLE_EQ(*row.ret5, 169.0 / 164 - 1);
    EXPECT_DOUBLE_EQ(*row.ret20, 169.0 / 149 - 1);
    EXPECT_DOUBLE_EQ(*row.ret60, 169.0 / 109 - 1);
    EXPECT_DOUBLE_EQ(*row.rs5, (169.0 / 164) / (269.0 / 264) - 1);
    EXPECT_DOUBLE_EQ(*row.rs20, (169.0 / 149) / (269.0 / 249) - 1);
    EXPECT_DOUBLE_EQ(*row.rs60, (169.0 / 109) / (269.0 / 209) - 1);
    EXPECT_DOUBLE_EQ(*row.turnoverPulse, 2e8 / 1.25e8);
    EXPECT_EQ(row.turnover5, 2e8);
    EXPECT_TRUE(row.aboveMA20);
    ASSERT_EQ(row.recentReturns.size(), 20u);
    // Twenty bar-to-bar returns need 21 closes, so the oldest starts from 149, the same base as
    // ret20.
    EXPECT_DOUBLE_EQ(row.recentReturns.front(), 150.0 / 149 - 1);
    EXPECT_DOUBLE_EQ(row.recentReturns.back(), 169.0 / 168 - 1);
    EXPECT_EQ(report.benchmarkCode, "000300.SH");
    EXPECT_EQ(report.benchmarkName, "沪深300");
    EXPECT_DOUBLE_EQ(*report.benchmarkRet20, 269.0 / 249 - 1);
    // The benchmark is found behind another index and handed back unchanged, its zero bar
    // included.
    EXPECT_EQ(IndustryStrengthAnalyzer::findBenchmark({seriesOf("000001.SH", "上证", {1, 2}), benchmark}), benchmark);
    EXPECT_EQ(IndustryStrengthAnalyzer::findBenchmark({seriesOf("000001.SH", "上证", {1, 2})}), std::nullopt);

    // A benchmark too short for its returns still names itself; every rs is then the plain return.
    const auto shortBench = runWith({industry}, seriesOf("000300.SH", "沪深300", {1}));
    EXPECT_EQ(shortBench.benchmarkName, "沪深300");
    EXPECT_EQ(shortBench.benchmarkRet5, std::nullopt);
    EXPECT_EQ(shortBench.rows[0].rs20, shortBench.rows[0].ret20);
}

TEST(IndustryStrengthAnalyzer, LengthsThatSwitchMeasuresOn)
{
    struct Expect {
        std::size_t closes;
        bool ret5, ret20, ret60, previousRank, pulse, aboveMA20;
    };
    // previousRank starts at 26 closes: rs20 needs 21, and five more allow it to be taken five
    // bars earlier. The closes rise, so aboveMA20 is false only where there are too few of them.
    const std::vector<Expect> rows{
        {5, false, false, false, false, false, false}, {6, true, false, false, false, false, false},
        {19, true, false, false, false, false, false}, {21, true, true, false, false, true, true},
        {25, true, true, false, false, true, true},    {26, true, true, false, true, true, true},
        {61, true, true, true, true, true, true},
    };
    for (const auto& e : rows) {
        const auto report = runWith({seriesOf("A", "a", linearCloses(e.closes))});
        const Row& row = report.rows[0];
        EXPECT_EQ(row.ret5.has_value(), e.ret5) << e.closes;
        EXPECT_EQ(row.ret20.has_value(), e.ret20) << e.closes;
        EXPECT_EQ(row.ret60.has_value(), e.ret60) << e.closes;
        EXPECT_EQ(row.previousRank.has_value(), e.previousRank) << e.closes;
        EXPECT_EQ(row.turnoverPulse.has_value(), e.pulse) << e.closes;
        EXPECT_EQ(row.aboveMA20, e.aboveMA20) << e.closes;
    }
    SectorSeries three = seriesOf("A", "a", {1, 2, 3});
    three.bars[0].turnover = 3;
    three.bars[1].turnover.reset();
    three.bars[2].turnover = 9;
    // A missing turnover counts as 0 and keeps its place in the mean, which divides by the bars
    // there are: (3 + 0 + 9) / 3 = 4.
    EXPECT_EQ(runWith({three}).rows[0].turnover5, 4);
}

TEST(IndustryStrengthAnalyzer, ScoresArePercentilesOfTheRelativeStrengths)
{
    // Each series ends with returns r over 5, 20 and 60 bars: 61 closes, flat but for the last one.
    const auto endingUp = [](std::string code, double r, std::size_t n = 61) {
        // Each base close is 100, so r is the return over every span the length allows; 61 closes
        // are the fewest that give the 60-bar one.
        std::vector<double> closes(n, 100.0);
        closes.back() = 100 * (1 + r);
        return seriesOf(code, code, closes);
    };
    auto report = runWith({endingUp("B", 0.02), endingUp("A", 0.01), endingUp("C", 0.03)});
    EXPECT_EQ(codesOf(report.rows), (std::vector<std::string>{"C", "B", "A"}));
    // The percentile is the share of the other values that lie below: 0 of 2, 1 of 2 and 2 of 2.
    EXPECT_EQ(rowOf(report, "A").score, 0);
    EXPECT_EQ(rowOf(report, "B").score, 50);
    EXPECT_EQ(rowOf(report, "C").score, 100);
    EXPECT_EQ(rowOf(report, "C").rank, 1);
    EXPECT_EQ(rowOf(report, "A").rank, 3);

    // Scored on rs5 alone (its weight renormalised); the others on all three.
    report = runWith({endingUp("A", 0.01), endingUp("B", 0.02), endingUp("S", 0.05, 10)});
    EXPECT_EQ(rowOf(report, "S").score, 100);
    EXPECT_EQ(rowOf(report, "A").score, 0);
    // On rs5 B is the middle of three, 50; on rs20 and rs60, which S lacks, it leads A with 100.
    // That makes 10 + 50 + 30 = 90.
    EXPECT_EQ(rowOf(report, "B").score, 50 * 0.2 / 1 + 100 * 0.5 + 100 * 0.3);

    report = runWith({endingUp("A", 0.01), endingUp("B", 0.01)});
    // Neither of two equal values has one below it, so both get 0, not 50.
    EXPECT_EQ(rowOf(report, "A").score, 0);
    EXPECT_EQ(rowOf(report, "B").score, 0);
    EXPECT_EQ(rowOf(report, "A").rank, 1); // equal rs20: input order
    EXPECT_EQ(codesOf(report.rows), (std::vector<std::string>{"B", "A"})); // equal score and rs20: later name first
}

TEST(IndustryStrengthAnalyzer, RanksNowAndFiveBarsEarlier)
{
    // A led until five bars ago, then B overtook it; C has too few bars for any rank by rs20.
    std::vector<double> a = linearCloses(30, 100, 2);
    std::vector<double> b = linearCloses(30, 100, 1);
    // Lifts B's last five closes to 148.8 … 153.76. Over 20 bars B now gains 153.76 / 109 - 1,
    // about 41%, against A's 158 / 118 - 1, about 34%. Five bars ago it was 124 / 104 - 1, about
    // 19%, against 148 / 108 - 1, about 37%.
    for (int i = 0; i < 5; ++i)
        b[25 + i] = b[24] * (1.2 + 0.01 * i);
    const auto report = runWith({seriesOf("A", "a", a), seriesOf("B", "b", b), seriesOf("C", "c", {1, 2})});
    EXPECT_EQ(rowOf(report, "B").rank, 1);
    EXPECT_EQ(rowOf(report, "B").previousRank, 2);
    EXPECT_EQ(rowOf(report, "A").rank, 2);
    EXPECT_EQ(rowOf(report, "A").previousRank, 1);
    EXPECT_EQ(rowOf(report, "C").rank, 3);
    EXPECT_EQ(rowOf(report, "C").previousRank, std::nullopt);
    // A climber needs an earlier rank to compare with, so C is in neither list.
    EXPECT_EQ(codesOf(report.climbers()), std::vector<std::string>{"B"});
    EXPECT_EQ(codesOf(report.fallers()), std::vector<std::string>{"A"});

    // The same code twice: both rows take the later position.
    const auto twice = runWith({seriesOf("A", "a", a), seriesOf("A", "a again", b)});
    EXPECT_EQ(twice.rows[0].rank, 2);
    EXPECT_EQ(twice.rows[1].rank, 2);
}

TEST(IndustryStrengthAnalyzer, DatesComeFromValidBarsOnly)
{
    SectorSeries longer = seriesOf("A", "a", linearCloses(30), "2024-04-01");
    longer.bars.back().close_price = 0; // the last bar, 2024-04-30, is not valid
    const SectorSeries later = seriesOf("B", "b", linearCloses(3), "2024-05-10");
    const auto report = runWith({later, longer});
    // Without its last bar A has 29 valid dates, and the last 20 of them run from 10 to 29 April.
    // They come from A although B is given first and ends later; dataDate is the latest valid date
    // of either.
    ASSERT_EQ(report.recentDates.size(), 20u);
    EXPECT_EQ(report.recentDates.front(), "2024-04-10");
    EXPECT_EQ(report.recentDates.back(), "2024-04-29");
    EXPECT_EQ(report.dataDate, "2024-05-12");
}

TEST(IndustryStrengthReport, ClimbersAndFallers)
{
    const auto row = [](std::string code, int rank, std::optional<int> previous) {
        return Row{.thscode = std::move(code), .rank = rank, .previousRank = previous};
    };
    const IndustryStrengthReport report{.rows = {row("A", 5, 7), row("B", 1, 4), row("C", 2, std::nullopt),
                                                 row("D", 3, 3), row("E", 6, 4), row("F", 4, 6), row("G", 7, 2)}};
    // B moved up by 3, A and F by 2 each. That tie keeps row order, not rank order, as F's rank of
    // 4 is better than A's 5. D has not moved and is left out.
    EXPECT_EQ(codesOf(report.climbers()), (std::vector<std::string>{"B", "A", "F"}));
    EXPECT_EQ(codesOf(report.fallers()), (std::vector<std::string>{"G", "E"}));
}

TEST(IndustryStrengthReport, PromptText)
{
    const auto row = [](std::string name, int score, std::optional<double> rs20, std::optional<double> pulse, int rank,
                        std::optional<int> previous) {
        return Row{.thscode = name,
                   .name = name,
                   .rs20 = rs20,
                   .turnoverPulse = pulse,
                   .rank = rank,
                   .previousRank = previous,
                   .score = score};
    };
    IndustryStrengthReport report{
        .generatedAt = generatedAt,
        .dataDate = "2024-06-03",
        .benchmarkCode = "000300.SH",
        .benchmarkName = "沪深300",
        .benchmarkRet5 = 0.01,
        .benchmarkRet20 = -0.0234,
        .rows = {row("半导体", 95, 0.0123, 1.25, 2, 5), row("银行", 80, -0.005, std::nullopt, 1, std::nullopt),
                 row("证券", 60, 0.2, 0.8, 4, 1), row("煤炭", 40, std::nullopt, 1, 4, 4),
                 row("医药", 10, -0.1, 2, 5, 6)},
        .breadth = {5, 2, 2, 3, 2},
    };
    const std::string method =
        "\n口径:相对强度 = (1+行业区间涨跌)/(1+基准区间涨跌)−1;成交额脉冲 = 5 日均额 / 20 日均额;"
        "强度分 = RS5/RS20/RS60 百分位 × 0.2/0.5/0.3;名次按 RS20。仅供研究参考,不构成投资建议。";
    // Ratios print as percentages and missing values as a dash. An arrow needs an earlier rank
    // that differs: 半导体 went from 5 to 2, ↑3, while 煤炭 stayed at 4 and 银行 has no earlier rank. The
    // weakest are read from the back of the rows, without pulse or arrow.
    EXPECT_EQ(report.promptText(),
              "【行业强度作战矩阵 · 数据日 2024-06-03 · 5 个同花顺行业指数】\n"
              "基准 沪深300:5日1% / 20日-2.34% / 60日—\n"
              "市场宽度:20 日上涨 2/5,跑赢基准 2/5,站上 MA20 3/5,成交额脉冲 > 1 的 2/5\n"
              "最强行业:半导体(分95,RS20 1.23%,脉冲 1.25,↑3);银行(分80,RS20 -0.5%,脉冲 —);"
              "证券(分60,RS20 20%,脉冲 0.8,↓3);煤炭(分40,RS20 —,脉冲 1);医药(分10,RS20 -10%,脉冲 2,↑1)\n"
              "最弱行业:医药(分10,RS20 -10%);煤炭(分40,RS20 —);证券(分60,RS20 20%);银行(分80,RS20 -0.5%);"
              "半导体(分95,RS20 1.23%)\n"
              "排名上升:半导体 ↑3 医药 ↑1" +
                  method);

    // No benchmark, nothing climbing, more rows than either list names.
    report.benchmarkName.reset();
    report.rows.clear();
    for (int i = 0; i < 12; ++i)
        report.rows.push_back(row("r" + std::to_string(i), 90 - i, 0.01, std::nullopt, i + 1, i + 1));
    report.breadth = {12, 0, 0, 0, 0};
    // The missing name alone selects the no-benchmark line, as the code and returns are still set.
    // Breadth is printed as stored: 0/12 are ahead although each rs20 is positive. The strongest
    // stop at ten, r0 to r9, and the weakest at eight, r11 back to r4, so the lists overlap.
    EXPECT_EQ(report.promptText(),
              "【行业强度作战矩阵 · 数据日 2024-06-03 · 12 个同花顺行业指数】\n"
              "无基准(相对强度 = 绝对涨跌)\n"
              "市场宽度:20 日上涨 0/12,跑赢基准 0/12,站上 MA20 0/12,成交额脉冲 > 1 的 0/12\n"
              "最强行业:r0(分90,RS20 1%,脉冲 —);r1(分89,RS20 1%,脉冲 —);r2(分88,RS20 1%,脉冲 —);"
              "r3(分87,RS20 1%,脉冲 —);r4(分86,RS20 1%,脉冲 —);r5(分85,RS20 1%,脉冲 —);r6(分84,RS20 1%,脉冲 —);"
              "r7(分83,RS20 1%,脉冲 —);r8(分82,RS20 1%,脉冲 —);r9(分81,RS20 1%,脉冲 —)\n"
              "最弱行业:r11(分79,RS20 1%);r10(分80,RS20 1%);r9(分81,RS20 1%);r8(分82,RS20 1%);r7(分83,RS20 1%);"
              "r6(分84,RS20 1%);r5(分85,RS20 1%);r4(分86,RS20 1%)\n"
              "排名上升:无" +
                  method);
}

} // namespace
} // namespace vantrel
