/*
 * These tests pin how catalogue identifiers become Chinese names, percent flags and display text.
 * Tables of input and expected result drive the checks, each failure printing the row's
 * identifier. The display rows sit in a shared table that one helper runs twice, first under the
 * process's usual locale and then while a German one is held, so that both runs must give the same
 * text. The last test calls the lookups from eight threads at once.
 */
#include "analyzers/FinancialIndicatorCatalog.h"

#include "support/GermanProcessLocale.h"

#include <gtest/gtest.h>

#include <iostream>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

// Every identifier of the catalogue with its name and whether it is written with "%".
const struct {
    const char* id;
    const char* name;
    // The flag can't be derived from the ending of the name: 现金比率 is a percentage while 现金满足投资比率,
    // also ending in 比率, is not.
    bool percent;
} indicatorRows[] = {
    {"total_assets_growth_ratio", "总资产增长率", true},
    {"net_profit_yoy_growth_ratio", "净利润同比增长率", true},
    {"operating_income_yoy_growth_ratio", "营业收入同比增长率", true},
    {"operating_profit_yoy_growth_ratio", "营业利润同比增长率", true},
    {"calculate_operating_income_yoy_growth_ratio", "营业收入同比增长率", true},
    {"calculate_operating_profit_yoy_growth_ratio", "营业利润同比增长率", true},
    {"calculate_parent_holder_net_profit_yoy_growth_ratio", "归母净利润同比增长率", true},
    {"fixed_asset_invest_expansion_ratio", "固定资产投资扩张率", true},
    {"sale_gross_margin", "销售毛利率", true},
    {"sale_net_interest_ratio", "销售净利率", true},
    {"total_assets_net_ratio", "总资产收益率", true},
    {"index_deduct_weighted_avg_roe", "扣非加权净资产收益率", true},
    {"index_weighted_avg_roe", "加权净资产收益率", true},
    {"current_ratio", "流动比率", false},
    {"quick_ratio", "速动比率", false},
    {"assets_debt_ratio", "资产负债率", true},
    {"cash_ratio", "现金比率", true},
    {"earned_interest_multiple", "已获利息倍数", false},
    {"long_term_debt_equity_ratio", "长期负债权益比率", false},
    {"total_assets_turnover_ratio", "总资产周转率", false},
    {"inventory_turnover_ratio", "存货周转率", false},
    {"current_assets_turnover_ratio", "流动资产周转率", false},
    {"receive_account_turnover_ratio", "应收账款周转率", false},
    {"cash_operating_index", "现金营运指数", false},
    {"operating_cash_flow_net_divide_income", "销售现金比率", true},
    {"net_profit_cash_content", "净利润现金含量", true},
    {"operating_cash_net_yoy_growth_ratio", "现金流量净额增长率", true},
    {"cash_meet_invest_ratio", "现金满足投资比率", false},
};

TEST(FinancialIndicatorCatalog, NamesIndicatorsAndTellsPercentagesByTheirNames)
{
    for (const auto& row : indicatorRows) {
        EXPECT_EQ(FinancialIndicatorCatalog::name(row.id), row.name) << row.id;
        EXPECT_EQ(FinancialIndicatorCatalog::isPercent(row.id), row.percent) << row.id;
    }
    // Identifiers match exactly, so a capital letter or a trailing space makes one unknown, and an
    // unknown one comes back as its own name. The English words "growth_ratio" don't make it a
    // percentage, whereas the Chinese 增长率 does.
    const struct {
        const char* id;
        bool percent;
    } unknownRows[] = {
        {"Sale_Gross_Margin", false}, {"sale_gross_margin ", false}, {"new_growth_ratio", false}, {"", false},
        {"自定义增长率", true}, // an unknown identifier is tested by its own text
    };
    for (const auto& row : unknownRows) {
        EXPECT_EQ(FinancialIndicatorCatalog::name(row.id), row.id) << row.id;
        EXPECT_EQ(FinancialIndicatorCatalog::isPercent(row.id), row.percent) << row.id;
    }
}

TEST(FinancialIndicatorCatalog, NamesAbilities)
{
    // The last three rows are unknown keys, returned unchanged: an underscore in place of the
    // hyphen or a capital G is enough to miss.
    const std::pair<const char*, const char*> rows[] = {
        {"growth", "成长能力"},  {"profitability", "盈利能力"}, {"solvency", "偿债能力"}, {"operation", "营运能力"},
        {"cash-flow", "现金流"}, {"cash_flow", "cash_flow"},    {"Growth", "Growth"},     {"", ""},
    };
    for (const auto& [id, name] : rows)
        EXPECT_EQ(FinancialIndicatorCatalog::abilityName(id), name) << id;
}

