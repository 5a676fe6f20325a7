/*
 * Pins down the functions that turn an industry report and its constituent evidence into the
 * texts, colours, list slices and layout numbers of the screen. Each test builds a small input by
 * hand, passes it to the presentation functions and compares the result, with no widget or event
 * loop involved. The helpers at the top create rows whose codes are consecutive numbers, so a
 * slice of the ranking can be checked as a plain number range. Chinese and English string tables
 * are passed in explicitly, which lets one test check both languages.
 */
#include "screens/industry/IndustryMatrixPresentation.h"

#include "data/ShanghaiDate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrel {
namespace industry_matrix_presentation_test {

namespace P = IndustryMatrixPresentation;
using Row = IndustryStrengthReport::Row;

const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();

// Both strengths have values by default, so the row qualifies for a bubble; a test passes nullopt
// to take one away. Ranks, the five-day strength and the pulse stay at their defaults until a test
// sets them.
Row industry(std::string code, std::optional<double> rs20 = 0.01, std::optional<double> rs60 = 0.02)
{
    Row row;
    row.thscode = code;
    row.name = "行业" + code;
    row.rs20 = rs20;
    row.rs60 = rs60;
    return row;
}

// Rows come strongest first with codes "1" to the count. The order in the vector stands for the
// ranking, as no rank or previous rank is filled in.
IndustryStrengthReport reportOf(int count)
{
    IndustryStrengthReport report;
    for (int i = 1; i <= count; ++i)
        report.rows.push_back(industry(std::to_string(i)));
    return report;
}

std::vector<std::string> codes(const std::vector<Row>& rows)
{
    std::vector<std::string> result;
    for (const Row& row : rows)
        result.push_back(row.thscode);
    return result;
}

// Both ends are included and the direction follows from their order: range(5, 1) gives 5, 4, 3, 2,
// 1. It can't produce an empty list, so tests for empty results use another check.
std::vector<std::string> range(int from, int to)
{
    std::vector<std::string> result;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
        result.push_back(std::to_string(i));
    return result;
}

// Takes UTC, so a test can place a moment before or after midnight in Shanghai, eight hours ahead.
std::chrono::system_clock::time_point utc(int y, unsigned m, unsigned d, int hour, int minute = 0)
{
    using namespace std::chrono;
    return sys_days(year{y} / month{m} / day{d}) + hours(hour) + minutes(minute);
}

// An existing report wins even during a refresh, so the page doesn't go blank on a reload. Without
// a report, the running refresh decides between the hint and nothing.
TEST(IndustryMatrixPresentation, PageShowsTheReportOrTheHintOrNothingWhileTheFirstRefreshRuns)
{
    EXPECT_EQ(P::pageContent(true, false), P::PageContent::report);
    EXPECT_EQ(P::pageContent(true, true), P::PageContent::report);
    EXPECT_EQ(P::pageContent(false, false), P::PageContent::emptyHint);
    EXPECT_EQ(P::pageContent(false, true), P::PageContent::nothing);
}

TEST(IndustryMatrixPresentation, DataTimeNamesTheShanghaiDayOfGeneration)
{
    IndustryStrengthReport report;
    report.dataDate = "2025-06-13";
    // 02:00 UTC is 10:00 in Shanghai, still the same day. The data date is a ready string and
    // isn't shifted.
    report.generatedAt = utc(2025, 6, 16, 2);
    EXPECT_EQ(P::dataTimeText(report, zh), QStringLiteral("2025-06-13 · 生成于 2025-06-16"));
    report.generatedAt = utc(2025, 6, 16, 16, 30); // 00:30 on the 17th in Shanghai
    EXPECT_EQ(P::dataTimeText(report, en), QStringLiteral("2025-06-13 · Generated 2025-06-17"));
}

TEST(IndustryMatrixPresentation, EndpointLinesAsPublished)
{
    ASSERT_EQ(P::endpoints().size(), 4);
    EXPECT_EQ(P::endpoints()[1],
              QStringLiteral("GET /api/a-share-index/prices/historical?thscode=…&interval=1d&start=…"
                             "&end=…(基准 000300.SH 同源)"));
    EXPECT_EQ(P::endpoints()[3],
              QStringLiteral("GET /api/a-share/prices/snapshot?thscodes=…(成分快照)· "
                             "GET /api/a-share-index/prices/snapshot?thscodes=…(指数快照)"));
}

// Fractions are multiplied by 100, and trailing zeros are dropped. In these cases two decimals
// remain from 1 upwards, while smaller values keep more: 0.00123 becomes 0.123%, but 37/90 becomes
// 41.11%. A missing value is a dash, distinct from a real zero.
TEST(IndustryMatrixPresentation, FractionsArePlainPercentTexts)
{
    const struct {
        std::optional<double> fraction;
        const char* text;
    } rows[] = {{0.0321, "3.21%"}, {-0.015, "-1.5%"},   {0.00123, "0.123%"},
                {0, "0%"},         {std::nullopt, "—"}, {37.0 / 90.0, "41.11%"}};
    for (const auto& row : rows)
        EXPECT_EQ(P::fractionPercent(row.fraction), QString::fromUtf8(row.text)) << row.text;
}

// Exactly half is neutral: 45 of 90 takes the text colour, one more turns it up and one fewer
// down. With no industries the share counts as zero and so gets the down colour, without a
// division by zero showing through.
TEST(IndustryMatrixPresentation, RisingTileColourTurnsAtHalf)
{
    const struct {
        int rising;
        int total;
        ThemeColor color;
    } rows[] = {{46, 90, ThemeColor::up},
                {45, 90, ThemeColor::text},
                {44, 90, ThemeColor::down},
                {0, 0, ThemeColor::down},
                {90, 90, ThemeColor::up}};
    for (const auto& row : rows)
        EXPECT_EQ(P::risingShareColor(row.rising, row.total), Tint(row.color)) << row.rising << "/" << row.total;
}

TEST(IndustryMatrixPresentation, KpiTilesOfAFullReport)
{
    IndustryStrengthReport report;
    report.benchmarkName = "沪深300";
    report.benchmarkRet20 = 0.0321;
    report.benchmarkRet60 = -0.015;
    // 37 of 90 lies below half and 90 of 90 far above it. The expected colours show that the
    // rising tile follows the share while the MA20 tile keeps the text colour even at 100%.
    report.breadth = {.total = 90, .positive20 = 37, .outperform20 = 45, .aboveMA20 = 90, .pulseAbove1 = 12};
    report.dataDate = "2025-03-06";

    // 23:30 UTC is 07:30 on the 7th in Shanghai, hence an update day after the data day.
    const auto tiles = P::kpiTiles(report, utc(2025, 3, 6, 23, 30), en);
    const std::vector<P::Tile> expected{
        {"Benchmark", "沪深300", ThemeColor::accentStrong, QStringLiteral("20d 3.21% · 60d -1.5%")},
        {"Up over 20d", "37 / 90", ThemeColor::down, QStringLiteral("41.11%")},
        {"Beating benchmark", "45 / 90", ThemeColor::text, QStringLiteral("50%")},
        {"Above MA20", "90 / 90", ThemeColor::text, QStringLiteral("100%")},
        {"Pulse > 1", "12 / 90", ThemeColor::text, QStringLiteral("5d avg / 20d avg turnover")},
        {"Data as of", "2025-03-06", ThemeColor::text, QStringLiteral("Updated 2025-03-07")},
    };
    EXPECT_EQ(tiles, expected);
}

TEST(IndustryMatrixPresentation, KpiTilesWithoutBenchmarkIndustriesOrRefresh)
{
    const auto tiles = P::kpiTiles(IndustryStrengthReport{}, std::nullopt, zh);
    // Asserted before the indexing below, which would otherwise read past the end if a tile were
    // missing.
    ASSERT_EQ(tiles.size(), 6U);
    EXPECT_EQ(tiles[0].value, QStringLiteral("—"));
    EXPECT_EQ(tiles[0].caption, QStringLiteral("20 日 — · 60 日 —"));
    EXPECT_EQ(tiles[0].color, Tint(ThemeColor::accentStrong));
    for (std::size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(tiles[i].value, QStringLiteral("0 / 0")) << i;
    // Stops at the third tile because the fourth has a fixed explanation as its caption instead of
    // a share.
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(tiles[i].caption, QStringLiteral("0%")) << i;
    EXPECT_EQ(tiles[1].color, Tint(ThemeColor::down));
    EXPECT_EQ(tiles[4].caption, QStringLiteral("5 日均额 / 20 日均额"));
    EXPECT_EQ(tiles[5].caption, std::nullopt) << "no refresh yet: no caption line at all";
}

TEST(IndustryMatrixPresentation, BubbleOfARowInPercentagePointsWithItsDetail)
{
    Row row = industry("881121.TI", -0.084, 0.125);
    row.name = "半导体";
    row.rs5 = 0.0123;
    row.turnoverPulse = 1.35;
    row.score = 72;
    row.rank = 3;

    const auto item = P::bubbleItem(row, en);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, QStringLiteral("881121.TI"));
    EXPECT_EQ(item->label, QStringLiteral("半导体"));
    EXPECT_DOUBLE_EQ(item->x, -8.4);
    EXPECT_DOUBLE_EQ(item->y, 12.5);
    EXPECT_DOUBLE_EQ(item->size, 1.35);
    EXPECT_EQ(item->color, Tint(ThemeColor::up));
    EXPECT_EQ(item->detail,
              QStringLiteral("RS 5d 1.23%\nRS 20d -8.4%\nRS 60d 12.5%\nTurnover pulse 1.35\nStrength 72 · Rank #3"));
    // The same row in the other language: the numbers and their line order must not change, only
    // the words.
    EXPECT_EQ(
        P::bubbleItem(row, zh)->detail,
        QStringLiteral(
            "5 日相对强度 1.23%\n20 日相对强度 -8.4%\n60 日相对强度 12.5%\n成交额脉冲 1.35\n强度分 72 · 名次 #3"));
}

// Zero and a missing five-day strength both count as up; just a negative value turns the bubble
// down. A missing pulse falls back to size 1 so that the bubble can still be drawn, while its text
// stays a dash and doesn't claim a ratio of 1.
TEST(IndustryMatrixPresentation, BubbleColourSizeAndMissingValues)
{
    const struct {
        std::optional<double> rs5;
        std::optional<double> pulse;
        ThemeColor color;
        double size;
        const char* firstLine;
        const char* fourthLine;
    } rows[] = {
        {0, 2, ThemeColor::up, 2, "RS 5d 0%", "Turnover pulse 2"},
        {-0.0001, 0.81234, ThemeColor::down, 0.81234, "RS 5d -0.01%", "Turnover pulse 0.8123"},
        {std::nullopt, std::nullopt, ThemeColor::up, 1.0, "RS 5d —", "Turnover pulse —"},
    };
    for (const auto& expected : rows) {
        Row row = industry("A", 0.05, 0.002);
        row.rs5 = expected.rs5;
        row.turnoverPulse = expected.pulse;
        const auto item = P::bubbleItem(row, en);
        ASSERT_TRUE(item);
        SCOPED_TRACE(expected.firstLine);
        EXPECT_DOUBLE_EQ(item->x, 5);
        EXPECT_EQ(item->color, Tint(expected.color));
        EXPECT_DOUBLE_EQ(item->size, expected.size);
        const QStringList lines = item->detail.split(QLatin1Char('\n'));
        // The five lines are checked first, since the comparisons below index into the list.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0], QString::fromUtf8(expected.firstLine));
        EXPECT_EQ(lines[1], QStringLiteral("RS 20d 5%"));
        EXPECT_EQ(lines[2], QStringLiteral("RS 60d 0.2%"));
        EXPECT_EQ(lines[3], QString::fromUtf8(expected.fourthLine));
    }
}

// A bubble needs both coordinates. B lacks the 20-day strength and C the 60-day one, so A and D
// remain, in report order.
TEST(IndustryMatrixPresentation, BubblesSkipRowsWithoutBothStrengthsAndKeepRowOrder)
{
    IndustryStrengthReport report;
    report.rows = {industry("A"), industry("B", std::nullopt, 0.1), industry("C", 0.1, std::nullopt), industry("D")};
    const auto items = P::bubbles(report, zh);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].id, QStringLiteral("A"));
    EXPECT_EQ(items[1].id, QStringLiteral("D"));
    EXPECT_TRUE(P::bubbles(IndustryStrengthReport{}, zh).empty());
}

