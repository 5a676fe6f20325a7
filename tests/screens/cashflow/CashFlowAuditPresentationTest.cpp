/*
 * Checks the texts, colours and numbers that P derives from a cash-flow audit report, with no
 * window and no network. The tests build companies and periods from fixtures, wrap them with
 * reportOf where a whole report is needed, hand them to a function of P and compare the result by
 * value. The fixtures' default amounts run through the expectations: net profit 100, operating
 * cash flow 80, capex 30, revenue 1000, assets 2000, receivables 50, cash 300, debt 800. A row
 * overrides just the amounts it is about. Instants are written in UTC and expected as Shanghai
 * days, eight hours ahead.
 */
#include "screens/cashflow/CashFlowAuditPresentation.h"

#include "CashFlowFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

namespace P = CashFlowAuditPresentation;
using testing::auditedCompany;
using testing::auditedPeriod;
using testing::failedCompany;
using testing::PeriodAmounts;
using testing::uniformFields;
using Kind = WaterfallChart::Step::Kind;

// Both string tables are held by reference, so a test can also take their addresses and run one
// check in either language.
const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();
// Stands for a day or a tile value that cannot be told. Cells and bridge steps keep an empty
// optional instead.
const QString dash = QStringLiteral("\u2014");

// Decodes the literal as UTF-8 explicitly, so signs such as × come out the same whatever the
// platform's local encoding is.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Milliseconds since the start of 1970 for a wall-clock time in UTC. The calendar date becomes a
// day count, to which the hours and minutes are added: 1970-01-02 at hour 1 gives 86400000 +
// 3600000 = 90000000. With Shanghai eight hours ahead, hour 16 here is the next day's midnight
// there.
std::int64_t utcMs(int year, unsigned month, unsigned day, int hour, int minute = 0)
{
    using namespace std::chrono;
    const auto instant = sys_days{std::chrono::year{year} / month / day} + hours(hour) + minutes(minute);
    return duration_cast<milliseconds>(instant.time_since_epoch()).count();
}

// The moment utcMs gives, wrapped in the type that a report's generatedAt and asOf take.
P::Instant utc(int year, unsigned month, unsigned day, int hour, int minute = 0)
{
    return P::Instant(std::chrono::milliseconds(utcMs(year, month, day, hour, minute)));
}

