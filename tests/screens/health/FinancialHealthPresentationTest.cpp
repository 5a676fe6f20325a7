/*
 * Pins down how a health report becomes the texts, tones, tiles, chart points and table rows of
 * the screen, without creating a view. The helpers build periods in which almost every amount is
 * unset, and a test fills in just those its case needs. The results are then compared with exact
 * Chinese or English texts, so rounding, units, signs and punctuation all count. Many cases
 * concern what disappears when an input is unset or a divisor is zero. Reports list their periods
 * from oldest to newest, and the functions rely on that position for the latest and the previous
 * period.
 */
#include "screens/health/FinancialHealthPresentation.h"

#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrel {
namespace financial_health_presentation_test {

namespace P = FinancialHealthPresentation;
using Period = FinancialHealthReport::Period;
using std::nullopt;

// The functions that word their output by language get one of these tables as an argument, so the
// results do not depend on the application's current language.
const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// Wraps the text in an optional, so that rows can mix expected texts with nullopt and compare
// directly with a fact's value or caption.
std::optional<QString> oq(const char* text)
{
    return QString::fromUtf8(text);
}

// Epoch milliseconds of midnight, Shanghai time, on the day.
std::int64_t shanghaiMidnight(int year, unsigned month, unsigned day)
{
    using namespace std::chrono;
    // Midnight in Shanghai comes eight hours before midnight UTC of the same date, so 2024-10-25
    // becomes 16:00 UTC on the 24th. The fixed eight hours hold for the dates from 2020 on that
    // the tests pass in, but not for the distant past; the case from 1700 is therefore given as a
    // raw number.
    const auto utc = sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return duration_cast<milliseconds>(utc.time_since_epoch()).count() - 8 * 3600 * 1000;
}

// Quarters run from 1 to 4, since the quarter indexes the table of last days. Quarter 3 gives
// month 9 and day 30, so period(2024, 3) ends on 2024-09-30 and is labelled "2024 Q3". All amounts
// and the report date stay unset.
Period period(int year, int quarter)
{
    constexpr unsigned lastDay[] = {31, 30, 30, 31};
    Period result;
    result.periodEndMs = shanghaiMidnight(year, static_cast<unsigned>(quarter * 3), lastDay[quarter - 1]);
    result.label = std::to_string(year) + " Q" + std::to_string(quarter);
    result.fiscalYear = year;
    result.quarter = quarter;
    return result;
}

// Holds only the costs. The revenue that a gross margin also needs is set on the period itself,
// not on the statement.
IncomeStatement income(std::optional<double> operatingCosts)
{
    IncomeStatement statement;
    statement.operating_costs = operatingCosts;
    return statement;
}

BalanceSheet balance(std::optional<double> assets, std::optional<double> debt, std::optional<double> cash = nullopt)
{
    BalanceSheet sheet;
    sheet.assets_total = assets;
    sheet.total_debt = debt;
    sheet.cash = cash;
    return sheet;
}

// Periods must be passed oldest first, as the functions take the last one for the latest.
FinancialHealthReport report(std::vector<Period> periods)
{
    FinancialHealthReport result;
    result.thscode = "300033.SZ";
    result.name = "同花顺";
    result.currency = "CNY";
    // One hour past midnight in Shanghai on 2024-10-28 is 17:00 UTC on the 27th. A date line that
    // took the UTC day would print the 27th and fail.
    result.generatedAt =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(shanghaiMidnight(2024, 10, 28) + 3600000));
    result.periods = std::move(periods);
    return result;
}

std::vector<QString> labels(const std::vector<P::Fact>& facts)
{
    std::vector<QString> result;
    for (const auto& fact : facts)
        result.push_back(fact.label);
    return result;
}

TEST(FinancialHealthPresentation, BoardFromTheCodeAlone)
{
    // The rows fix how prefix and suffix rank. 688981 stays on 科创板 even with .BJ, and 830799 on
    // 北交所 even with .SH, but 920001 belongs to 北交所 only with .BJ. Of the codes starting with 30,
    // only those with 300 and 301 count as 创业板, so 302132 and the bare "30" fall back to 主板. The
    // suffix is case-sensitive: "600519.bj" is 主板 too.
    const struct {
        const char* code;
        const char* board;
    } rows[] = {{"300750.SZ", "创业板"},
                {"300033.SZ", "创业板"},
                {"301001.SZ", "创业板"},
                {"600519.SH", "主板"},
                {"002594.SZ", "主板"},
                {"302132.SZ", "主板"},
                {"430047.BJ", "北交所"},
                {"830799.SH", "北交所"},
                {"920001.BJ", "北交所"},
                {"920001.SH", "主板"},
                {"688981.BJ", "科创板"},
                {"689009.SH", "科创板"},
                {"", "主板"},
                {"30", "主板"},
                {"600519.bj", "主板"}};
    for (const auto& row : rows)
        EXPECT_EQ(P::boardLabel(row.code), q(row.board)) << row.code;
}

TEST(FinancialHealthPresentation, SearchButtonNeedsTextAndIdleModel)
{
    // The second argument tells whether the model is loading, and a loading model blocks the
    // button whatever the text is.
    EXPECT_TRUE(P::canSearch("同花顺", false));
    EXPECT_FALSE(P::canSearch("同花顺", true));
    EXPECT_FALSE(P::canSearch(" \t ", false));
    EXPECT_FALSE(P::canSearch("", false));
    EXPECT_TRUE(P::canSearch("\n", false)) << "line breaks are left for the search to trim";
}

