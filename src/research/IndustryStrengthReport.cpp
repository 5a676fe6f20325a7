/*
 * Turns the ranked industry rows into a Chinese text for a prompt and picks out the rows whose
 * rank moved. promptText() takes the strongest industries from the head of `rows` and the weakest
 * from its tail, so it depends on the rows already being in score order and does no sorting by
 * score. climbers() and fallers() share one filter and sort, and the text uses only the climbers.
 */
#include "research/IndustryStrengthReport.h"

#include "research/ReportText.h"

#include <algorithm>

namespace vantrel {
namespace {

using ReportText::fractionPercent;
using Row = IndustryStrengthReport::Row;

constexpr std::size_t strongestIndustriesInText = 10;
constexpr std::size_t weakestIndustriesInText = 8;
constexpr std::size_t climbersInText = 6;

// Returns copies, so the result does not depend on the report staying alive. A shift of 0 matches
// neither direction.
std::vector<Row> shifted(const std::vector<Row>& rows, bool climbed)
{
    std::vector<Row> picked;
    for (const Row& row : rows)
        if (row.previousRank && (climbed ? row.rankShift() > 0 : row.rankShift() < 0))
            picked.push_back(row);
    // Fallers sort ascending because their shifts are negative: -5 comes before -2, which puts the
    // biggest drop first.
    std::stable_sort(picked.begin(), picked.end(), [climbed](const Row& a, const Row& b) {
        return climbed ? a.rankShift() > b.rankShift() : a.rankShift() < b.rankShift();
    });
    return picked;
}

// The arrow carries the sign, so the number is written positive: from rank 12 to 7 gives ",↑5",
// from 7 to 12 gives ",↓5".
std::string shiftMark(const Row& row)
{
    const int shift = row.rankShift();
    if (shift > 0)
        return ",↑" + std::to_string(shift);
    if (shift < 0)
        return ",↓" + std::to_string(-shift);
    return "";
}

std::string strongItem(const Row& row)
{
    return row.name + "(分" + std::to_string(row.score) + ",RS20 " + fractionPercent(row.rs20) + ",脉冲 " +
        ReportText::number(row.turnoverPulse) + shiftMark(row) + ")";
}

std::string weakItem(const Row& row)
{
    return row.name + "(分" + std::to_string(row.score) + ",RS20 " + fractionPercent(row.rs20) + ")";
}

} // namespace

std::vector<Row> IndustryStrengthReport::climbers() const
{
    return shifted(rows, true);
}

std::vector<Row> IndustryStrengthReport::fallers() const
{
    return shifted(rows, false);
}

std::string IndustryStrengthReport::promptText() const
{
    const std::string total = std::to_string(breadth.total);
    std::string text =
        "【行业强度作战矩阵 · 数据日 " + dataDate + " · " + std::to_string(rows.size()) + " 个同花顺行业指数】\n";
    // Without a benchmark its return counts as 0 in the formula given at the end of the text,
    // (1+r)/(1+0)−1 = r, which is why that branch calls relative strength the absolute change.
    if (benchmarkName)
        text += "基准 " + *benchmarkName + ":5日" + fractionPercent(benchmarkRet5) + " / 20日" +
            fractionPercent(benchmarkRet20) + " / 60日" + fractionPercent(benchmarkRet60);
    else
        text += "无基准(相对强度 = 绝对涨跌)";

    text += "\n市场宽度:20 日上涨 " + std::to_string(breadth.positive20) + "/" + total + ",跑赢基准 " +
        std::to_string(breadth.outperform20) + "/" + total + ",站上 MA20 " + std::to_string(breadth.aboveMA20) + "/" +
        total + ",成交额脉冲 > 1 的 " + std::to_string(breadth.pulseAbove1) + "/" + total;

    std::vector<std::string> strong;
    for (std::size_t i = 0; i < std::min(rows.size(), strongestIndustriesInText); ++i)
        strong.push_back(strongItem(rows[i]));
    text += "\n最强行业:" + ReportText::join(strong, ";");

    // Walks back from the last row, so the weakest comes first. With fewer than 18 rows the two
    // lists overlap: of 12 rows, the strong list takes indexes 0 to 9 and the weak list 11 down to
    // 4.
    std::vector<std::string> weak;
    for (std::size_t i = 0; i < std::min(rows.size(), weakestIndustriesInText); ++i)
        weak.push_back(weakItem(rows[rows.size() - 1 - i]));
    text += "\n最弱行业:" + ReportText::join(weak, ";");

    const auto climbed = climbers();
    std::vector<std::string> climbing;
    for (std::size_t i = 0; i < std::min(climbed.size(), climbersInText); ++i)
        climbing.push_back(climbed[i].name + " ↑" + std::to_string(climbed[i].rankShift()));
    text += "\n排名上升:" + (climbing.empty() ? std::string("无") : ReportText::join(climbing, " "));

    // These formulas and weights are plain text; nothing here computes them, so they must be kept
    // in step with the code that fills the rows.
    text += "\n口径:相对强度 = (1+行业区间涨跌)/(1+基准区间涨跌)−1;成交额脉冲 = 5 日均额 / 20 日均额;"
            "强度分 = RS5/RS20/RS60 百分位 × 0.2/0.5/0.3;名次按 RS20。仅供研究参考,不构成投资建议。";
    return text;
}

} // namespace vantrel