// The strongest list takes up to 12 rows from the front, the weakest up to 10 from the back, worst
// first. With 20 rows that gives 1 to 12 and 20 down to 11, so 11 and 12 appear in both; with five
// rows each list holds all of them.
TEST(IndustryMatrixPresentation, LeaderListsTakeTheirSlicesOfTheRanking)
{
    const auto five = reportOf(5);
    EXPECT_EQ(codes(P::strongest(five)), range(1, 5));
    EXPECT_EQ(codes(P::weakest(five)), range(5, 1)) << "the lists are not made disjoint";

    const auto twenty = reportOf(20);
    EXPECT_EQ(codes(P::strongest(twenty)), range(1, 12));
    EXPECT_EQ(codes(P::weakest(twenty)), range(20, 11));
    EXPECT_TRUE(P::strongest(IndustryStrengthReport{}).empty());
    EXPECT_TRUE(P::weakest(IndustryStrengthReport{}).empty());
}

// The size of a move is the difference between previous and current rank. Climbers are cut at 8
// and fallers at 10, each with the biggest move first.
TEST(IndustryMatrixPresentation, MoverListsCutTheBiggestMoves)
{
    IndustryStrengthReport report;
    for (int i = 1; i <= 30; ++i) {
        Row climber = industry("up" + std::to_string(i));
        // Climber i moves from 1 + i to 1, a gain of i places; faller i moves from 100 - i to 100,
        // a loss of i. The repeated ranks don't matter here, since the lists compare differences.
        // The smallest moves are added first, so keeping the input order would fail.
        climber.rank = 1;
        climber.previousRank = 1 + i;
        Row faller = industry("down" + std::to_string(i));
        faller.rank = 100;
        faller.previousRank = 100 - i;
        report.rows.push_back(climber);
        report.rows.push_back(faller);
    }
    const auto climbers = P::topClimbers(report);
    // Moves of 30 down to 23 places make the eight climbers; the ten fallers below reach down to
    // 21.
    ASSERT_EQ(climbers.size(), 8U);
    EXPECT_EQ(climbers.front().thscode, "up30");
    EXPECT_EQ(climbers.back().thscode, "up23");
    const auto fallers = P::topFallers(report);
    ASSERT_EQ(fallers.size(), 10U);
    EXPECT_EQ(fallers.front().thscode, "down30");
    EXPECT_EQ(fallers.back().thscode, "down21");
    EXPECT_TRUE(P::topClimbers(reportOf(5)).empty()) << "no previous ranks";
}

