/*
 * Drives the financial health model from a typed query to a published report over scripted data. A
 * search ends in one stock, a list of candidates or an error; for one stock the three statement
 * lists are fetched, and the newest statement then decides which indicator report is requested.
 * The fixture scripts answers for that whole path, so a test replaces only those it is about, and
 * must do so before it searches. Results are read after the main executor has run until loading
 * ends.
 */
#include "models/FinancialHealthModel.h"

#include "data/TolvaError.h"

#include "ModelTesting.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono;
using testing::periodStatements;
using testing::ProgressRecorder;
using Strings = std::vector<std::string>;

// The asset type defaults to an A-share. With nullopt the model has only the code to go by:
// 430047.BJ is accepted below, 00700.HK is not.
TickerSearchItem ticker(const std::string& code, std::optional<std::string> name,
                        std::optional<std::string> assetType = "a-share")
{
    return {.thscode = code,
            .ticker = std::nullopt,
            .name = std::move(name),
            .exchange = std::nullopt,
            .asset_type = std::move(assetType),
            .currency = std::nullopt};
}

// Quarters from 2023 Q1 to 2024 Q3 of one code.
std::vector<testing::PeriodStatements> quarters(const std::string& code)
{
    // Filled from oldest to newest; tests that change or drop the last entry count on it being
    // 2024 Q3.
    std::vector<testing::PeriodStatements> list;
    for (int year : {2023, 2024}) {
        const std::array<std::pair<const char*, year_month_day>, 4> ends{{{"Q1", std::chrono::year(year) / 3 / 31},
                                                                          {"Q2", std::chrono::year(year) / 6 / 30},
                                                                          {"Q3", std::chrono::year(year) / 9 / 30},
                                                                          {"Q4", std::chrono::year(year) / 12 / 31}}};
        for (const auto& [quarter, end] : ends) {
            // Leaves 4 quarters of 2023 and 3 of 2024, so 7 in all, one fewer than the model asks
            // for.
            if (year == 2024 && std::string(quarter) == "Q4")
                break;
            list.push_back(periodStatements(code, year, quarter, end));
        }
    }
    return list;
}

// The member pointer says which of the three statements to take from each period, and the element
// type of the list follows from it. The order of the periods is kept.
template <class Statement>
std::vector<Statement> pick(const std::vector<testing::PeriodStatements>& periods,
                            Statement testing::PeriodStatements::*member)
{
    std::vector<Statement> list;
    for (const auto& period : periods)
        list.push_back(period.*member);
    return list;
}

class FinancialHealthModelTest : public ::testing::Test {
protected:
    // The statement answers are computed from the requested code, so whichever stock a search
    // settles on gets statements of its own. They ignore the requested count and always give the
    // seven quarters.
    FinancialHealthModelTest()
    {
        auto& script = world.data->script;
        script.searchTickers.answer({ticker("300033.SZ", "同花顺")});
        script.incomeStatements.answerWith([](const std::string& code, FinancialPeriod, int) {
            return pick(quarters(code), &testing::PeriodStatements::income);
        });
        script.balanceSheets.answerWith([](const std::string& code, FinancialPeriod, int) {
            return pick(quarters(code), &testing::PeriodStatements::balance);
        });
        script.cashFlowStatements.answerWith([](const std::string& code, FinancialPeriod, int) {
            return pick(quarters(code), &testing::PeriodStatements::cashFlow);
        });
        // Echoes the requested report period, so a test can tell from the published indicators
        // which request they answer.
        script.financialIndicators.answerWith([](const std::string& code, const std::string& report) {
            return FinancialIndicatorsData{.thscode = code, .report = report, .abilities = {}};
        });
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so after a timeout the
    // test is marked as failed but its remaining checks still run.
    void searchAndWait(const std::string& query)
    {
        model.setQuery(query);
        model.search();
        ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoading(); }));
    }

    testing::ModelWorld world;
    // Declared after the world, whose services it is built from, so it is also destroyed before
    // them.
    FinancialHealthModel model{world.services()};
};