TEST(FinancialHealthPresentation, DisclosureDaysAreShanghaiDays)
{
    EXPECT_EQ(P::dayText(shanghaiMidnight(2024, 10, 25)), q("2024-10-25")) << "16:00 UTC of the 24th";
    // One millisecond before the next midnight still belongs to the 25th.
    EXPECT_EQ(P::dayText(shanghaiMidnight(2024, 10, 26) - 1), q("2024-10-25"));
    // Adding a flat eight hours would land 5 minutes 43 seconds short of midnight and give
    // 1700-12-30, so the conversion has to know the zone's historical offset.
    EXPECT_EQ(P::dayText(-8'488'915'543'000), q("1700-12-31")) << "Shanghai midnight in local mean time, UTC+8:05:43";
    EXPECT_EQ(P::dayText(nullopt), q("—"));
    EXPECT_EQ(P::dayText(std::numeric_limits<std::int64_t>::max()), q("—")) << "no instant that far out";
    EXPECT_EQ(P::dayText(std::numeric_limits<std::int64_t>::min()), q("—"));
    // The limit lies far inside the range of 64-bit milliseconds: 9.3e12 already reads as a dash,
    // while the date in 1700, at about -8.5e12, is still shown.
    EXPECT_EQ(P::dayText(9'300'000'000'000), q("—")) << "year 2264";
}

TEST(FinancialHealthPresentation, FactCaptionsAndTones)
{
    // The tone follows the year-on-year change alone: positive is up, negative is down, zero is
    // plain text, and without one there is no tone even if the prior-period part is shown. The
    // prior-period change is divided by the absolute previous amount, so a shrinking loss reads as
    // a gain: from -200 to -50 is 150 / 200 = 75%. A previous zero or an unset current amount
    // drops that part.
    const struct {
        std::optional<double> yoy, previous, current;
        std::optional<QString> caption;
        std::optional<Tint> tone;
    } rows[] = {
        {0.1234, 80, 100, oq("YoY 12.34% · vs prior period 25%"), ThemeColor::up},
        {-0.05, nullopt, 100, oq("YoY -5%"), ThemeColor::down},
        {nullopt, 200, 150, oq("vs prior period -25%"), nullopt},
        {0, 0, 10, oq("YoY 0%"), ThemeColor::text},
        {0.001234, -100, -50, oq("YoY 0.1234% · vs prior period 50%"), ThemeColor::up},
        {nullopt, nullopt, nullopt, nullopt, nullopt},
        {0.3, 0, 5, oq("YoY 30%"), ThemeColor::up},
        {nullopt, 100, nullopt, nullopt, nullopt},
        {nullopt, -200, -50, oq("vs prior period 75%"), nullopt},
    };
    for (const auto& row : rows) {
        const P::Fact fact = P::fact(en, q("Revenue"), oq("1亿"), row.yoy, row.previous, row.current);
        SCOPED_TRACE(row.caption.value_or(q("none")).toStdString());
        EXPECT_EQ(fact.label, q("Revenue"));
        EXPECT_EQ(fact.value, oq("1亿"));
        EXPECT_EQ(fact.caption, row.caption);
        EXPECT_EQ(fact.tone, row.tone);
    }
    // The caption is built from the change and the two amounts, so it appears even when the
    // displayed value is unset. Here (100 - 80) / 80 gives the 25%.
    EXPECT_EQ(P::fact(zh, q("营业收入"), nullopt, 0.1234, 80, 100).caption, oq("同比 12.34% · 环比上期 25%"));
}

TEST(FinancialHealthPresentation, PreviousPeriodIsTheOneBeforeByPosition)
{
    EXPECT_EQ(P::previousPeriod(report({})), nullptr);
    EXPECT_EQ(P::previousPeriod(report({period(2024, 1)})), nullptr);
    // The quarter before 2024 Q1 is absent from this report, which makes the neighbour in the list
    // and the neighbour in the calendar differ.
    const auto withGap = report({period(2023, 3), period(2024, 1)});
    ASSERT_NE(P::previousPeriod(withGap), nullptr);
    EXPECT_EQ(P::previousPeriod(withGap)->label, "2023 Q3") << "a missing quarter is skipped, the year crossed";
}