// Clicking works as a toggle: the selected code gives no selection, while another code replaces it
// directly without an empty step between.
TEST(IndustryMatrixPresentation, ClickOnTheSelectedLineClearsTheSelection)
{
    EXPECT_EQ(P::selectionAfterClick(std::nullopt, "A"), std::optional<std::string>("A"));
    EXPECT_EQ(P::selectionAfterClick(std::string("A"), "A"), std::nullopt);
    EXPECT_EQ(P::selectionAfterClick(std::string("A"), "B"), std::optional<std::string>("B"));
}

TEST(IndustryMatrixPresentation, RowPartsRankScorePulseAndShift)
{
    EXPECT_EQ(P::rankText(3), QStringLiteral("#3"));

    // The two values on either side of each limit: 60 and above is up, 39 and below is down, and
    // 40 to 59 is neutral. The neutral tone uses muted for the fill but the normal text colour, so
    // the number stays readable.
    const struct {
        int score;
        ThemeColor fill;
        ThemeColor text;
    } tones[] = {{60, ThemeColor::up, ThemeColor::up},
                 {59, ThemeColor::muted, ThemeColor::text},
                 {40, ThemeColor::muted, ThemeColor::text},
                 {39, ThemeColor::down, ThemeColor::down}};
    for (const auto& tone : tones)
        EXPECT_EQ(P::scoreTone(tone.score), (P::ScoreTone{Tint(tone.fill, 0.15), Tint(tone.text)})) << tone.score;

    // Rounding depends on the size: 1.2345 is cut to two decimals, while 0.8567, below 1, keeps
    // its four.
    EXPECT_EQ(P::pulseText(1.2345), QStringLiteral("1.23×"));
    EXPECT_EQ(P::pulseText(0.8567), QStringLiteral("0.8567×"));
    EXPECT_EQ(P::pulseText(std::nullopt), QStringLiteral("—"));

    EXPECT_EQ(P::rs20Percent(industry("A", 0.0325)), 3.25);
    EXPECT_EQ(P::rs20Percent(industry("A", std::nullopt)), std::nullopt);

    // A smaller rank is better, so going from 5 to 2 is an upward shift of 3. No movement and no
    // previous rank both give no marker, not an arrow with zero.
    const struct {
        std::optional<int> previous;
        int rank;
        std::optional<P::RankShift> shift;
    } shifts[] = {{5, 2, P::RankShift{QStringLiteral("↑3"), ThemeColor::up}},
                  {2, 5, P::RankShift{QStringLiteral("↓3"), ThemeColor::down}},
                  {4, 4, std::nullopt},
                  {std::nullopt, 4, std::nullopt}};
    for (const auto& shift : shifts) {
        Row row = industry("A");
        row.previousRank = shift.previous;
        row.rank = shift.rank;
        // The -1 stands for a missing previous rank in the failure message and takes no part in
        // the comparison.
        EXPECT_EQ(P::rankShift(row), shift.shift) << shift.previous.value_or(-1) << " -> " << shift.rank;
    }
}

