/*
 * Scores a fixed table of price factors by how well their value on a day lines up with the
 * following day's return. A run builds one outcome list, evaluates each factor on the same days,
 * and derives both a rank correlation and a top-minus-bottom spread from a single sorted order of
 * the factor's values. The public averageRanks, spearman and quantileSpread wrap the same helpers
 * but add the sorting, and the latter two also check sizes that the helpers take for granted. The
 * report's text lists the rankings in their stored order.
 */
#include "quant/FactorMiner.h"

#include "quant/CloseCheck.h"
#include "quant/PriceFeatures.h"
#include "quant/QuantError.h"
#include "quant/QuantMath.h"
#include "quant/QuantText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace vantrel {
namespace FactorMiner {
namespace {

using Index = std::uint32_t;

struct Factor {
    const char* name;
    // Must read only what is known at the close of day t: closes up to index t and returns up to t
    // - 1, since returns[t] is the outcome being predicted.
    double (*compute)(std::span<const double> closes, std::span<const double> returns, std::size_t t);
};

double bias(std::span<const double> closes, std::size_t t, std::size_t window)
{
    const double mean = PriceFeatures::trailingMean(closes, t, window);
    return mean == 0 ? 0.0 : closes[t] / mean - 1;
}

// A plain sum over the window's up and down returns, without smoothing.
double rsi(std::span<const double> returns, std::size_t t, std::size_t window)
{
    double gains = 0;
    double losses = 0;
    // Needs t >= window, or the unsigned start index wraps. The latest return used is returns[t -
    // 1].
    for (std::size_t k = t - window; k < t; ++k)
        if (returns[k] > 0)
            gains += returns[k];
        else if (returns[k] < 0)
            losses += returns[k];
    // Losses are summed as negative numbers, so gains - losses is the total movement: gains 0.03
    // and losses -0.01 give 100 * 0.03 / 0.04 = 75. A window without movement gives the neutral
    // 50.
    return gains - losses > 0 ? 100 * gains / (gains - losses) : 50.0;
}

double pricePosition(std::span<const double> closes, std::size_t t, std::size_t window)
{
    // The window ends at day t itself, so closes[t] lies between the low and the high and the
    // result stays within 0 to 1. With low 10, high 14 and close 13 it is 0.75; a flat window
    // gives 0.5 instead of dividing by zero.
    const auto recent = closes.subspan(t + 1 - window, window);
    const auto [lo, hi] = std::minmax_element(recent.begin(), recent.end());
    return *lo < *hi ? (closes[t] - *lo) / (*hi - *lo) : 0.5;
}

using C = std::span<const double>;
// The lambdas must stay free of captures to convert to the plain function pointer in Factor. Table
// order matters too: it decides the ranking between factors with equal |IC|.
const std::array<Factor, 9> factors{{
    {"反转1日", [](C, C r, std::size_t t) { return -r[t - 1]; }},
    {"动量5日", [](C c, C, std::size_t t) { return PriceFeatures::momentum(c, t, 5); }},
    {"动量10日", [](C c, C, std::size_t t) { return PriceFeatures::momentum(c, t, 10); }},
    {"动量20日", [](C c, C, std::size_t t) { return PriceFeatures::momentum(c, t, 20); }},
    {"乖离5日", [](C c, C, std::size_t t) { return bias(c, t, 5); }},
    {"乖离20日", [](C c, C, std::size_t t) { return bias(c, t, 20); }},
    {"波动10日", [](C, C r, std::size_t t) { return PriceFeatures::trailingVolatility(r, t, 10); }},
    {"RSI14", [](C, C r, std::size_t t) { return rsi(r, t, 14); }},
    {"价格位置20日", [](C c, C, std::size_t t) { return pricePosition(c, t, 20); }},
}};

// Indices ascending by value; equal values keep index order.
std::vector<Index> stableOrder(std::span<const double> values)
{
    std::vector<Index> order(values.size());
    std::iota(order.begin(), order.end(), Index{0});
    std::stable_sort(order.begin(), order.end(), [&](Index a, Index b) { return values[a] < values[b]; });
    return order;
}

// Expects order to sort values ascending, so that equal values are adjacent and can be found as
// one run from i to j.
std::vector<double> ranksInOrder(std::span<const double> values, const std::vector<Index>& order)
{
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]])
            ++j;
        // The mean of the 1-based positions i + 1 to j + 1. For sorted values 3, 5, 5, 8 the
        // middle run has i = 1 and j = 2, so both get 2.5 and the ranks are 1, 2.5, 2.5, 4.
        const double rank = static_cast<double>(i + j) / 2 + 1;
        for (std::size_t p = i; p <= j; ++p)
            ranks[order[p]] = rank;
        i = j + 1;
    }
    return ranks;
}