TEST(FinancialHealthPresentation, GrowthCard)
{
    Period previous = period(2024, 2);
    previous.revenue = 80e6;
    previous.netProfit = -200;
    // A zero is a present amount, unlike an unset one, but it cannot serve as the base of a
    // percentage.
    previous.ocf = 0;
    Period latest = period(2024, 3);
    latest.revenue = 100e6;
    latest.revenueYoY = 0.1234;
    latest.netProfit = -50;
    latest.netProfitYoY = 0;
    // 56789 is 5.68万 and shows as 6万, because amounts in 万 are rounded to whole units. Amounts in
    // 亿 keep two decimals: 123456789 shows as 1.23亿 in the profitability test.
    latest.ocf = 56789;
    latest.revenueQ = 20e6;

    const auto facts = P::growthFacts(latest, &previous, zh);
    ASSERT_EQ(facts.size(), 5u);
    EXPECT_EQ(facts[0], (P::Fact{q("营业收入"), oq("1亿"), oq("同比 12.34% · 环比上期 25%"), Tint(ThemeColor::up)}));
    EXPECT_EQ(facts[1], (P::Fact{q("净利润"), oq("-50"), oq("同比 0% · 环比上期 75%"), Tint(ThemeColor::text)}));
    EXPECT_EQ(facts[2], (P::Fact{q("经营现金流净额"), oq("6万"), nullopt, nullopt}))
        << "a previous zero gives no change";
    // The derived single-quarter amounts get neither caption nor tone, although the cumulative
    // revenue above has both. The net profit for the quarter was never set, so its fact keeps its
    // label and place with no value.
    EXPECT_EQ(facts[3], (P::Fact{q("营业收入(单季推算)"), oq("2000万"), nullopt, nullopt}));
    EXPECT_EQ(facts[4], (P::Fact{q("净利润(单季推算)"), nullopt, nullopt, nullopt}));

    // Without a previous period only the prior-period part goes; the year-on-year part comes from
    // the latest period itself and stays.
    const auto single = P::growthFacts(latest, nullptr, en);
    EXPECT_EQ(single[0].caption, oq("YoY 12.34%"));
    EXPECT_EQ(
        labels(single),
        (std::vector<QString>{q("Revenue"), q("Net profit"), q("Operating cash flow"),
                              q("Revenue(Single quarter (derived))"), q("Net profit(Single quarter (derived))")}));

    // The reverse case: the previous period has amounts and the latest has none. Nothing may be
    // carried over from the previous period, so all three parts are unset.
    const auto empty = P::growthFacts(period(2024, 3), &previous, zh);
    for (const auto& fact : empty) {
        EXPECT_EQ(fact.value, nullopt) << fact.label.toStdString();
        EXPECT_EQ(fact.caption, nullopt);
        EXPECT_EQ(fact.tone, nullopt);
    }
}

TEST(FinancialHealthPresentation, ProfitabilityCard)
{
    // Margins compare as differences in percentage points, not as relative changes. The gross
    // margin goes from (1000 - 700) / 1000 = 30% to (1000000 - 687500) / 1000000 = 31.25%, hence
    // +1.25 pp; the net margin goes from 12% to 11.2%, hence -0.8 pp. The thousandfold difference
    // in revenue has no influence.
    Period previous = period(2024, 2);
    previous.revenue = 1000;
    previous.netProfit = 120;
    previous.income = income(700);
    Period latest = period(2024, 3);
    latest.revenue = 1'000'000;
    latest.netProfit = 112'000;
    latest.income = income(687'500);
    latest.parentNetProfit = 123'456'789;
    latest.eps = 0.5;
    latest.operatingProfit = -20000;

    const auto facts = P::profitabilityFacts(latest, &previous, "CNY", en);
    ASSERT_EQ(facts.size(), 6u);
    EXPECT_EQ(facts[0], (P::Fact{q("Gross margin"), oq("31.25%"), oq("vs prior period +1.25 pp"), nullopt}));
    EXPECT_EQ(facts[1], (P::Fact{q("Net margin"), oq("11.2%"), oq("vs prior period -0.8 pp"), nullopt}));
    EXPECT_EQ(facts[2].value, oq("1.23亿"));
    EXPECT_EQ(facts[3].value, oq("-2万"));
    EXPECT_EQ(facts[4], (P::Fact{q("Basic EPS"), oq("0.5 CNY"), nullopt, nullopt}));
    EXPECT_EQ(facts[5], (P::Fact{q("R&D expenses"), nullopt, nullopt, nullopt}));

    // An unchanged margin still gets a caption, with a plus sign before the zero; only an unset
    // margin removes it.
    Period same = latest;
    EXPECT_EQ(P::profitabilityFacts(latest, &same, "CNY", zh)[0].caption, oq("环比上期 +0 pp"));
    // 30% both times, though (7 − 4.9) ÷ 7 falls a few bits short of (1.1 − 0.77) ÷ 1.1.
    Period before = period(2024, 2);
    before.revenue = 1.1;
    before.income = income(0.77);
    Period after = period(2024, 3);
    after.revenue = 7;
    after.income = income(4.9);
    EXPECT_EQ(P::profitabilityFacts(after, &before, "CNY", en)[0].caption, oq("vs prior period +0 pp"));

    // Inputs that remove a margin or only its caption.
    Period noCosts = latest;
    noCosts.income = income(nullopt);
    // Used on both sides below. As the latest period it removes both margins with their captions;
    // as the previous one it removes only the captions, since the latest margins can still be
    // computed.
    Period zeroRevenue = latest;
    zeroRevenue.revenue = 0;
    // Keeps revenue and net profit, so the previous net margin can still be computed and only the
    // gross margin loses its caption.
    Period noIncome = previous;
    noIncome.income.reset();
    const struct {
        const char* name;
        const Period& latest;
        const Period* previous;
        bool grossValue, grossCaption, netValue, netCaption;
    } rows[] = {
        {"latest without operating costs", noCosts, &previous, false, false, true, true},
        {"latest revenue zero", zeroRevenue, &previous, false, false, false, false},
        {"previous without income statement", latest, &noIncome, true, false, true, true},
        {"previous revenue zero", latest, &zeroRevenue, true, false, true, false},
        {"no previous period", latest, nullptr, true, false, true, false},
    };
    // Gross margin needs revenue and operating costs, net margin needs revenue and net profit. A
    // caption needs the margin of both periods, so no row has a caption without its value.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = P::profitabilityFacts(row.latest, row.previous, "CNY", zh);
        EXPECT_EQ(result[0].value.has_value(), row.grossValue);
        EXPECT_EQ(result[0].caption.has_value(), row.grossCaption);
        EXPECT_EQ(result[1].value.has_value(), row.netValue);
        EXPECT_EQ(result[1].caption.has_value(), row.netCaption);
        // The parent's net profit does not depend on revenue or costs and stays in each of these
        // cases.
        EXPECT_EQ(result[2].value, oq("1.23亿"));
    }
}