// The 20-day strength of 0.5 must not show up in the help text, which carries the 5-day and 60-day
// values. A missing value leaves its label in place with a dash.
TEST(IndustryMatrixPresentation, RowHelpNamesTheFiveAndSixtyDayStrengths)
{
    Row row = industry("A", 0.5, -0.1245);
    row.rs5 = 0.032;
    EXPECT_EQ(P::rowHelp(row, en), QStringLiteral("RS 5d 3.2% · RS 60d -12.45%"));
    row.rs5.reset();
    EXPECT_EQ(P::rowHelp(row, zh), QStringLiteral("5 日相对强度 — · 60 日相对强度 -12.45%"));
}

// The band joins the first 12 rows and the last 8 in ranking order, and takes a row in both parts
// once. With 25 rows, 13 to 17 drop out; with 15, the tail 8 to 15 overlaps the head and the
// result is simply 1 to 15.
TEST(IndustryMatrixPresentation, HeatBandTakesTheStrongestAndWeakestOnce)
{
    const struct {
        int rows;
        std::vector<std::string> band;
    } cases[] = {
        {25,
         [] {
             // The expected codes are put together from head and tail, which don't overlap at this
             // size.
             auto band = range(1, 12);
             const auto tail = range(18, 25);
             band.insert(band.end(), tail.begin(), tail.end());
             return band;
         }()},
        {15, range(1, 15)},
        {12, range(1, 12)},
        {5, range(1, 5)},
        {1, range(1, 1)},
        {0, {}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(codes(P::bandRows(reportOf(row.rows).rows)), row.band) << row.rows << " rows";

    // Rows are told apart by their code, not by position: the third row repeats code "1" and is
    // dropped, the first one stays.
    auto twice = reportOf(3).rows;
    twice[2].thscode = "1";
    EXPECT_EQ(codes(P::bandRows(twice)), (std::vector<std::string>{"1", "2"}));
}

// Returns are aligned at the newest end, because the last column is the newest day. A history that
// is too short leaves empty cells at the old end; aligning at the front would put each return
// under the wrong date.
TEST(IndustryMatrixPresentation, HeatBandCellsAlignTheNewestReturnToTheNewestDay)
{
    const std::vector<double> five{0.01, 0.02, 0.03, 0.04, 0.05};
    // Five returns for 20 days: cells 0 to 14 stay empty and 15 to 19 are filled.
    const auto shortHistory = P::bandCells(five, 20);
    ASSERT_EQ(shortHistory.size(), 20U);
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(shortHistory[i], std::nullopt) << i;
    EXPECT_EQ(shortHistory[15], 0.01);
    EXPECT_EQ(shortHistory[19], 0.05);

    // Twenty returns for 10 days: values 0 to 9 are the oldest and fall away, leaving 10 to 19.
    std::vector<double> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(i);
    const auto longHistory = P::bandCells(twenty, 10);
    ASSERT_EQ(longHistory.size(), 10U);
    EXPECT_EQ(longHistory.front(), 10.0);
    EXPECT_EQ(longHistory.back(), 19.0);

    // Without returns there is still one empty cell per day, so the row keeps its width; with no
    // days there are no cells.
    EXPECT_EQ(P::bandCells({}, 3), (std::vector<std::optional<double>>(3)));
    EXPECT_TRUE(P::bandCells(five, 0).empty());
}

// A full date loses its year, while a string too short for that is returned unchanged rather than
// cut. Cell texts carry a sign, and zero gets a plus.
TEST(IndustryMatrixPresentation, HeatBandTexts)
{
    EXPECT_EQ(P::dateLabel("2025-03-07"), QStringLiteral("03-07"));
    EXPECT_EQ(P::dateLabel("3-07"), QStringLiteral("3-07"));
    EXPECT_EQ(P::cellText(0.0123), QStringLiteral("+1.23%"));
    EXPECT_EQ(P::cellText(-0.05), QStringLiteral("-5%"));
    EXPECT_EQ(P::cellText(0), QStringLiteral("+0%"));
}

// Each day needs 34 + 3 points beside the label column. Twenty days take 110 + 20 × 37 = 850, and
// ten days take 480, the limit for two blocks. At 300, five days fit into the remaining 190, which
// makes four blocks.
TEST(IndustryMatrixPresentation, HeatBandDaysGoIntoAsFewBlocksAsKeepEveryCellWide)
{
    // A 110-point label column, spacing 3, 20 days of cells at least 34 wide: one block from 850 up.
    const struct {
        int width;
        std::size_t days;
        int blocks;
    } rows[] = {
        {850, 20, 1}, {849, 20, 2}, {480, 20, 2}, {479, 20, 3}, {300, 20, 4},
        {0, 20, 20},  {200, 1, 1},  {0, 0, 1},    {221, 3, 1},  {220, 3, 2},
    };
    // The extremes stay usable: width 0 still puts one day in each block, giving 20 blocks, and no
    // days give one block, not zero. Three days need 221, so at 220 two fit and a second block is
    // added.
    for (const auto& row : rows)
        EXPECT_EQ(P::bandBlocks(row.width, 110, 3, row.days, 34), row.blocks) << row.width << " / " << row.days;
}

TEST(IndustryMatrixPresentation, EvidenceCardStateAndTitle)
{
    using C = P::EvidenceContent;
    // Loading comes before an error and an error before evidence, so old content doesn't show
    // during a reload or after a failed one. The empty state is left when none of the three holds.
    const struct {
        bool loading, error, evidence;
        C content;
    } rows[] = {{true, true, true, C::loading},
                {false, true, true, C::error},
                {false, false, true, C::body},
                {false, false, false, C::empty},
                {true, false, false, C::loading}};
    for (const auto& row : rows)
        EXPECT_EQ(P::evidenceContent(row.loading, row.error, row.evidence), row.content)
            << row.loading << row.error << row.evidence;

    IndustryConstituentEvidence evidence;
    evidence.name = "半导体";
    EXPECT_EQ(P::evidenceTitle(evidence, zh), QStringLiteral("行业—个股联动证据 · 半导体"));
    EXPECT_EQ(P::evidenceTitle(std::nullopt, en), QStringLiteral("Industry–stock linkage evidence"));
}

// The changes are already in percent and are printed as they are, unlike the fractions of the
// report; the top-five share is still a fraction, so 0.42 becomes 42%. The difference is 0.9 -
// 1.234 = -0.334 points. 1.5e9 is shown in units of 1e8, as 15亿.
TEST(IndustryMatrixPresentation, EvidenceTilesOfABroadMove)
{
    IndustryConstituentEvidence evidence;
    evidence.total = 29;
    evidence.up = 18;
    evidence.down = 9;
    evidence.flat = 2;
    evidence.limitUpLike = 3;
    evidence.equalWeightChange = 1.234;
    evidence.indexChange = 0.9;
    evidence.medianChange = -0.5;
    evidence.dispersion = 2.3456;
    evidence.totalTurnover = 1.5e9;
    evidence.top5TurnoverShare = 0.42;

    const std::vector<P::Tile> expected{
        {"当前成分", "29", ThemeColor::text, QStringLiteral("上涨 18 / 下跌 9 / 平盘 2")},
        {"上涨 / 下跌", "18 / 9", ThemeColor::up, QStringLiteral("≥9.5% 3 · ≤-9.5% 0")},
        {"等权涨跌代理", "+1.23%", ThemeColor::up, QStringLiteral("基于当前成分清单与等权口径,不是指数贡献拆解")},
        {"指数涨跌", "+0.9%", ThemeColor::up, QStringLiteral("指数 − 等权(百分点) -0.334")},
        {"离散度", "2.35 pp", ThemeColor::text, QStringLiteral("中位涨跌 -0.5%")},
        {"成交额合计", "15亿", ThemeColor::text, QStringLiteral("前 5 只成交占比 42%")},
    };
    EXPECT_EQ(P::evidenceTiles(evidence, zh), expected);
}

// Members without prices still count in the total, but averages and shares turn into dashes, not
// zeros. Total turnover is a plain sum and so stays "0".
TEST(IndustryMatrixPresentation, EvidenceTilesWithoutPricedMembers)
{
    IndustryConstituentEvidence evidence;
    evidence.total = 4;
    const auto tiles = P::evidenceTiles(evidence, en);
    ASSERT_EQ(tiles.size(), 6U);
    EXPECT_EQ(tiles[1].value, QStringLiteral("0 / 0"));
    EXPECT_EQ(tiles[1].color, Tint(ThemeColor::up)) << "0 is at least 0";
    EXPECT_EQ(tiles[2].value, QStringLiteral("—"));
    EXPECT_EQ(tiles[2].color, Tint(ThemeColor::text));
    EXPECT_EQ(tiles[3].caption, QStringLiteral("Index − equal-weight (pp) —"));
    EXPECT_EQ(tiles[4].value, QStringLiteral("—"));
    EXPECT_EQ(tiles[4].caption, QStringLiteral("Median change —"));
    EXPECT_EQ(tiles[5].value, QStringLiteral("0"));
    EXPECT_EQ(tiles[5].caption, QStringLiteral("Top-5 turnover share —"));

    // An average of exactly zero is a real value: it prints "+0%" but keeps the neutral colour,
    // while the up/down tile has no neutral state and treats a tie as up. One falling member
    // against none rising tips that tile to down.
    evidence.equalWeightChange = 0;
    evidence.down = 1;
    const auto flat = P::evidenceTiles(evidence, en);
    EXPECT_EQ(flat[2].value, QStringLiteral("+0%"));
    EXPECT_EQ(flat[2].color, Tint(ThemeColor::text));
    // The difference needs both operands, so it stays a dash although the equal-weight change is
    // now present.
    EXPECT_EQ(flat[3].caption, QStringLiteral("Index − equal-weight (pp) —")) << "no index change";
    EXPECT_EQ(flat[1].color, Tint(ThemeColor::down));
}

// The unit follows the size: 2.5e8 is divided by 1e8 and keeps its decimal, while 123456 is
// divided by 1e4 and 12.3456 is rounded to a whole 12.
TEST(IndustryMatrixPresentation, MemberTurnoverText)
{
    EXPECT_EQ(P::turnoverText(2.5e8), QStringLiteral("2.5亿"));
    EXPECT_EQ(P::turnoverText(123456), QStringLiteral("12万"));
    EXPECT_EQ(P::turnoverText(std::nullopt), QStringLiteral("—"));
}

} // namespace industry_matrix_presentation_test
} // namespace vantrel