// The same ratio is rounded at two places: the multiple keeps at most four decimals, the per cent
// at most two. So 0.123456 becomes 0.1235× and 12.3456 becomes 12.35%. Trailing zeros go, which is
// why 2 reads 2× and not 2.0000×, and a minus sign stays in front.
TEST(CashFlowAuditPresentation, RatiosAsMultiplesAndPerCents)
{
    const struct {
        // An empty ratio must give an empty result rather than a dash or a zero, so that the place
        // showing it decides how absence looks.
        std::optional<double> ratio;
        std::optional<const char*> multiple;
        std::optional<const char*> percent;
    } rows[] = {
        {1.5, "1.5×", "150%"},
        {0.123456, "0.1235×", "12.35%"},
        {2, "2×", "200%"},
        {0.1234, "0.1234×", "12.34%"},
        {-0.005, "-0.005×", "-0.5%"},
        {0.256, "0.256×", "25.6%"},
        {-0.1234, "-0.1234×", "-12.34%"},
        {0.0345, "0.0345×", "3.45%"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        // The label goes into the failure message only; an empty ratio needs a word of its own
        // because it has no number to print.
        const auto label = row.ratio ? std::to_string(*row.ratio) : "none";
        EXPECT_EQ(P::multipleText(row.ratio), row.multiple ? std::optional(text(*row.multiple)) : std::nullopt)
            << label;
        EXPECT_EQ(P::percentText(row.ratio), row.percent ? std::optional(text(*row.percent)) : std::nullopt) << label;
    }
}

// A stored time is turned into a day by Shanghai's clock, not by UTC. 16:00 UTC on 28 March is
// already 00:00 on the 29th, while one minute earlier is still 23:59 on the 28th; 20:00 UTC on 30
// June is 04:00 on 1 July, so the month turns as well.
TEST(CashFlowAuditPresentation, DaysAreShanghaiDays)
{
    EXPECT_EQ(P::dayText(utcMs(2024, 3, 28, 16)), QStringLiteral("2024-03-29")) << "midnight in Shanghai";
    EXPECT_EQ(P::dayText(utcMs(2024, 3, 28, 15, 59)), QStringLiteral("2024-03-28"));
    EXPECT_EQ(P::dayText(utcMs(2024, 6, 30, 20)), QStringLiteral("2024-07-01"));
    EXPECT_EQ(P::dayText(std::numeric_limits<std::int64_t>::max()), dash) << "a time no instant holds";
    // Values near the edge matter as much as the extremes. A signed 64-bit count of nanoseconds
    // since 1970 ends near 9223372036854 milliseconds, in the year 2262, and this value lies just
    // beyond it; the next line does the same on the negative side. Either must end as a dash and
    // not wrap round to some plausible day.
    EXPECT_EQ(P::dayText(std::int64_t{9'300'000'000'000}), dash) << "year 2264";
    EXPECT_EQ(P::dayText(std::int64_t{-9'300'000'000'000}), dash) << "year 1675";
    EXPECT_EQ(P::dayText(std::numeric_limits<std::int64_t>::min()), dash);
}

// The number after the slash is the pool's limit and stays 20 whatever the count is. The pool text
// joins the codes with a comma and a space, and an empty pool gives an empty string rather than a
// dash.
TEST(CashFlowAuditPresentation, PoolTitleAndText)
{
    EXPECT_EQ(P::poolTitle(12, zh), QStringLiteral("观察池 · 12/20"));
    EXPECT_EQ(P::poolTitle(1, en), QStringLiteral("Watch pool · 1/20"));
    EXPECT_EQ(P::poolText({"600519.SH", "000858.SZ"}), QStringLiteral("600519.SH, 000858.SZ"));
    EXPECT_EQ(P::poolText({}), QString());

    QStringList captions;
    // Walks the keys in their declared order, so this test pins the order as well as the captions.
    // The view's sort picker depends on it: its tests take segment 3 as receivable pressure and
    // segment 5 as the five-year mean.
    for (const auto key : allCashFlowAuditSortKeys)
        captions << P::sortKeyCaption(key, en);
    EXPECT_EQ(captions,
              (QStringList{"Cash conversion", "FCF margin", "Accrual ratio", "Receivable pressure", "Net-cash ratio",
                           "5-yr avg"}));
    EXPECT_EQ(P::sortKeyCaption(CashFlowAuditSortKey::averageCashConversion, zh), QStringLiteral("5 年均值"));
}

// A picked day has to include what was disclosed on that day, so the cut-off is its final
// millisecond in Shanghai: 16:00 UTC less one millisecond. Text that is no date leaves the
// previous cut-off as it was, down to its time of day.
TEST(CashFlowAuditPresentation, APickedDayCutsOffAtItsLastMillisecond)
{
    const P::Instant previous = utc(2025, 6, 30, 3, 15); // 11:15 in Shanghai
    // 16:00 UTC on 1 July is 00:00 on 2 July in Shanghai; taking one millisecond off leads back
    // into 1 July.
    const P::Instant endOfJuly1 = utc(2025, 7, 1, 16) - std::chrono::milliseconds(1); // 23:59:59.999 in Shanghai
    const struct {
        const char* day;
        P::Instant expected;
    } rows[] = {
        {"2024-12-31", utc(2024, 12, 31, 16) - std::chrono::milliseconds(1)},
        {"2025-07-01", endOfJuly1},
        {"not a day", previous},
    };
    for (const auto& row : rows)
        EXPECT_EQ(P::dayCutOff(previous, row.day), row.expected) << row.day;
}

// Builds a report around the given companies with two fixed times. Generation at 23:30 UTC on 30
// June is 07:30 on 1 July in Shanghai, while the cut-off at 02:00 UTC stays on 30 June there, so a
// test can tell the two days apart and would notice a day taken in UTC.
CashFlowAuditReport reportOf(std::vector<CashFlowAuditReport::Company> companies)
{
    CashFlowAuditReport report;
    report.generatedAt = utc(2025, 6, 30, 23, 30);
    report.asOf = utc(2025, 6, 30, 2);
    // The periods are counted before the companies are moved into the report; after the move the
    // parameter could no longer be relied on to hold them.
    int periods = 0;
    for (const auto& company : companies)
        periods += static_cast<int>(company.periods.size());
    report.companies = std::move(companies);
    // The field counts are set to complete, one per period, and do not look at the amounts inside.
    // A test about incomplete fields therefore replaces them itself.
    report.fields = uniformFields(periods, periods);
    return report;
}

// The labels come from each company's latest period, without repeats and in ascending order. Here
// the latest are 2024, 2024 and 2022, giving "2022 FY / 2024 FY"; 2023 is left out because the
// first company has a later period.
TEST(CashFlowAuditPresentation, DataTimeNamesPeriodsCutOffAndGenerationDay)
{
    const auto report = reportOf({auditedCompany("600519.SH", "茅台", {auditedPeriod(2023), auditedPeriod(2024)}),
                                  auditedCompany("000858.SZ", "五粮液", {auditedPeriod(2024)}),
                                  auditedCompany("000333.SZ", "美的", {auditedPeriod(2022)})});
    EXPECT_EQ(P::dataTime(report, zh),
              QStringLiteral("报告期 2022 FY / 2024 FY · 披露截止 2025-06-30 · 生成于 2025-07-01"))
        << "one label per distinct latest period, the generation day in Shanghai";
    // A report in which no company has a period keeps the wording and leaves the label's place
    // empty, hence the two spaces before the dot.
    EXPECT_EQ(P::dataTime(reportOf({failedCompany("600519.SH", "茅台", "HTTP 500")}), en),
              QStringLiteral("Periods  · Disclosed by 2025-06-30 · Generated 2025-07-01"));
    // The endpoint texts depend on neither report nor language. The size is asserted fatally
    // because the last index read below would otherwise be out of range.
    const QStringList endpoints = P::endpoints();
    ASSERT_EQ(endpoints.size(), 4);
    EXPECT_EQ(endpoints[0], QStringLiteral("GET /api/meta/tickers/search?q=…(逐只取名称)"));
    EXPECT_EQ(endpoints[3],
              QStringLiteral("GET /api/a-share/financials/cash-flow-statements?thscode=…&period=annual&limit=5(单只)"));
}

// The first tile counts companies that have periods against the whole pool, the second the periods
// over the companies. Eleven companies with one period each and one failure give 11 / 12 and 11,
// with the failure told in the caption.
TEST(CashFlowAuditPresentation, KpiTilesCountCompaniesPeriodsAndCompleteness)
{
    std::vector<CashFlowAuditReport::Company> twelve;
    for (int i = 0; i < 11; ++i)
        twelve.push_back(auditedCompany(std::to_string(600000 + i) + ".SH", "甲", {auditedPeriod(2024)}));
    twelve.push_back(failedCompany("000001.SZ", "平安", "HTTP 500"));
    auto report = reportOf(twelve);
    // 19 of 20 is exactly 95 per cent and still takes the success colour, so the bound belongs to
    // the good side. The 9499 of 10000 further down is 94.99 per cent and takes the accent colour.
    report.fields = uniformFields(19, 20);

    const std::vector<P::Tile> expected{
        {QStringLiteral("观察池"), QStringLiteral("11 / 12"), ThemeColor::text, QStringLiteral("取数失败 1")},
        {QStringLiteral("报告期"), QStringLiteral("11"), ThemeColor::text, QStringLiteral("2024 FY")},
        {QStringLiteral("完整度"), QStringLiteral("95%"), ThemeColor::success,
         QString::fromStdString(zh.fieldAuditHint)},
        {QStringLiteral("披露截止"), QStringLiteral("2025-06-30"), ThemeColor::text,
         QString::fromStdString(zh.asOfHint)},
    };
    EXPECT_EQ(P::kpiTiles(report, zh), expected);

    report.fields = uniformFields(9499, 10000);
    EXPECT_EQ(P::kpiTiles(report, en)[2],
              (P::Tile{QStringLiteral("Completeness"), QStringLiteral("94.99%"), ThemeColor::accentStrong,
                       QString::fromStdString(en.fieldAuditHint)}));
    EXPECT_EQ(P::kpiTiles(report, en)[0].caption, QStringLiteral("Fetch failed 1"));

    // An empty report must not divide by zero: with no fields counted, completeness reads 0% in
    // the accent colour. The cut-off tile still shows its day, since that belongs to the report
    // and not to a company.
    const auto empty = P::kpiTiles(reportOf({}), zh);
    EXPECT_EQ(empty[0].value, QStringLiteral("0 / 0"));
    // An absent caption and an empty one are different results: the failure caption is absent when
    // nothing failed, while the period caption exists even with no label to put in it.
    EXPECT_EQ(empty[0].caption, std::nullopt);
    EXPECT_EQ(empty[1].value, QStringLiteral("0"));
    EXPECT_EQ(empty[1].caption, QString()) << "an empty caption, still shown";
    EXPECT_EQ(empty[2].value, QStringLiteral("0%"));
    EXPECT_EQ(empty[2].color, Tint(ThemeColor::accentStrong));
    EXPECT_EQ(empty[3].value, QStringLiteral("2025-06-30"));

    // The second company was fetched but has no period. It counts neither as loaded nor as failed,
    // so the two numbers need not add up to the pool's size.
    auto late = reportOf(
        {auditedCompany("600519.SH", "茅台", {auditedPeriod(2024)}), auditedCompany("000858.SZ", "五粮液", {})});
    EXPECT_EQ(P::kpiTiles(late, zh)[0].value, QStringLiteral("1 / 2")) << "no period by the cut-off: not loaded";
    EXPECT_EQ(P::kpiTiles(late, zh)[0].caption, std::nullopt) << "and not failed";
}

// Each row moves the ratios across the points where the colour changes. Conversion falls into the
// down colour below 0.5, is plain from 0.5 and takes the up colour from 1. The free-cash-flow
// margin and net cash follow their sign and are plain at zero. Accruals go the other way round:
// zero or less is up, more than zero is down. Receivable pressure stays plain in each row.
TEST(CashFlowAuditPresentation, ScreeningCellsTextsAndTones)
{
    const struct {
        PeriodAmounts amounts;
        // A ratio that cannot be computed keeps an empty text in the plain colour. Without a
        // cash-flow statement this affects the first three, while receivables and net cash still
        // come from the other statements.
        std::vector<P::Cell> cells; // the first five: the latest period's ratios
    } rows[] = {
        // conversion 0.8, fcf (80-30)/1000, accrual (100-80)/2000, receivables 50/1000, net cash (300-800)/2000
        {{},
         {{text("0.8×"), ThemeColor::text},
          {text("5%"), ThemeColor::up},
          {text("1%"), ThemeColor::down},
          {text("5%"), ThemeColor::text},
          {text("-25%"), ThemeColor::down}}},
        {{.netProfit = 80, .capex = 80, .cash = 800},
         {{text("1×"), ThemeColor::up},
          {text("0%"), ThemeColor::text},
          {text("0%"), ThemeColor::up},
          {text("5%"), ThemeColor::text},
          {text("0%"), ThemeColor::text}}},
        {{.netProfit = 160, .capex = 100, .cash = 1000},
         {{text("0.5×"), ThemeColor::text},
          {text("-2%"), ThemeColor::down},
          {text("4%"), ThemeColor::down},
          {text("5%"), ThemeColor::text},
          {text("10%"), ThemeColor::up}}},
        {{.netProfit = 100, .operatingCashFlow = 49, .capex = 0},
         {{text("0.49×"), ThemeColor::down},
          {text("4.9%"), ThemeColor::up},
          {text("2.55%"), ThemeColor::down},
          {text("5%"), ThemeColor::text},
          {text("-25%"), ThemeColor::down}}},
        {{.netProfit = 100, .operatingCashFlow = 120},
         {{text("1.2×"), ThemeColor::up},
          {text("9%"), ThemeColor::up},
          {text("-1%"), ThemeColor::up},
          {text("5%"), ThemeColor::text},
          {text("-25%"), ThemeColor::down}}},
        {{.withCashFlow = false},
         {{std::nullopt, ThemeColor::text},
          {std::nullopt, ThemeColor::text},
          {std::nullopt, ThemeColor::text},
          {text("5%"), ThemeColor::text},
          {text("-25%"), ThemeColor::down}}},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto line =
            P::screeningLine(auditedCompany("600519.SH", "茅台", {auditedPeriod(2024, rows[i].amounts)}), false, zh);
        // The line has eight cells. The size is asserted first because the slice of five below
        // reads from the vector by position.
        ASSERT_EQ(line.cells.size(), 8U);
        EXPECT_EQ(std::vector<P::Cell>(line.cells.begin(), line.cells.begin() + 5), rows[i].cells) << "row " << i;
    }
}

// Looks at the columns that summarise a company's periods together, which the ratio cells before
// them do not, and at the form a failed company takes instead.
TEST(CashFlowAuditPresentation, ScreeningLineCompanyColumnsAndFailure)
{
    std::vector<CashFlowAuditReport::Period> five;
    // Only 2022 has cash above its profit of 100. That gives a mean conversion of (4 × 0.8 + 1.5)
    // / 5 = 0.94 and one covered year of five. The 40 fields in the last cell are five periods of
    // eight fields.
    for (int year = 2020; year <= 2024; ++year)
        five.push_back(auditedPeriod(year, {.operatingCashFlow = year == 2022 ? 150.0 : 80.0}));
    const auto complete = P::screeningLine(auditedCompany("600519.SH", "茅台", five), true, zh);
    EXPECT_EQ(complete.name, QStringLiteral("茅台"));
    EXPECT_EQ(complete.code, QStringLiteral("600519.SH"));
    EXPECT_TRUE(complete.isSelected);
    EXPECT_EQ(complete.periodLabel, QStringLiteral("2024 FY")) << "the latest period";
    EXPECT_EQ(complete.failure, std::nullopt);
    EXPECT_EQ(complete.cells[5], (P::Cell{text("0.94×"), ThemeColor::text})) << "mean of 0.8 ×4 and 1.5";
    EXPECT_EQ(complete.cells[6], (P::Cell{text("1 / 5"), ThemeColor::text}));
    EXPECT_EQ(complete.cells[7], (P::Cell{text("缺失 0/40 字段"), ThemeColor::muted}));

    // One missing amount shows up twice: as 1 of the period's 8 fields, in the accent colour, and
    // as a net-cash ratio that can no longer be computed.
    const auto gap =
        P::screeningLine(auditedCompany("600519.SH", "茅台", {auditedPeriod(2024, {.cash = std::nullopt})}), false, en);
    EXPECT_EQ(gap.cells[7], (P::Cell{text("1/8 fields missing"), ThemeColor::accentStrong}));
    EXPECT_EQ(gap.cells[4].text, std::nullopt) << "absent, whatever the language: the dash";

    // A failed company carries its reason in failure and has no cells at all, so code that reads
    // cells by position has to look at failure first.
    const auto failed = P::screeningLine(failedCompany("000001.SZ", "平安", "HTTP 500"), false, zh);
    EXPECT_EQ(failed.failure, QStringLiteral("取数失败:HTTP 500")) << "no space after the colon";
    EXPECT_TRUE(failed.cells.empty());
    EXPECT_EQ(P::screeningLine(failedCompany("000001.SZ", "平安", "x"), false, en).failure,
              QStringLiteral("Fetch failed:x"));
}

// Reduces the lines to their codes, in order, so that an expected ordering can be written as a
// plain list.
std::vector<std::string> codesOf(const std::vector<P::ScreeningLine>& lines)
{
    std::vector<std::string> codes;
    for (const auto& line : lines)
        codes.push_back(line.thscode);
    return codes;
}

// Conversion sorts from the largest, accruals from the smallest. Companies without the figure
// follow those that have it, and failed ones come last. Within each of these groups equal
// companies keep the report's order, as B before C and N2 before N1 show. L, which has no periods,
// gets no line under any of the three keys.
TEST(CashFlowAuditPresentation, ScreeningLinesFollowTheKeyAndMarkTheSelection)
{
    const auto report = reportOf({
        failedCompany("F1", "败一", "HTTP 500"),
        auditedCompany("A", "甲", {auditedPeriod(2024, {.netProfit = 100, .operatingCashFlow = 90})}), // accrual 0.5%
        auditedCompany("N2", "乙无", {auditedPeriod(2024, {.withCashFlow = false})}),
        auditedCompany("B", "丙", {auditedPeriod(2024, {.netProfit = 100, .operatingCashFlow = 110})}), // -0.5%
        auditedCompany("L", "迟", {}),
        auditedCompany("C", "丁", {auditedPeriod(2024, {.netProfit = 100, .operatingCashFlow = 110})}), // -0.5%
        auditedCompany("N1", "乙有", {auditedPeriod(2024, {.withCashFlow = false})}),
        failedCompany("F2", "败二", "timeout"),
    });
    const struct {
        CashFlowAuditSortKey key;
        // For conversion the figures are 1.1 for B and C and 0.9 for A. Receivable pressure is 50
        // of 1000 for each company with a period, those without cash flow included, so the third
        // row is simply the report's order.
        std::vector<std::string> codes;
    } rows[] = {
        {CashFlowAuditSortKey::accrualRatio, {"B", "C", "A", "N2", "N1", "F1", "F2"}},
        {CashFlowAuditSortKey::cashConversion, {"B", "C", "A", "N2", "N1", "F1", "F2"}},
        {CashFlowAuditSortKey::receivablePressure, {"A", "N2", "B", "C", "N1", "F1", "F2"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(codesOf(P::screeningLines(report, row.key, nullptr, zh)), row.codes) << rawValue(row.key);

    // The selection is passed as a pointer to a company inside this report, which has to stay
    // alive and unchanged meanwhile. After sorting, the mark must sit on A, now third, and not on
    // the second line.
    const auto lines = P::screeningLines(report, CashFlowAuditSortKey::accrualRatio, &report.companies[1], zh);
    for (const auto& line : lines)
        EXPECT_EQ(line.isSelected, line.thscode == "A") << line.thscode;
    // A failed company can be selected too; F2 is last in the report and last among the lines.
    const auto failedSelected = P::screeningLines(report, CashFlowAuditSortKey::accrualRatio, &report.companies[7], zh);
    EXPECT_TRUE(failedSelected.back().isSelected);
}

// Each bar's value is the percentage of periods in which the field is present, and its label joins
// the field's name with its statement. A report without periods still gives its bars, at zero.
TEST(CashFlowAuditPresentation, FieldBarsAndTheirCounts)
{
    auto report = reportOf({});
    for (const auto& bar : P::fieldBars(report)) {
        EXPECT_EQ(bar.value, 0) << bar.label.toStdString();
        EXPECT_EQ(bar.color, Tint(ThemeColor::accentStrong));
    }
    // The count is found by looking for the field whose percentage equals the bar's value. Fields
    // sharing a percentage share the answer, and a value that belongs to no field is written as a
    // per cent.
    EXPECT_EQ(P::fieldBarLabel(report.fields, 0), QStringLiteral("0/0"));
    EXPECT_EQ(P::fieldBars(report).front().label, QStringLiteral("net_profit · income"));
    EXPECT_EQ(P::fieldBars(report).back().label, QStringLiteral("total_debt · balance"));

    report.fields = uniformFields(40, 40);
    // Three different percentages keep that lookup unambiguous: 37 of 40 is 92.5, 99 of 100 is 99,
    // and the untouched fields are 100.
    report.fields[1].present = 37;
    report.fields[2] = {"act_cash_flow_net", "cashflow", 99, 100};
    const auto bars = P::fieldBars(report);
    ASSERT_EQ(bars.size(), 8U);
    EXPECT_EQ(bars[0].value, 100);
    EXPECT_EQ(bars[0].color, Tint(ThemeColor::success));
    EXPECT_EQ(bars[1].color, Tint(ThemeColor::accentStrong));
    EXPECT_EQ(bars[2].color, Tint(ThemeColor::accentStrong)) << "99 of 100 is below 0.999";
    EXPECT_EQ(P::fieldBarLabel(report.fields, bars[0].value), QStringLiteral("40/40"));
    EXPECT_EQ(P::fieldBarLabel(report.fields, bars[1].value), QStringLiteral("37/40"));
    EXPECT_EQ(P::fieldBarLabel(report.fields, bars[2].value), QStringLiteral("99/100"));
    EXPECT_EQ(P::fieldBarLabel(report.fields, 12.5), QStringLiteral("12.5%")) << "a value no field has";
}

// A company's line in the completeness list is either a name with an error or a name with period
// count, missing fields, colour and disclosure day. The missing count runs over all its periods,
// so one gap in 2023 is enough for the accent colour although 2024 is complete.
TEST(CashFlowAuditPresentation, CompanyAuditLines)
{
    // The latest period loses its disclosure day while the earlier one is left as built. The line
    // must then show the dash and not fall back to the earlier period's day.
    auto latestUndated = auditedPeriod(2024);
    latestUndated.reportDateMs.reset();
    const struct {
        CashFlowAuditReport::Company company;
        const L10nStrings* l10n;
        P::CompanyAuditLine expected;
    } rows[] = {
        {failedCompany("000001.SZ", "平安", "HTTP 500"), &zh, {.name = "平安", .error = "HTTP 500"}},
        {auditedCompany("000858.SZ", "五粮液", {}),
         &en,
         {"五粮液", std::nullopt, "0 Periods", "0/0 fields missing", ThemeColor::success, dash}},
        {auditedCompany("600519.SH", "茅台", {auditedPeriod(2023), latestUndated}),
         &zh,
         {"茅台", std::nullopt, "2 报告期", "缺失 0/16 字段", ThemeColor::success, dash}},
        {auditedCompany("600519.SH", "茅台", {auditedPeriod(2023, {.debt = std::nullopt}), auditedPeriod(2024)}),
         &zh,
         {"茅台", std::nullopt, "2 报告期", "缺失 1/16 字段", ThemeColor::accentStrong, "2025-04-30"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(P::companyAuditLine(row.company, *row.l10n), row.expected) << row.company.name;
}

// Title and subtitle get along with less and less: a company with periods, a failed one, no
// company at all, and a period without a disclosure day.
TEST(CashFlowAuditPresentation, BridgeTitleAndSubtitle)
{
    auto dated = auditedPeriod(2024);
    // 16:00 UTC on 28 March is midnight of the 29th in Shanghai, so the day expected in the
    // subtitle is 2024-03-29.
    dated.reportDateMs = utcMs(2024, 3, 28, 16);
    const auto company = auditedCompany("600519.SH", "茅台", {auditedPeriod(2020), dated});
    const auto failed = failedCompany("000001.SZ", "平安", "HTTP 500");
    // The legend is the part of the subtitle that is always there; the disclosure day goes in
    // front of it when it is known.
    const QString legend = QStringLiteral("应计项 = 应计项(利润 − 经营现金流) · 购建支出 = 购建固定资产等支付");

    EXPECT_EQ(P::bridgeTitle(&company, zh), QStringLiteral("利润—经营现金流桥 · 茅台 2024 FY"));
    EXPECT_EQ(P::bridgeTitle(&failed, zh), QStringLiteral("利润—经营现金流桥 · 平安 ")) << "ends in the space";
    EXPECT_EQ(P::bridgeTitle(nullptr, en), QStringLiteral("Profit → operating cash-flow bridge"));
    EXPECT_EQ(P::bridgeSubtitle(P::latestPeriod(&company), zh), QStringLiteral("披露日 2024-03-29 · ") + legend);
    EXPECT_EQ(P::bridgeSubtitle(nullptr, zh), legend);
    auto undated = dated;
    undated.reportDateMs.reset();
    EXPECT_EQ(P::bridgeSubtitle(&undated, zh), legend);
    EXPECT_EQ(P::bridgeSubtitle(nullptr, en),
              QStringLiteral("Accruals = Accruals (profit − OCF) · Capex = Capex paid"));
}

// Takes the amounts alone, in step order. A missing amount stays an empty optional and so cannot
// be mistaken for a zero step.
std::vector<std::optional<double>> amountsOf(const std::vector<WaterfallChart::Step>& steps)
{
    std::vector<std::optional<double>> amounts;
    for (const auto& step : steps)
        amounts.push_back(step.amount);
    return amounts;
}

// The five steps are profit, cash flow less profit, cash flow, capex negated and free cash flow.
// By default that is 100, 80 − 100 = −20, 80, −30 and 80 − 30 = 50. A step is missing as soon as
// one of its inputs is: without operating cash flow just profit and capex remain, and without
// capex the last two go.
TEST(CashFlowAuditPresentation, BridgeStepsFromTheStatements)
{
    using Amounts = std::vector<std::optional<double>>;
    const auto none = std::nullopt;
    const struct {
        const char* name;
        PeriodAmounts amounts;
        Amounts steps;
    } rows[] = {
        {"complete", {}, {100, -20, 80, -30, 50}},
        {"no income statement", {.withIncome = false}, {none, none, 80, -30, 50}},
        {"no cash-flow statement", {.withCashFlow = false}, {100, none, none, none, none}},
        {"no operating cash flow", {.operatingCashFlow = none}, {100, none, none, -30, none}},
        {"no capex", {.capex = none}, {100, -20, 80, none, none}},
        {"cash above profit", {.netProfit = 50, .operatingCashFlow = 80}, {50, 30, 80, -30, 50}},
        {"equal", {.netProfit = 80}, {80, 0, 80, -30, 50}},
        {"a loss", {.netProfit = -40, .operatingCashFlow = -10, .capex = 30}, {-40, 30, -10, -30, -40}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(amountsOf(P::bridgeSteps(auditedPeriod(2024, row.amounts), zh)), row.steps) << row.name;

    const auto steps = P::bridgeSteps(auditedPeriod(2024), en);
    // Totals stand on the axis and deltas lead from one to the next, so the kinds have to
    // alternate or the bars would no longer join up.
    const std::vector<Kind> kinds{Kind::total, Kind::delta, Kind::total, Kind::delta, Kind::total};
    QStringList labels;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
        labels << steps[i].label;
    }
    EXPECT_EQ(labels, (QStringList{"Net profit", "\u2212Accruals", "Operating cash flow", "Capex", "Free cash flow"}));
}

// These tiles show ratios the screening table colours, but without the colours: the 5% margin is
// in the up colour there and in the text colour here.
TEST(CashFlowAuditPresentation, BridgeTilesInTheTextColourWithADashForMissing)
{
    const std::vector<P::Tile> expected{
        {QStringLiteral("现金转化率"), QStringLiteral("0.8×"), ThemeColor::text, std::nullopt},
        {QStringLiteral("自由现金流率"), QStringLiteral("5%"), ThemeColor::text, std::nullopt},
        {QStringLiteral("应计利润率"), QStringLiteral("1%"), ThemeColor::text, std::nullopt},
    };
    EXPECT_EQ(P::bridgeTiles(auditedPeriod(2024), zh), expected);
    EXPECT_EQ(P::bridgeTiles(auditedPeriod(2024, {.netProfit = -100}), zh)[0].color, Tint(ThemeColor::text))
        << "a negative conversion is not coloured";

    // Each of the three ratios needs operating cash flow, so without that statement each tile
    // shows the dash, in both languages.
    for (const L10nStrings* l10n : {&zh, &en})
        for (const auto& tile : P::bridgeTiles(auditedPeriod(2024, {.withCashFlow = false}), *l10n))
            EXPECT_EQ(tile.value, dash) << tile.label.toStdString();
}

// One point per period, in the company's own order, with profit, operating cash flow and free cash
// flow as its values. Four different gaps show that a missing input empties just the values built
// on it.
TEST(CashFlowAuditPresentation, EvidencePointsPerPeriodOldestFirst)
{
    const auto company = auditedCompany(
        "600519.SH", "茅台",
        {auditedPeriod(2021, {.withIncome = false}), auditedPeriod(2022, {.capex = std::nullopt}),
         auditedPeriod(2023, {.withCashFlow = false}), auditedPeriod(2024, {.operatingCashFlow = 20, .capex = 50})});
    const auto points = P::evidencePoints(company);
    ASSERT_EQ(points.size(), 4U);
    using Values = std::vector<std::optional<double>>;
    // Without capex the free cash flow is missing but the cash flow is not; in 2024 it is 20 − 50
    // = −30, which must stay negative and not be cut off at zero.
    const Values expected[] = {
        {std::nullopt, 80, 50}, {100, 80, std::nullopt}, {100, std::nullopt, std::nullopt}, {100, 20, -30}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].id, company.periods[i].periodEndMs);
        EXPECT_EQ(points[i].label, QString::fromStdString(company.periods[i].label));
        EXPECT_EQ(points[i].values, expected[i]) << points[i].label.toStdString();
    }

    // The series are matched to a point's values by position, so their number and order have to
    // follow the order of the values.
    const auto series = P::evidenceSeries(en);
    ASSERT_EQ(series.size(), 3U);
    EXPECT_EQ(series[0].name, QStringLiteral("Net profit"));
    EXPECT_EQ(series[1].color, Tint(ThemeColor::up));
    EXPECT_EQ(series[2].name, QStringLiteral("Free cash flow"));
    EXPECT_EQ(P::evidenceTitle(&company, zh), QStringLiteral("5 年现金证据 · 茅台"));
    EXPECT_EQ(P::evidenceTitle(nullptr, en), QStringLiteral("5-year cash evidence"));
}

// The mean and the covered years look at all periods, while net cash and receivable pressure
// belong to the latest one.
TEST(CashFlowAuditPresentation, EvidenceTiles)
{
    // Cash conversions 2, 1.5 and 2.5: a mean of exactly 2; covered in all three years.
    const auto covered = auditedCompany(
        "600519.SH", "茅台",
        {auditedPeriod(2022, {.operatingCashFlow = 200}), auditedPeriod(2023, {.operatingCashFlow = 150}),
         auditedPeriod(2024, {.operatingCashFlow = 250, .receivables = 34.5, .cash = 1056})});
    // The last two tiles come from 2024 alone: net cash is (1056 − 800) / 2000 = 12.8% and
    // receivables are 34.5 / 1000 = 3.45%.
    const std::vector<P::Tile> expected{
        {QStringLiteral("5 年均值"), QStringLiteral("2×"), ThemeColor::text, QStringLiteral("现金转化率")},
        {QStringLiteral("现金覆盖利润年数"), QStringLiteral("3 / 3"), ThemeColor::text, std::nullopt},
        {QStringLiteral("净现金比例"), QStringLiteral("12.8%"), ThemeColor::text, std::nullopt},
        {QStringLiteral("应收压力"), QStringLiteral("3.45%"), ThemeColor::text, std::nullopt},
    };
    EXPECT_EQ(P::evidenceTiles(covered, zh), expected);

    // A loss year whose cash is not below the loss counts; a year without cash flow is not comparable;
    // the latest year's missing net-cash ratio is not taken from an earlier year.
    const auto mixed = auditedCompany(
        "000858.SZ", "五粮液",
        {auditedPeriod(2021, {.netProfit = -50, .operatingCashFlow = -50}),
         auditedPeriod(2022, {.netProfit = 100, .operatingCashFlow = 60}), auditedPeriod(2023, {.withCashFlow = false}),
         auditedPeriod(2024, {.netProfit = 100, .operatingCashFlow = 100, .debt = std::nullopt})});
    const auto tiles = P::evidenceTiles(mixed, en);
    // 2021 counts because −50 is not below −50, 2022 does not with 60 against 100, 2023 drops out
    // of the total, and 2024 counts with 100 against 100. That makes two of three.
    EXPECT_EQ(tiles[1].value, QStringLiteral("2 / 3"));
    EXPECT_EQ(tiles[2].value, dash);
    EXPECT_EQ(tiles[0].label, QStringLiteral("5-yr avg"));

    // With no comparable year the mean is a dash, but the covered years read 0 / 0, because a
    // count exists even when a mean does not.
    const auto noCash = auditedCompany("000333.SZ", "美的", {auditedPeriod(2024, {.withCashFlow = false})});
    const auto empty = P::evidenceTiles(noCash, en);
    EXPECT_EQ(empty[0],
              (P::Tile{QStringLiteral("5-yr avg"), dash, ThemeColor::text, QStringLiteral("Cash conversion")}));
    EXPECT_EQ(empty[1].value, QStringLiteral("0 / 0"));
}

} // namespace
} // namespace vantrel