TEST(FinancialHealthPresentation, CashFlowCard)
{
    // The values stand in card order: operating cash flow, capex, free cash flow, cash flow to net
    // profit, and the single quarter. Free cash flow is the first less the second, 150e6 - 30e6 =
    // 1.2亿, and is unset if either is, so an unset capex does not count as zero. The ratio keeps
    // its sign, 50e6 / -25e6 = -2×, and is unset for a net profit of zero, negative zero included.
    const struct {
        std::optional<double> ocf, capex, netProfit, ocfQ;
        std::vector<std::optional<QString>> values;
    } rows[] = {
        {150e6, 30e6, 100e6, 150e6, {oq("1.5亿"), oq("3000万"), oq("1.2亿"), oq("1.5×"), oq("1.5亿")}},
        {50e6, nullopt, -25e6, nullopt, {oq("5000万"), nullopt, nullopt, oq("-2×"), nullopt}},
        {120e6, 150e6, 0, nullopt, {oq("1.2亿"), oq("1.5亿"), oq("-3000万"), nullopt, nullopt}},
        {120e6, 150e6, -0.0, nullopt, {oq("1.2亿"), oq("1.5亿"), oq("-3000万"), nullopt, nullopt}},
        {nullopt, 5, nullopt, nullopt, {nullopt, oq("5"), nullopt, nullopt, nullopt}},
    };
    for (const auto& row : rows) {
        Period latest = period(2024, 1);
        latest.ocf = row.ocf;
        latest.capex = row.capex;
        latest.netProfit = row.netProfit;
        latest.ocfQ = row.ocfQ;
        const auto facts = P::cashFlowFacts(latest, zh);
        ASSERT_EQ(facts.size(), 5u);
        // Cash flow facts carry values only: neither a comparison with other periods nor a tone.
        for (std::size_t i = 0; i < facts.size(); ++i) {
            EXPECT_EQ(facts[i].value, row.values[i]) << facts[i].label.toStdString();
            EXPECT_EQ(facts[i].caption, nullopt);
            EXPECT_EQ(facts[i].tone, nullopt);
        }
    }
    EXPECT_EQ(labels(P::cashFlowFacts(period(2024, 1), zh)),
              (std::vector<QString>{q("经营现金流净额"), q("购建固定资产等支付现金"), q("自由现金流"),
                                    q("经营现金流 / 净利润"), q("经营现金流净额(单季推算)")}));
    EXPECT_EQ(P::cashFlowFacts(period(2024, 1), en)[4].label, q("Operating cash flow(Single quarter (derived))"));
}

// A change that rounds to zero at hundredths of a point is none, whatever sign its noise has.
TEST(FinancialHealthPresentation, APointChangeBelowAHundredthReadsPlusZero)
{
    // Debts are in thousands against assets of a million, so 440 is a ratio of 44% and a step of 1
    // is 0.1 points. 440.0499 is up 0.00499 points, which rounds to 0.00 and reads +0. 440.06 is
    // up 0.006 points, which rounds to 0.01; the caption then shows 0.006, so the rounding decides
    // only what counts as zero and not the number shown.
    const struct {
        double previousDebt;
        double latestDebt;
        const char* caption;
    } rows[] = {
        {440, 440.00000027920001, "环比上期 +0 pp"},
        {440, 439.99999972079999, "环比上期 +0 pp"},
        {440, 440.0499, "环比上期 +0 pp"},
        {440, 439.9501, "环比上期 +0 pp"},
        {440, 440.06, "环比上期 +0.006 pp"},
        {440, 439.94, "环比上期 -0.006 pp"},
        {440, 450, "环比上期 +1 pp"},
    };
    for (const auto& row : rows) {
        Period previous = period(2024, 2);
        previous.balance = balance(1'000'000, row.previousDebt * 1000);
        Period latest = period(2024, 3);
        latest.balance = balance(1'000'000, row.latestDebt * 1000);
        EXPECT_EQ(P::leverageFacts(latest, &previous, zh)[0].caption, oq(row.caption)) << row.latestDebt;
    }
}