// Divides by the count, so the list must not be empty.
double mean(std::span<const double> values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

double correlationOfRanks(std::span<const double> ra, std::span<const double> rb)
{
    const double ma = mean(ra);
    const double mb = mean(rb);
    double cov = 0;
    double va = 0;
    double vb = 0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        const double da = ra[i] - ma;
        const double db = rb[i] - mb;
        cov += da * db;
        va += da * da;
        vb += db * db;
    }
    // A constant list has zero variance and no defined correlation; it scores 0, which puts such a
    // factor last in the ranking.
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

double spreadInOrder(std::span<const double> outcomes, const std::vector<Index>& order)
{
    const std::size_t m = order.size();
    // Integer division rounds down: 39 samples give k = 11. At least 4 samples are needed, since k
    // = 0 would end in 0 / 0. Because k is under half of m, the two groups never overlap.
    const std::size_t k = 3 * m / 10;
    double bottom = 0;
    for (std::size_t p = 0; p < k; ++p)
        bottom += outcomes[order[p]];
    double top = 0;
    for (std::size_t p = m - k; p < m; ++p)
        top += outcomes[order[p]];
    return top / static_cast<double>(k) - bottom / static_cast<double>(k);
}

} // namespace

std::vector<double> averageRanks(std::span<const double> values)
{
    return ranksInOrder(values, stableOrder(values));
}

double spearman(std::span<const double> a, std::span<const double> b)
{
    if (a.size() < 2 || a.size() != b.size())
        return 0;
    return correlationOfRanks(averageRanks(a), averageRanks(b));
}

double quantileSpread(std::span<const double> factor, std::span<const double> outcomes)
{
    if (factor.size() <= 9 || factor.size() != outcomes.size())
        return 0;
    return spreadInOrder(outcomes, stableOrder(factor));
}

FactorReport run(std::span<const double> closes)
{
    constexpr int minimumCloses = 60;
    if (closes.size() < minimumCloses)
        throw QuantError::tooShort(minimumCloses);
    requireUsableCloses(closes);

    const std::size_t n = closes.size();
    const auto returns = QuantMath::dailyReturns(closes);
    // Samples are days 20 to n - 2: the first 20 days are left for the look-back windows, and the
    // last day has no next-day return. The minimum of 60 closes gives 39 samples.
    const std::size_t m = n - 21;

    std::vector<double> outcomes(m);
    // Outcome s belongs to day 20 + s, the same offset the factor loop uses; shifting one without
    // the other would pair factors with the wrong day's return.
    for (std::size_t s = 0; s < m; ++s)
        outcomes[s] = returns[20 + s];
    // The outcome ranks are the same for every factor: rank them once.
    const auto outcomeRanks = averageRanks(outcomes);

    FactorReport report;
    report.days = static_cast<int>(n);
    report.samples = static_cast<int>(m);
    report.rankings.reserve(factors.size());
    std::vector<double> values(m);
    for (const Factor& factor : factors) {
        for (std::size_t s = 0; s < m; ++s)
            values[s] = factor.compute(closes, returns, 20 + s);
        // One stable order serves both the ranks and the quantile spread.
        const auto order = stableOrder(values);
        // Gives what spearman and quantileSpread would, without sorting again. Their size checks
        // can be skipped because m is at least 39 and the lists have equal length.
        report.rankings.push_back({factor.name, correlationOfRanks(ranksInOrder(values, order), outcomeRanks),
                                   spreadInOrder(outcomes, order)});
    }
    // Sorts by magnitude, so an IC of -0.2 ranks ahead of 0.1: a factor that predicts in reverse
    // is still informative.
    std::stable_sort(
        report.rankings.begin(), report.rankings.end(),
        [](const FactorReport::Ranking& a, const FactorReport::Ranking& b) { return std::abs(a.ic) > std::abs(b.ic); });
    return report;
}

} // namespace FactorMiner

std::string FactorReport::promptText() const
{
    std::string text = "【因子挖掘 · " + sourceName + " · " + symbol + " · 近" + std::to_string(days) + "日 · " +
        std::to_string(samples) +
        " 个样本】\n对次日收益的 Spearman 秩相关 IC(按预测力 |IC| 降序);多空分层 = 因子最高30%日 vs "
        "最低30%日的次日均收益差\n";
    // The separator goes before each line but the first, so the text has no trailing newline.
    for (std::size_t i = 0; i < rankings.size(); ++i) {
        if (i > 0)
            text += "\n";
        text += rankings[i].name + ": IC " + QuantText::number(rankings[i].ic) + ";多空分层日均收益差 " +
            QuantText::fractionPercent(rankings[i].spread);
    }
    return text;
}

} // namespace vantrel