struct SearchRow {
    const char* query;
    std::vector<TickerSearchItem> results;
    const char* loaded; // the code loaded, or nullptr
    Strings candidates; // when nothing is loaded and no error
};

// The rows show the order of the rules. Other asset types are dropped first, so 600519 matches the
// Shanghai stock and not the Hong Kong entry with the same digits. An exact name beats an earlier
// partial one: 茅台 loads 000799.SZ although 贵州茅台 comes first. Without an exact match a single
// remaining A-share is loaded at once, and several become candidates in the order of the answer.
const SearchRow searchRows[] = {
    {"600519",
     {ticker("600519.SH", "贵州茅台"), ticker("600519.HK", "茅台港", "hk-share"), ticker("000001.SZ", "x")},
     "600519.SH",
     {}},
    {"茅台",
     {ticker("600519.SH", "贵州茅台"), ticker("000799.SZ", "茅台"), ticker("000858.SZ", "五粮液")},
     "000799.SZ",
     {}},
    {"酒",
     {ticker("600519.SH", "贵州茅台"), ticker("00700.HK", "港股", "hk-share"), ticker("000858.SZ", "五粮液")},
     nullptr,
     {"600519.SH", "000858.SZ"}},
    {"北交所", {ticker("430047.BJ", "诺思兰德", std::nullopt)}, "430047.BJ", {}},
    {"一只", {ticker("00700.HK", "腾讯", std::nullopt), ticker("300033.SZ", "同花顺")}, "300033.SZ", {}},
};

TEST_F(FinancialHealthModelTest, ResolvesTheSearchToOneStockOrToCandidates)
{
    for (const auto& row : searchRows) {
        SCOPED_TRACE(row.query);
        // Each row gets its own world and model, so the call counts start at zero and no report or
        // candidate is left over from the row before.
        testing::ModelWorld fresh;
        fresh.data->script.searchTickers.answer(row.results);
        FinancialHealthModel health(fresh.services());
        health.setQuery(row.query);
        health.search();
        ASSERT_TRUE(fresh.main->runUntil([&] { return !health.isLoading(); }));

        EXPECT_EQ(fresh.data->script.searchTickers.calls(), std::vector<std::tuple<std::string>>{{row.query}});
        EXPECT_EQ(health.errorText(), std::nullopt);
        if (row.loaded) {
            ASSERT_TRUE(health.report());
            EXPECT_EQ(health.report()->thscode, row.loaded);
            EXPECT_TRUE(health.candidates().empty());
        } else {
            EXPECT_FALSE(health.report());
            Strings codes;
            for (const auto& item : health.candidates())
                codes.push_back(item.thscode);
            EXPECT_EQ(codes, row.candidates);
            // Candidates wait for a choice, so no statements may be requested yet.
            EXPECT_EQ(fresh.data->script.incomeStatements.callCount(), 0u);
        }
    }
}

TEST_F(FinancialHealthModelTest, NoAShareMatchFailsWithCode3001)
{
    // Four ways to have no A-share: another asset type, no type with a Hong Kong code, a Shanghai
    // code marked as a fund, and an empty answer.
    for (const auto& results :
         {std::vector<TickerSearchItem>{ticker("00700.HK", "腾讯", "hk-share")},
          std::vector<TickerSearchItem>{ticker("00700.HK", "腾讯", std::nullopt)},
          std::vector<TickerSearchItem>{ticker("600519.SH", "贵州茅台", "fund")}, std::vector<TickerSearchItem>{}}) {
        world.data->script.searchTickers.answer(results);
        // The expected message quotes the query without the blanks and the line break around it,
        // so the model has to trim it first.
        searchAndWait("  腾讯\n");
        EXPECT_EQ(model.errorText(), TolvaError::api(3001, "没有匹配的 A 股:腾讯").description());
        EXPECT_FALSE(model.report());
    }
}