TEST(FinancialHealthPresentation, LeverageCard)
{
    // The ratio moves from 440 / 1000 = 44% to 910 / 2000 = 45.5%, which gives +1.5 pp. Cash
    // covers the debt 2275 / 910 = 2.5 times.
    Period previous = period(2024, 2);
    previous.balance = balance(1000, 440);
    Period latest = period(2024, 3);
    latest.balance = balance(2000, 910, 2275);
    latest.balance->holder_equity_total = 1090;
    latest.balance->accounts_receivable = -30000;

    const auto facts = P::leverageFacts(latest, &previous, zh);
    ASSERT_EQ(facts.size(), 7u);
    EXPECT_EQ(facts[0], (P::Fact{q("资产负债率"), oq("45.5%"), oq("环比上期 +1.5 pp"), nullopt}));
    EXPECT_EQ(facts[1], (P::Fact{q("货币资金 / 负债合计"), oq("2.5×"), nullopt, nullopt}));
    EXPECT_EQ(facts[2].value, oq("2000"));
    EXPECT_EQ(facts[3].value, oq("910"));
    EXPECT_EQ(facts[4].value, oq("2275"));
    EXPECT_EQ(facts[5].value, oq("1090"));
    EXPECT_EQ(facts[6].value, oq("-3万"));
    // The periods change places, so the same distance reads with a minus sign.
    EXPECT_EQ(P::leverageFacts(previous, &latest, en)[0].caption, oq("vs prior period -1.5 pp"));

    // Zero and unset behave differently here. Zero debt is a valid ratio of 0%, with a caption,
    // but cannot divide the cash; zero assets remove the ratio yet are still shown as the amount
    // 0; zero cash gives 0×, while unset cash gives no multiple. The caption needs a ratio in both
    // periods, so a previous period without a sheet, with zero assets or without debt removes it.
    const struct {
        const char* name;
        std::optional<BalanceSheet> latest;
        std::optional<BalanceSheet> previous;
        std::vector<std::optional<QString>> values; // facts 1 to 4
        bool caption;
    } rows[] = {
        {"no balance sheet", nullopt, balance(1000, 440), {nullopt, nullopt, nullopt, nullopt}, false},
        {"zero total assets", balance(0, 10, 5), balance(1000, 440), {nullopt, oq("0.5×"), oq("0"), oq("10")}, false},
        {"zero total debt", balance(100, 0, 5), balance(1000, 440), {oq("0%"), nullopt, oq("100"), oq("0")}, true},
        {"missing total debt",
         balance(100, nullopt, 5),
         balance(1000, 440),
         {nullopt, nullopt, oq("100"), nullopt},
         false},
        {"zero cash", balance(100, 50, 0), balance(1000, 440), {oq("50%"), oq("0×"), oq("100"), oq("50")}, true},
        {"previous without sheet", balance(100, 50, 0), nullopt, {oq("50%"), oq("0×"), oq("100"), oq("50")}, false},
        {"previous zero assets", balance(100, 50, 0), balance(0, 5), {oq("50%"), oq("0×"), oq("100"), oq("50")}, false},
        {"previous no debt field",
         balance(100, 50),
         balance(10, nullopt),
         {oq("50%"), nullopt, oq("100"), oq("50")},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Period now = period(2024, 3);
        now.balance = row.latest;
        Period before = period(2024, 2);
        before.balance = row.previous;
        const auto result = P::leverageFacts(now, &before, zh);
        ASSERT_EQ(result.size(), 7u);
        // The rows list the first four facts, so the loop runs over their length and not over the
        // seven facts of the card.
        for (std::size_t i = 0; i < row.values.size(); ++i)
            EXPECT_EQ(result[i].value, row.values[i]) << i;
        EXPECT_EQ(result[0].caption.has_value(), row.caption);
        for (const auto& fact : result)
            EXPECT_EQ(fact.tone, nullopt);
    }
    EXPECT_EQ(P::leverageFacts(latest, nullptr, zh)[0].caption, nullopt);
}

TEST(FinancialHealthPresentation, FactCardsOfTheLatestPeriod)
{
    // A report without periods has no cards at all. With one period there are four, however few of
    // its amounts are set.
    EXPECT_TRUE(P::factCards(report({}), zh).empty());
    Period only = period(2024, 1);
    only.revenue = 10;
    only.revenueYoY = 0.5;
    only.balance = balance(100, 40);
    const auto cards = P::factCards(report({only}), en);
    ASSERT_EQ(cards.size(), 4u);
    std::vector<QString> titles;
    std::vector<std::size_t> sizes;
    for (const auto& card : cards) {
        titles.push_back(card.title);
        sizes.push_back(card.facts.size());
    }
    EXPECT_EQ(titles, (std::vector<QString>{q("Growth"), q("Profitability"), q("Cash flow"), q("Leverage")}));
    // The number of facts in a card is fixed: facts without a value are kept, so the cards do not
    // change shape with the data.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 6, 5, 7}));
    EXPECT_EQ(cards[0].facts[0].caption, oq("YoY 50%")) << "one period: no previous-period part";
    // The ratio itself is there, 40 of 100, but there is no earlier period to compare it with.
    EXPECT_EQ(cards[3].facts[0].caption, nullopt);
}

TEST(FinancialHealthPresentation, HeadlineTiles)
{
    // 2024 Q2 lies between the two third quarters, so the tile for last year has to match year and
    // quarter instead of taking the neighbour that previousPeriod would return.
    Period yearAgo = period(2023, 3);
    yearAgo.reportDateMs = shanghaiMidnight(2023, 10, 24);
    Period latest = period(2024, 3);
    latest.reportDateMs = shanghaiMidnight(2024, 10, 25);
    // Empty statements are enough: the completeness tile counts the periods in which all three are
    // present, whatever their fields hold. Only the latest period qualifies, hence 1 / 3.
    latest.income.emplace();
    latest.balance.emplace();
    latest.cashFlow.emplace();
    const auto tiles = P::headlineTiles(report({yearAgo, period(2024, 2), latest}), zh);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0], (P::Tile{q("股票"), q("同花顺"), ThemeColor::accentStrong, oq("300033.SZ · 创业板")}));
    EXPECT_EQ(tiles[1], (P::Tile{q("最新报告期"), q("2024 Q3"), ThemeColor::text, oq("累计 · 披露日 2024-10-25")}));
    EXPECT_EQ(tiles[2], (P::Tile{q("上年同期"), q("2023 Q3"), ThemeColor::text, oq("2023-10-24")}));
    EXPECT_EQ(tiles[3], (P::Tile{q("三表齐全期数"), q("1 / 3"), ThemeColor::text, oq("币种 CNY")}));

    // The tiles keep their number and order without any periods; dashes and 0 / 0 take the place
    // of the data.
    const auto empty = P::headlineTiles(report({}), en);
    EXPECT_EQ(empty[1].value, q("—"));
    EXPECT_EQ(empty[1].caption, oq("YTD · Report date —"));
    EXPECT_EQ(empty[2], (P::Tile{q("Same period last year"), q("—"), ThemeColor::text, nullopt}));
    EXPECT_EQ(empty[3].value, q("0 / 0"));

    // An unset report date is treated differently by the two tiles. The latest period keeps its
    // caption with a dash in it, while last year's tile, whose caption is the bare date, loses it
    // entirely.
    yearAgo.reportDateMs.reset();
    latest.reportDateMs.reset();
    const auto undated = P::headlineTiles(report({yearAgo, latest}), zh);
    EXPECT_EQ(undated[1].caption, oq("累计 · 披露日 —"));
    EXPECT_EQ(undated[2].value, q("2023 Q3"));
    EXPECT_EQ(undated[2].caption, nullopt);
}