struct DisplayRow {
    const char* id;
    // Absent and empty are different inputs here, though both are shown as a dash.
    std::optional<std::string> value;
    const char* shown;
};

// Blanks around a number are dropped, including the no-break, em and ideographic spaces, but what
// remains must be a decimal number to its last character, so "1.5x" and an embedded NUL give the
// dash. Precision varies: 1234.5678 keeps two decimals and -0.123456 keeps four.
const DisplayRow displayRows[] = {
    {"current_ratio", std::nullopt, "—"},
    {"current_ratio", "", "—"},
    {"current_ratio", "   ", "—"},
    {"current_ratio", "\t \u00a0\u3000", "—"},
    {"current_ratio", "--", "—"},
    {"current_ratio", "1.5", "1.5"},
    {"current_ratio", "1,5", "—"},
    {"current_ratio", "1.5\n", "—"},
    {"current_ratio", "1.5x", "—"},
    {"current_ratio", std::string("1.5\0", 4), "—"},
    {"current_ratio", "\u3000\t1.5\u00a0\u2003", "1.5"},
    {"current_ratio", "\n1.5", "—"}, // a line break is no blank
    {"current_ratio", "+2", "2"},
    {"current_ratio", "-0.123456", "-0.1235"},
    {"current_ratio", ".5", "0.5"},
    {"current_ratio", "5.", "5"},
    {"current_ratio", "1e3", "1000"},
    {"current_ratio", "0x1p4", "—"},
    {"current_ratio", "1234.5678", "1234.57"},
    {"current_ratio", "INF", "—"},
    {"current_ratio", "-infinity", "—"},
    {"current_ratio", "nan", "—"},
    {"sale_gross_margin", " 35.2 ", "35.2%"},
    {"net_profit_yoy_growth_ratio", "12.5", "12.5%"}, // not scaled
    {"net_profit_yoy_growth_ratio", "-3.456", "-3.46%"},
    {"cash_ratio", "0.42", "0.42%"},
    {"cash_meet_invest_ratio", "0.42", "0.42"},
    {"cash_ratio", "--", "—"},
    {"unknown_id", "7", "7"},
};

void expectDisplayRows()
{
    for (const auto& row : displayRows) {
        const FinancialIndicator indicator{.index_id = row.id, .value = row.value};
        EXPECT_EQ(FinancialIndicatorCatalog::display(indicator), row.shown)
            << row.id << " " << (row.value ? "[" + *row.value + "]" : "absent");
    }
}

TEST(FinancialIndicatorCatalog, DisplaysValuesAsNumbersWithTheirPercentSign)
{
    expectDisplayRows();
}

TEST(FinancialIndicatorCatalog, DisplayIgnoresAGermanProcessLocale)
{
    // This has to be a named local: a temporary would be destroyed at the end of its own
    // statement, before the rows are run.
    const testing::GermanProcessLocale german;
    if (german.cGerman()) {
        char* end = nullptr;
        // With a decimal comma in force strtod reads all of "1,5"; in the "C" locale it would stop
        // at the comma and return 1.
        EXPECT_EQ(std::strtod("1,5", &end), 1.5) << "the C library's locale did not take";
    } else {
        std::cout << "[ INFO     ] no de_DE C locale here; C++ and ICU locales are German\n";
    }
    expectDisplayRows();
}

TEST(FinancialIndicatorCatalog, TablesBuiltOnceUnderConcurrentFirstUse)
{
    // Sized before the threads start, so that each one writes its own element and the vector is
    // not reallocated under them; no lock is needed.
    std::vector<std::string> names(8);
    {
        // Destroying a jthread joins it, so the end of this inner block makes every write finish
        // before the names are read below.
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The index is captured by value because the loop goes on changing i while the thread
            // runs.
            threads.emplace_back([&names, i] {
                names[i] =
                    FinancialIndicatorCatalog::name("cash_ratio") + FinancialIndicatorCatalog::abilityName("solvency");
            });
        }
    }
    for (const auto& name : names)
        EXPECT_EQ(name, "现金比率偿债能力");
}

} // namespace
} // namespace vantrel