TEST_F(FinancialHealthModelTest, ABlankQueryDoesNothing)
{
    // Fails one search on purpose, so that there is an error text which the blank query must leave
    // alone. The count of one call at the end shows that no second request went out.
    world.data->script.searchTickers.answer({});
    searchAndWait("none");
    const auto error = model.errorText();
    ASSERT_TRUE(error);
    model.setQuery(" \t\n ");
    model.search();
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.errorText(), error);
    EXPECT_EQ(world.data->script.searchTickers.callCount(), 1u);
}

TEST_F(FinancialHealthModelTest, LoadsEightQuartersAndTheIndicatorsOfTheNewestReport)
{
    // A leftover hover from before the load; the check further down proves that loading a report
    // clears it.
    model.setHoveredPeriodID(123);
    ProgressRecorder progress(model);
    searchAndWait("同花顺");

    EXPECT_EQ(progress.lines(), (Strings{"∅", "同花顺 三表 8 期…", "财务指标 2024-3…", "∅"}));
    const auto income = world.data->script.incomeStatements.calls();
    ASSERT_EQ(income.size(), 1u);
    // Eight quarters are requested but the script has seven, so the report further down holds 7
    // periods: a shorter history is accepted as it is.
    EXPECT_EQ(income[0], std::make_tuple(std::string("300033.SZ"), FinancialPeriod::quarterly, 8));
    // The report period joins the fiscal year and the quarter number of the newest statement: 2024
    // and Q3 give 2024-3.
    EXPECT_EQ(world.data->script.financialIndicators.calls(),
              (std::vector<std::tuple<std::string, std::string>>{{"300033.SZ", "2024-3"}}));
    ASSERT_TRUE(model.report());
    EXPECT_EQ(model.report()->name, "同花顺");
    EXPECT_EQ(model.report()->periods.size(), 7u);
    EXPECT_EQ(model.report()->indicatorReport, "2024-3");
    ASSERT_TRUE(model.report()->indicators);
    EXPECT_EQ(model.report()->indicators->report, "2024-3");
    EXPECT_EQ(model.hoveredPeriodID(), std::nullopt);
    EXPECT_EQ(model.query(), "同花顺");
}

TEST_F(FinancialHealthModelTest, TheIndicatorsAreOptional)
{
    world.data->script.financialIndicators.fail(TolvaError::http(500));
    searchAndWait("300033");
    ASSERT_TRUE(model.report());
    // The period stays known although its request failed, because it is worked out from the
    // statements and not from the answer.
    EXPECT_EQ(model.report()->indicatorReport, "2024-3");
    EXPECT_FALSE(model.report()->indicators);
    EXPECT_EQ(model.errorText(), std::nullopt);

    // Without a fiscal year on the newest statements there is no report period to ask for.
    world.data->script.incomeStatements.answerWith([](const std::string& code, FinancialPeriod, int) {
        auto list = pick(quarters(code), &testing::PeriodStatements::income);
        list.back().fiscal_year = std::nullopt;
        return list;
    });
    // Both other lists must be empty here, or their own 2024 Q3 entries would supply the fiscal
    // year that was just removed.
    world.data->script.balanceSheets.answer({});
    world.data->script.cashFlowStatements.answer({});
    searchAndWait("300033");
    // Still the one call of the first search; the second search made none.
    EXPECT_EQ(world.data->script.financialIndicators.callCount(), 1u);
    EXPECT_FALSE(model.report()->indicatorReport);
    EXPECT_FALSE(model.report()->indicators);
}