TEST(FinancialHealthPresentation, DataTimeLine)
{
    // The currency and the generation day belong to the report, so they are filled in even when no
    // period exists; the period and its report date become dashes.
    EXPECT_EQ(P::dataTimeLine(report({}), en),
              q("Latest period —(YTD)· Report date — · Currency CNY · Generated 2024-10-28"));
    EXPECT_EQ(P::dataTimeLine(report({}), zh), q("最新报告期 —(累计)· 披露日 — · 币种 CNY · 生成于 2024-10-28"));
    Period latest = period(2024, 3);
    latest.reportDateMs = shanghaiMidnight(2024, 10, 25);
    EXPECT_EQ(P::dataTimeLine(report({latest}), zh),
              q("最新报告期 2024 Q3(累计)· 披露日 2024-10-25 · 币种 CNY · 生成于 2024-10-28"));
    EXPECT_EQ(P::endpoints().size(), 5);
    EXPECT_EQ(P::endpoints()[4], q("GET /api/a-share/financials/indicators?thscode=…&report=yyyy-N(最新报告期)"));
}

TEST(FinancialHealthPresentation, SteppingTheHoveredPeriod)
{
    const auto three = report({period(2024, 1), period(2024, 2), period(2024, 3)});
    // Returns an optional so that the rows can hold it beside nullopt in the same column.
    const auto id = [&](std::size_t index) -> std::optional<std::int64_t> { return three.periods[index].periodEndMs; };
    // The end of a period that the report does not contain, as a hover left over from another
    // stock would be.
    const std::optional<std::int64_t> stranger = period(2020, 1).periodEndMs;
    // With nothing hovered, a step to the right starts just before the oldest period and one to
    // the left just after the latest; the result is then held within the list. For three periods,
    // +7 goes from -1 to 6 and is held at index 2, and -7 goes from 3 to -4 and is held at 0. An
    // id that is not in the report counts as nothing hovered, and at either end the hover stays
    // instead of wrapping round.
    const struct {
        const char* name;
        std::optional<std::int64_t> hovered;
        int step;
        std::optional<std::int64_t> expected;
    } rows[] = {
        {"nothing hovered, right", nullopt, 1, id(0)},
        {"nothing hovered, left", nullopt, -1, id(2)},
        {"oldest, right", id(0), 1, id(1)},
        {"latest, right stays", id(2), 1, id(2)},
        {"oldest, left stays", id(0), -1, id(0)},
        {"middle, left", id(1), -1, id(0)},
        {"another report's period, right", stranger, 1, id(0)},
        {"another report's period, left", stranger, -1, id(2)},
        {"nothing hovered, big step", nullopt, 7, id(2)},
        {"nothing hovered, big back step", nullopt, -7, id(0)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(P::steppedHover(three, row.hovered, row.step), row.expected) << row.name;

    // Without periods there is nothing to step to, so the hover comes back unchanged, even when
    // its id is unknown.
    EXPECT_EQ(P::steppedHover(report({}), stranger, 1), stranger);
    EXPECT_EQ(P::steppedHover(report({}), nullopt, -1), nullopt);
    // With a single period, both directions lead to it.
    const auto one = report({period(2024, 1)});
    for (int step : {-1, 1})
        EXPECT_EQ(P::steppedHover(one, nullopt, step), one.periods[0].periodEndMs);
}

TEST(FinancialHealthPresentation, SeriesOfEachKindAndMode)
{
    // The three periods have fewer and fewer amounts set: the first has all that the series use,
    // the second lacks the single-quarter ones, and the third has only its operating cash flow.
    Period q1 = period(2024, 1);
    q1.revenue = 100;
    q1.revenueQ = 100;
    q1.netProfit = 10;
    q1.netProfitQ = 10;
    q1.parentNetProfit = 9;
    q1.ocf = 1.2e9;
    q1.capex = 3e8;
    q1.ocfQ = 1.2e9;
    Period q2 = period(2024, 2);
    q2.revenue = 250;
    q2.netProfit = 20;
    q2.ocf = -5e7;
    q2.capex = 2e8;
    Period q3 = period(2024, 3);
    q3.ocf = 7;
    const auto three = report({q1, q2, q3});

    using Values = std::vector<std::vector<std::optional<double>>>;
    // Each inner list of values belongs to one period and has one entry for each series, unset
    // ones included, so that positions match the names. Single-quarter mode has one series of its
    // own: it drops the parent's profit, capex and free cash flow, and shows a gap where the
    // quarter was not derived instead of falling back to the cumulative amount. Free cash flow may
    // be negative: -5e7 - 2e8 = -2.5e8.
    const struct {
        FinancialSeriesKind kind;
        bool single;
        std::vector<const char*> names;
        Values values;
    } rows[] = {
        {FinancialSeriesKind::revenue, false, {"Revenue(YTD)"}, {{100}, {250}, {nullopt}}},
        {FinancialSeriesKind::revenue, true, {"Revenue(Single quarter (derived))"}, {{100}, {nullopt}, {nullopt}}},
        {FinancialSeriesKind::profit,
         false,
         {"Net profit(YTD)", "Net profit to parent"},
         {{10, 9}, {20, nullopt}, {nullopt, nullopt}}},
        {FinancialSeriesKind::profit, true, {"Net profit(Single quarter (derived))"}, {{10}, {nullopt}, {nullopt}}},
        {FinancialSeriesKind::cashFlow,
         false,
         {"Operating cash flow", "Capex paid", "Free cash flow"},
         {{1.2e9, 3e8, 9e8}, {-5e7, 2e8, -2.5e8}, {7, nullopt, nullopt}}},
        {FinancialSeriesKind::cashFlow,
         true,
         {"Operating cash flow(Single quarter (derived))"},
         {{1.2e9}, {nullopt}, {nullopt}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.kind)) + (row.single ? " single" : " cumulative"));
        const auto data = P::seriesPoints(three, row.kind, row.single, en);
        std::vector<QString> names;
        for (const auto& series : data.series)
            names.push_back(series.name);
        std::vector<QString> expected;
        for (const char* name : row.names)
            expected.push_back(q(name));
        EXPECT_EQ(names, expected);
        ASSERT_EQ(data.points.size(), 3u);
        for (std::size_t i = 0; i < data.points.size(); ++i) {
            // The points keep the report's order, oldest first, and carry the end of the period as
            // id. This is the same id that the hover uses, so chart, readout and table can refer
            // to one period.
            EXPECT_EQ(data.points[i].id, three.periods[i].periodEndMs);
            EXPECT_EQ(data.points[i].label, uiText(three.periods[i].label));
            EXPECT_EQ(data.points[i].values, row.values[i]) << i;
        }
        // Even without any points the series are named, so their number depends only on kind and
        // mode.
        EXPECT_EQ(P::seriesPoints(report({}), row.kind, row.single, en).series.size(), row.names.size());
        EXPECT_TRUE(P::seriesPoints(report({}), row.kind, row.single, en).points.empty());
    }
    const auto profit = P::seriesPoints(three, FinancialSeriesKind::profit, false, zh);
    EXPECT_EQ(profit.series[0].name, q("净利润(累计)"));
    EXPECT_EQ(profit.series[0].color, Tint(ThemeColor::up));
    EXPECT_EQ(profit.series[1].color, Tint(ThemeColor::accent));
    const auto cash = P::seriesPoints(three, FinancialSeriesKind::cashFlow, false, zh);
    EXPECT_EQ(cash.series[1].color, Tint(ThemeColor::down));
}

TEST(FinancialHealthPresentation, SeriesTitleAndHoverReadout)
{
    EXPECT_EQ(P::seriesTitle(FinancialSeriesKind::revenue, false, zh), q("收入 · 累计"));
    EXPECT_EQ(P::seriesTitle(FinancialSeriesKind::cashFlow, false, zh), q("现金流 · 累计"));
    EXPECT_EQ(P::seriesTitle(FinancialSeriesKind::profit, true, en), q("Profit · Single quarter (derived)"));
    EXPECT_EQ(P::seriesTitle(FinancialSeriesKind::revenue, false, en), q("Revenue · YTD"));

    Period dated = period(2024, 3);
    dated.reportDateMs = shanghaiMidnight(2024, 10, 25);
    const Period undated = period(2024, 2);
    const auto two = report({undated, dated});
    // The readout looks the hovered id up among the report's periods. A period without a report
    // date still gets a line, with a dash; no hover, or an id from elsewhere, gives none.
    EXPECT_EQ(P::hoverReadout(two, dated.periodEndMs, zh), oq("2024 Q3 · 披露日 2024-10-25"));
    EXPECT_EQ(P::hoverReadout(two, undated.periodEndMs, en), oq("2024 Q2 · Report date —"));
    EXPECT_EQ(P::hoverReadout(two, nullopt, zh), nullopt);
    EXPECT_EQ(P::hoverReadout(two, period(2020, 1).periodEndMs, zh), nullopt);
}

TEST(FinancialHealthPresentation, PeriodTableRows)
{
    // Ten columns: the period and its report date, which a row holds as label and day, and then
    // the eight that its cells fill. A change in the cells must be matched here.
    EXPECT_EQ(P::periodColumns(en),
              (QStringList{"Periods", "Report date", "Revenue", "YoY", "Net profit", "YoY", "Operating cash flow",
                           "Free cash flow", "Gross margin", "Debt-to-assets"}));
    EXPECT_EQ(P::periodColumns(zh)[3], q("同比"));

    // The derived cells follow from these amounts: free cash flow 30 - 50 = -20, gross margin (100
    // - 60) / 100 = 40%, and debt to assets 90 / 200 = 45%.
    Period complete = period(2024, 3);
    complete.reportDateMs = shanghaiMidnight(2024, 10, 25);
    complete.income = income(60);
    complete.balance = balance(200, 90);
    complete.cashFlow.emplace();
    complete.revenue = 100;
    complete.revenueYoY = 0.125;
    complete.netProfit = 10;
    complete.netProfitYoY = -0.2;
    complete.ocf = 30;
    complete.capex = 50;
    Period partial = period(2024, 2);
    partial.income = income(120);
    // Income and cash flow are present, so the absent balance sheet alone makes this row
    // incomplete.
    partial.cashFlow.emplace();
    partial.revenue = 0;
    partial.revenueYoY = 0;
    partial.ocf = 8;

    // The report goes in oldest first and the rows come out in reverse, so the complete period,
    // passed second, is row 0.
    const auto rows = P::periodRows(report({partial, complete}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, complete.periodEndMs) << "newest first";
    EXPECT_EQ(rows[0].label, q("2024 Q3"));
    EXPECT_EQ(rows[0].day, q("2024-10-25"));
    EXPECT_FALSE(rows[0].incomplete);
    // Only the two year-on-year cells have a tone; a negative free cash flow gets none.
    EXPECT_EQ(rows[0].cells,
              (std::vector<P::Cell>{{oq("100")},
                                    {oq("12.5%"), ThemeColor::up},
                                    {oq("10")},
                                    {oq("-20%"), ThemeColor::down},
                                    {oq("30")},
                                    {oq("-20")},
                                    {oq("40%")},
                                    {oq("45%")}}));
    EXPECT_EQ(rows[1].day, q("—"));
    EXPECT_TRUE(rows[1].incomplete);
    // A revenue of zero is shown as 0 but allows no gross margin, although the costs are known.
    // Operating cash flow without capex gives no free cash flow, and a change of exactly zero is
    // shown in the plain text tone.
    EXPECT_EQ(rows[1].cells,
              (std::vector<P::Cell>{{oq("0")},
                                    {oq("0%"), ThemeColor::text},
                                    {nullopt},
                                    {nullopt},
                                    {oq("8")},
                                    {nullopt},
                                    {nullopt},
                                    {nullopt}}));
    EXPECT_TRUE(P::periodRows(report({})).empty());
}

TEST(FinancialHealthPresentation, IndicatorsCardContent)
{
    // The card is hidden without indicator data and also when the data lists abilities with
    // nothing in them. One ability with entries is enough to show it, even under an unknown name.
    auto withIndicators = report({});
    EXPECT_FALSE(P::showsIndicators(withIndicators));
    withIndicators.indicators = FinancialIndicatorsData{"300033.SZ", "2024-3", {{"growth", {}}, {"solvency", {}}}};
    EXPECT_FALSE(P::showsIndicators(withIndicators)) << "every ability empty";
    withIndicators.indicators->abilities.push_back(
        {"made-up", {{"assets_debt_ratio", " 12.3456 "}, {"unknown_id", std::nullopt}, {"current_ratio", "n/a"}}});
    EXPECT_TRUE(P::showsIndicators(withIndicators));

    EXPECT_EQ(P::indicatorsTitle(zh, std::string("2024-3")), q("财务指标(同花顺口径) · 2024-3"));
    EXPECT_EQ(P::indicatorsTitle(en, std::string("2024-3")), q("Financial indicators (Tonghuashun) · 2024-3"));
    // Without a period the separator stays at the end of the title.
    EXPECT_EQ(P::indicatorsTitle(zh, nullopt), q("财务指标(同花顺口径) · "));

    // Empty abilities keep their panels once the card is shown, so all three come back in their
    // order. Known abilities and indicators get the catalogue's Chinese names, and unknown ones
    // keep their raw ids. The text " 12.3456 " is read despite the spaces around it and rounded to
    // 12.35%.
    const auto panels = P::indicatorPanels(*withIndicators.indicators);
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0], (P::IndicatorPanel{q("成长能力"), {}}));
    EXPECT_EQ(panels[1].title, q("偿债能力"));
    EXPECT_EQ(
        panels[2],
        (P::IndicatorPanel{q("made-up"),
                           {{q("资产负债率"), oq("12.35%")}, {q("unknown_id"), nullopt}, {q("流动比率"), nullopt}}}))
        << "a value that is no number is shown as a missing one";
}

} // namespace financial_health_presentation_test
} // namespace vantrel
