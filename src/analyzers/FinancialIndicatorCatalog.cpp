/*
 * Translates indicator and ability ids into Chinese names and formats indicator values for
 * display. Two lookup tables are built on first use and then shared by every call. An id that is
 * not listed is shown as it is, so new ids still give readable output. Whether a value gets a
 * percent sign depends on the words in its name, and display combines that answer with the parsed
 * number.
 */
#include "analyzers/FinancialIndicatorCatalog.h"

#include "analyzers/FinancialFigures.h"
#include "data/NumberFormat.h"
#include "data/ValueRange.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

namespace vantrel {

namespace {

// Matched anywhere within a name, so a new table entry gets its percent sign through its wording.
// 现金比率 has one, while 流动比率 and 速动比率 contain none of these words and are shown as plain multiples.
constexpr std::array<std::string_view, 9> percentWords = {
    "增长率", "毛利率", "净利率", "收益率", "资产负债率", "现金比率", "现金含量", "现金比率", "扩张率",
};

bool containsPercentWord(std::string_view name)
{
    for (const auto word : percentWords)
        if (name.find(word) != std::string_view::npos)
            return true;
    return false;
}

// The name is a view, so it must refer to text that lives as long as the table; the string
// literals below do.
struct IndicatorName {
    std::string_view name;
    bool percent; // whether the name holds a percentage word, found once
};

const std::unordered_map<std::string_view, IndicatorName>& indicatorNames()
{
    // The lambda runs once, at the first call, and the language makes that initialization safe
    // when several threads arrive together. Later calls only read the table.
    static const auto table = [] {
        constexpr std::pair<std::string_view, std::string_view> pairs[] = {
            {"total_assets_growth_ratio", "总资产增长率"},
            {"net_profit_yoy_growth_ratio", "净利润同比增长率"},
            {"operating_income_yoy_growth_ratio", "营业收入同比增长率"},
            {"operating_profit_yoy_growth_ratio", "营业利润同比增长率"},
            {"calculate_operating_income_yoy_growth_ratio", "营业收入同比增长率"},
            {"calculate_operating_profit_yoy_growth_ratio", "营业利润同比增长率"},
            {"calculate_parent_holder_net_profit_yoy_growth_ratio", "归母净利润同比增长率"},
            {"fixed_asset_invest_expansion_ratio", "固定资产投资扩张率"},
            {"sale_gross_margin", "销售毛利率"},
            {"sale_net_interest_ratio", "销售净利率"},
            {"total_assets_net_ratio", "总资产收益率"},
            {"index_deduct_weighted_avg_roe", "扣非加权净资产收益率"},
            {"index_weighted_avg_roe", "加权净资产收益率"},
            {"current_ratio", "流动比率"},
            {"quick_ratio", "速动比率"},
            {"assets_debt_ratio", "资产负债率"},
            {"cash_ratio", "现金比率"},
            {"earned_interest_multiple", "已获利息倍数"},
            {"long_term_debt_equity_ratio", "长期负债权益比率"},
            {"total_assets_turnover_ratio", "总资产周转率"},
            {"inventory_turnover_ratio", "存货周转率"},
            {"current_assets_turnover_ratio", "流动资产周转率"},
            {"receive_account_turnover_ratio", "应收账款周转率"},
            {"cash_operating_index", "现金营运指数"},
            {"operating_cash_flow_net_divide_income", "销售现金比率"},
            {"net_profit_cash_content", "净利润现金含量"},
            {"operating_cash_net_yoy_growth_ratio", "现金流量净额增长率"},
            {"cash_meet_invest_ratio", "现金满足投资比率"},
        };
        std::unordered_map<std::string_view, IndicatorName> names;
        // emplace does not overwrite, so if an id were listed twice, the first entry would stay.
        for (const auto& [id, name] : pairs)
            names.emplace(id, IndicatorName{name, containsPercentWord(name)});
        return names;
    }();
    return table;
}

const std::unordered_map<std::string_view, std::string_view>& abilityNames()
{
    static const std::unordered_map<std::string_view, std::string_view> table = {
        {"growth", "成长能力"},    {"profitability", "盈利能力"}, {"solvency", "偿债能力"},
        {"operation", "营运能力"}, {"cash-flow", "现金流"},
    };
    return table;
}

} // namespace

std::string FinancialIndicatorCatalog::name(std::string_view indexId)
{
    const auto& names = indicatorNames();
    const auto found = names.find(indexId);
    // For an unknown id the view refers to the caller's text; building a string from it lets the
    // result outlive that text.
    return std::string(found == names.end() ? indexId : found->second.name);
}

std::string FinancialIndicatorCatalog::abilityName(std::string_view ability)
{
    const auto& names = abilityNames();
    const auto found = names.find(ability);
    return std::string(found == names.end() ? ability : found->second);
}

bool FinancialIndicatorCatalog::isPercent(std::string_view indexId)
{
    const auto& names = indicatorNames();
    const auto found = names.find(indexId);
    // A listed id uses the answer stored with its name. An unlisted one has no name, so the words
    // are searched in the id itself, the same text that name() would show for it.
    return found == names.end() ? containsPercentWord(indexId) : found->second.percent;
}

std::string FinancialIndicatorCatalog::display(const FinancialIndicator& indicator)
{
    // The value arrives as text and may be missing or not a number; both end as the dash, not as
    // zero.
    const auto number = ValueRanges::signedAmount.numberOfText(indicator.value, DecimalText::Blanks::trimmed);
    if (!number)
        return std::string(FinancialFigures::absent);
    auto text = NumberFormat::number(*number);
    // The sign is added without multiplying by 100, because these values are already in percent:
    // 12.5 becomes 12.5%. FinancialFigures::percent takes fractions instead, so the two must not
    // be swapped.
    if (isPercent(indicator.index_id))
        text += '%';
    return text;
}

} // namespace vantrel