TEST_F(FinancialHealthModelTest, TheReportPeriodComesFromTheNewestStatementOfAnyList)
{
    // No income statements; the cash-flow statements reach 2024 Q3, the balance sheets only Q2.
    world.data->script.incomeStatements.answer({});
    world.data->script.balanceSheets.answerWith([](const std::string& code, FinancialPeriod, int) {
        auto list = pick(quarters(code), &testing::PeriodStatements::balance);
        // Drops 2024 Q3 from the balance sheets. Taking the period from that list would give
        // 2024-2, so the expected 2024-3 can only come from the cash-flow statements.
        list.pop_back();
        return list;
    });
    searchAndWait("300033");
    EXPECT_EQ(world.data->script.financialIndicators.calls(),
              (std::vector<std::tuple<std::string, std::string>>{{"300033.SZ", "2024-3"}}));

    // Nothing at all: no indicator request, a report without periods.
    world.data->script.balanceSheets.answer({});
    world.data->script.cashFlowStatements.answer({});
    searchAndWait("300033");
    EXPECT_EQ(world.data->script.financialIndicators.callCount(), 1u);
    ASSERT_TRUE(model.report());
    EXPECT_TRUE(model.report()->periods.empty());
    // Having no statements is a result and not an error: a report exists, and its prompt text says
    // that no data was obtained.
    EXPECT_TRUE(model.report()->promptText().ends_with("】没有拿到报表数据"));
}

TEST_F(FinancialHealthModelTest, AFailedStatementRequestFailsTheLoadAndKeepsTheReport)
{
    searchAndWait("300033");
    const auto report = model.report();
    world.data->script.balanceSheets.fail(TolvaError::api(4001, "rate"));
    searchAndWait("300033");
    EXPECT_EQ(model.errorText(), TolvaError::api(4001, "rate").description());
    // The statements are required, unlike the indicators. The error is shown, yet the report of
    // the earlier load stays in place.
    EXPECT_EQ(model.report(), report);
}

TEST_F(FinancialHealthModelTest, ALoadCancelledWhileAwaitingTheIndicatorsPublishesNothing)
{
    // Holding this answer stops the load at its last request, when the statements are in but
    // nothing has been published, so the cancellation falls into exactly that gap.
    world.data->script.financialIndicators.hold();
    model.setQuery("300033");
    model.search();
    ASSERT_TRUE(world.pumpUntil([&] { return world.data->script.financialIndicators.waiting() > 0; }));
    model.cancel();
    world.data->script.financialIndicators.release();
    ASSERT_TRUE(world.main->runUntil([&] { return !model.progressText(); }));
    // Runs whatever is still queued after the progress text has gone, so a late publication would
    // be seen by the checks that follow.
    world.main->drain();
    EXPECT_FALSE(model.report());
    EXPECT_EQ(model.errorText(), std::nullopt);
}

TEST_F(FinancialHealthModelTest, ChoosingACandidateLoadsIt)
{
    world.data->script.searchTickers.answer({ticker("600519.SH", "贵州茅台"), ticker("000858.SZ", "五粮液")});
    searchAndWait("酒");
    ASSERT_EQ(model.candidates().size(), 2u);
    // Taken by value, because choose() empties the candidate list that the item lives in.
    const TickerSearchItem chosen = model.candidates()[1];
    model.choose(chosen);
    // Checked before the executor runs again: the list is cleared by the call itself and not when
    // the load ends.
    EXPECT_TRUE(model.candidates().empty());
    ASSERT_TRUE(world.main->runUntil([&] { return !model.isLoading(); }));
    ASSERT_TRUE(model.report());
    EXPECT_EQ(model.report()->thscode, "000858.SZ");
    EXPECT_EQ(model.report()->name, "五粮液");
}

TEST(FinancialSeriesKind, RawValuesRoundTrip)
{
    // Goes through the list of kinds, so a kind added there is covered without a change here.
    for (const auto kind : allFinancialSeriesKinds)
        EXPECT_EQ(financialSeriesKindFromRawValue(rawValue(kind)), kind);
    EXPECT_EQ(rawValue(FinancialSeriesKind::cashFlow), "cashFlow");
    // The lookup is case-sensitive: cashFlow is known, CashFlow gives nullopt.
    EXPECT_EQ(financialSeriesKindFromRawValue("CashFlow"), std::nullopt);
}

} // namespace
} // namespace vantrel
