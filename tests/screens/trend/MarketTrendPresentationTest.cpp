/*
 * Checks the functions that turn a trend report into the texts, colours and rows of the market
 * trend screen, without building a widget. Each test fills a report, a breadth record or a metrics
 * struct by hand, passes it to one or more of those functions and compares the returned values
 * with literals. The sectors come from small helpers that name them by position, so an expected
 * order reads as a range of codes. Much of the data sits on a boundary: ties, empty lists, lists
 * shorter than the window and figures next to a rounding or unit change.
 */
#include "screens/trend/MarketTrendPresentation.h"

#include "screens/trend/TrendFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace vantrel {
namespace market_trend_presentation_test {

namespace P = MarketTrendPresentation;
using testing::breadthDay;
using testing::sectorScoring;

// Both languages are bound once, because the functions under test take the strings as an argument;
// one test can therefore check Chinese and English without switching any application state.
const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();

// Reduces sectors to their thscode, so a failed comparison prints a short list of codes instead of
// whole structs.
QStringList namesOf(const std::vector<SectorTrend>& sectors)
{
    QStringList names;
    for (const SectorTrend& sector : sectors)
        names << QString::fromStdString(sector.thscode);
    return names;
}

QStringList codesOf(const std::vector<P::HeatRow>& rows)
{
    QStringList codes;
    for (const P::HeatRow& row : rows)
        codes << row.thscode;
    return codes;
}

// Sectors "s0", "s1", … scoring the given scores in that order.
std::vector<SectorTrend> sectorsScoring(const std::vector<int>& scores)
{
    std::vector<SectorTrend> sectors;
    // The code records the position in the input, not the rank: scores {40, 60, 50} give s0, s1
    // and s2, and a sorted result shows where each one came from.
    for (std::size_t i = 0; i < scores.size(); ++i)
        sectors.push_back(sectorScoring("s" + std::to_string(i), scores[i]));
    return sectors;
}

QStringList codes(int from, int to) // "s<from>" … "s<to>", either direction
{
    QStringList result;
    // The loop has no condition because both ends are included: the break comes after the append.
    // The step always points towards `to`, so the end is reached; codes(19, 5) gives fifteen
    // entries, and equal arguments give one.
    for (int i = from;; i += from <= to ? 1 : -1) {
        result << QStringLiteral("s%1").arg(i);
        if (i == to)
            break;
    }
    return result;
}

TEST(MarketTrendPresentation, RegimeRowCountsSectorsAndTheBreadthDay)
{
    using namespace std::chrono;
    MarketTrendReport report;
    // 16:30 UTC is already the next day in Shanghai.
    report.generatedAt = sys_days(year{2024} / May / 17) + hours(16) + minutes(30);
    report.sectors = sectorsScoring({50, 50, 50});
    // The flags are set apart from the scores, which are all 50, so the two counts of 1 can only
    // come from the alignment flags.
    report.sectors[0].metrics.bullishAlignment = true;
    report.sectors[1].metrics.bearishAlignment = true;

    auto tiles = P::regimeTiles(report, zh);
    ASSERT_EQ(tiles.size(), 3U) << "no breadth record, no fourth tile";
    // No index was added to the report, and the first tile then says there is too little data. Its
    // caption is the Shanghai date: 16:30 UTC plus eight hours is 00:30 on the 18th.
    EXPECT_EQ(tiles[0],
              (P::Tile{QStringLiteral("大盘状态"), QStringLiteral("数据不足"), ThemeColor::accentStrong,
                       QStringLiteral("更新于 2024-05-18")}));
    EXPECT_EQ(tiles[1], (P::Tile{QStringLiteral("多头排列"), QStringLiteral("1 / 3"), ThemeColor::up, std::nullopt}));
    EXPECT_EQ(tiles[2], (P::Tile{QStringLiteral("空头排列"), QStringLiteral("1 / 3"), ThemeColor::down, std::nullopt}));

    // Without sectors the alignment tiles stay in the row and read "0 / 0", so the breadth tile
    // keeps its place at index 3.
    report.sectors.clear();
    report.breadth = breadthDay("2024-05-17", 5123, 2000);
    // One more decliner than the 2000 advancers is enough to turn the tile to the down colour.
    report.breadth->down = 2001;
    tiles = P::regimeTiles(report, en);
    ASSERT_EQ(tiles.size(), 4U);
    EXPECT_EQ(tiles[0].caption, QStringLiteral("Updated 2024-05-18"));
    EXPECT_EQ(tiles[1].value, QStringLiteral("0 / 0"));
    EXPECT_EQ(tiles[3],
              (P::Tile{QStringLiteral("Advancing / Declining"), QStringLiteral("2000 / 2001"), ThemeColor::down,
                       QStringLiteral("2024-05-17")}));
    report.breadth->down = 2000;
    EXPECT_EQ(P::regimeTiles(report, en)[3].color, Tint(ThemeColor::up)) << "a tie counts as advancing";
}

TEST(MarketTrendPresentation, AlignmentAndSignColours)
{
    // The row with both flags set fixes the precedence: bullish is decided first. With neither
    // flag the label is the muted, mixed one.
    const struct {
        bool bullish;
        bool bearish;
        const char* text;
        ThemeColor color;
    } alignments[] = {{true, false, "多头排列", ThemeColor::up},
                      {true, true, "多头排列", ThemeColor::up},
                      {false, true, "空头排列", ThemeColor::down},
                      {false, false, "均线交织", ThemeColor::muted}};
    for (const auto& row : alignments) {
        TrendMetrics metrics;
        metrics.bullishAlignment = row.bullish;
        metrics.bearishAlignment = row.bearish;
        EXPECT_EQ(P::alignmentLabel(metrics, zh), (P::Label{QString::fromUtf8(row.text), row.color})) << row.text;
    }
    EXPECT_EQ(P::alignmentLabel(TrendMetrics{}, en).text, QStringLiteral("Mixed"));

    // Negative zero compares equal to zero and must stay neutral, while a value as small as 1e-9
    // already takes the up colour.
    const struct {
        double value;
        ThemeColor color;
    } signs[] = {{0.0, ThemeColor::text}, {-0.0, ThemeColor::text}, {1e-9, ThemeColor::up}, {-0.1, ThemeColor::down}};
    for (const auto& row : signs)
        EXPECT_EQ(P::signTint(row.value), Tint(row.color)) << row.value;
}

TEST(MarketTrendPresentation, IndexTileShowsTheLatestSixtyClosesAndScaledReturns)
{
    MarketTrendReport::IndexTrend index;
    index.name = "上证指数";
    index.metrics.last = 12345.678;
    index.metrics.ret20 = 0.0523;
    index.metrics.ret60 = -0.1;
    // Each close equals its position, so the window can be read from its ends: the last sixty of
    // 100 run from 41 to 100.
    for (int i = 1; i <= 100; ++i)
        index.closes.push_back(i);

    const P::IndexTile tile = P::indexTile(index, zh);
    EXPECT_EQ(tile.name, QStringLiteral("上证指数"));
    EXPECT_EQ(tile.last, QStringLiteral("12345.68"));
    ASSERT_EQ(tile.figures.spark.size(), 60U);
    EXPECT_EQ(tile.figures.spark.front(), 41);
    EXPECT_EQ(tile.figures.spark.back(), 100);
    // The metrics hold fractions and the tile holds percent, so 0.0523 becomes 5.23. The product
    // may not be exact, hence the floating-point comparison.
    EXPECT_DOUBLE_EQ(tile.figures.ret20Percent, 5.23);
    EXPECT_DOUBLE_EQ(tile.figures.ret60Percent, -10);
    // The two returns have opposite signs here, which shows that the line takes its colour from
    // the 20-day return and not the 60-day one.
    EXPECT_EQ(tile.figures.sparkColor, Tint(ThemeColor::up));

    // A series shorter than sixty closes is passed on whole, without padding.
    index.closes = {7};
    index.metrics.ret20 = 0;
    const P::IndexTile flat = P::indexTile(index, zh);
    EXPECT_EQ(flat.figures.spark, std::vector<double>{7});
    EXPECT_EQ(flat.figures.sparkColor, Tint(ThemeColor::text));
}

TEST(MarketTrendPresentation, BreadthTilesWriteCountsShareAndTurnover)
{
    MarketBreadth breadth = breadthDay("2024-05-17", 5300, 3000);
    breadth.down = 2000;
    breadth.flat = 300;
    breadth.limitUpLike = 61;
    breadth.limitDownLike = 4;
    // The median change is already in percent and is only rounded, to -1.23%, while the top-100
    // share below is a fraction and is scaled, 0.4567 to 45.67%. Mixing up the two units would put
    // a tile off by a factor of 100.
    breadth.medianChange = -1.234;
    breadth.totalTurnover = 12.3456e9;
    breadth.top100TurnoverShare = 0.4567;

    EXPECT_EQ(P::breadthTitle(breadth, zh), QStringLiteral("市场宽度 · 2024-05-17"));
    EXPECT_EQ(P::breadthTitle(breadth, en), QStringLiteral("Market breadth · 2024-05-17"));
    const std::vector<P::Tile> expected{
        {QStringLiteral("上涨"), QStringLiteral("3000"), ThemeColor::up, QStringLiteral("≥9.5%: 61")},
        {QStringLiteral("下跌"), QStringLiteral("2000"), ThemeColor::down, QStringLiteral("≤-9.5%: 4")},
        {QStringLiteral("平盘"), QStringLiteral("300"), ThemeColor::text, std::nullopt},
        {QStringLiteral("中位涨跌"), QStringLiteral("-1.23%"), ThemeColor::down, std::nullopt},
        {QStringLiteral("总成交额"), QStringLiteral("123.46亿"), ThemeColor::text, std::nullopt},
        {QStringLiteral("前 100 只成交占比"), QStringLiteral("45.67%"), ThemeColor::text, std::nullopt},
    };
    EXPECT_EQ(P::breadthTiles(breadth, zh), expected);

    // The turnover changes unit with its size: 125,000 is 12.5 ten-thousands and rounds to the
    // whole 13万, while 980 stays a plain number. Percentages drop trailing zeros, and a median of
    // zero still carries a plus sign.
    const struct {
        double median;
        double turnover;
        double share;
        const char* medianText;
        ThemeColor medianColor;
        const char* turnoverText;
        const char* shareText;
    } rows[] = {{0, 125'000, 0.004, "+0%", ThemeColor::text, "13万", "0.4%"},
                {0.5, 980, 0, "+0.5%", ThemeColor::up, "980", "0%"},
                {std::nan(""), 0, 1, "", ThemeColor::down, "0", "100%"}};
    for (const auto& row : rows) {
        breadth.medianChange = row.median;
        breadth.totalTurnover = row.turnover;
        breadth.top100TurnoverShare = row.share;
        const auto tiles = P::breadthTiles(breadth, en);
        // An empty expected text marks the NaN row, where only the colour of the median tile is
        // checked and not its wording.
        if (*row.medianText)
            EXPECT_EQ(tiles[3].value, QString::fromUtf8(row.medianText));
        EXPECT_EQ(tiles[3].color, Tint(row.medianColor)) << row.median;
        EXPECT_EQ(tiles[4].value, QString::fromUtf8(row.turnoverText));
        EXPECT_EQ(tiles[5].value, QString::fromUtf8(row.shareText));
    }
}

TEST(MarketTrendPresentation, BucketColoursComeFromTheLabelAlone)
{
    // The ranges next to zero are the delicate ones: "-1~0" counts as falling and "0~1" as rising,
    // and only the bare "0" is muted.
    const struct {
        const char* label;
        ThemeColor color;
    } rows[] = {{"≤-7%", ThemeColor::down}, {"-7~-5", ThemeColor::down}, {"-1~0", ThemeColor::down},
                {"0", ThemeColor::muted},   {"0~1", ThemeColor::up},     {"5~7", ThemeColor::up},
                {"≥7%", ThemeColor::up}};
    for (const auto& row : rows)
        EXPECT_EQ(P::bucketColor(row.label), Tint(row.color)) << row.label;

    MarketBreadth breadth;
    breadth.buckets = {{"-1~0", 12}, {"0", 0}, {"0~1", 7}};
    const auto items = P::bucketItems(breadth);
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[1].label, QStringLiteral("0"));
    EXPECT_EQ(items[1].value, 0) << "an empty bucket keeps its place";
    EXPECT_EQ(items[2].value, 7);
    EXPECT_EQ(items[0].color, std::optional<Tint>(ThemeColor::down));
}

TEST(MarketTrendPresentation, BoardRowsAndMoverRows)
{
    MarketBreadth breadth;
    // The row shows the second and third figures, 1234 and 60, and leaves out the 1300 before
    // them. A turnover of 98,765 rounds up to 10万, and 5.234e9 keeps two decimals as 52.34亿.
    breadth.boards = {{"创业板", 1300, 1234, 60, 0.0, 5.234e9}, {"北交所", 200, 1, 190, -2.5, 98'765}};
    const std::vector<P::BoardRow> boards{
        {QStringLiteral("创业板"), QStringLiteral("1234"), QStringLiteral("60"), 0.0, QStringLiteral("52.34亿")},
        {QStringLiteral("北交所"), QStringLiteral("1"), QStringLiteral("190"), -2.5, QStringLiteral("10万")},
    };
    EXPECT_EQ(P::boardRows(breadth), boards);

    // The changes are not in sorted order, so any sorting inside the function would show. The
    // turnovers lie on both sides of 10,000: 9,999 is written out, 12,345,678 becomes 1235万.
    const std::vector<PriceSnapshotItem> items{
        {.thscode = "300750.SZ", .price_change_ratio_pct = 9.98, .turnover = 12'345'678},
        {.thscode = "600000.SH", .price_change_ratio_pct = -3.5, .turnover = 9'999},
        {.thscode = "000001.SZ", .price_change_ratio_pct = 0}};
    const std::vector<P::MoverRow> movers{{QStringLiteral("300750.SZ"), 9.98, QStringLiteral("1235万")},
                                          {QStringLiteral("600000.SH"), -3.5, QStringLiteral("9999")},
                                          {QStringLiteral("000001.SZ"), 0.0, QStringLiteral("0")}};
    EXPECT_EQ(P::moverRows(items), movers) << "in the order given; a missing turnover as 0";
}

TEST(MarketTrendPresentation, AdvancingShareOfTheLastSixtyDays)
{
    std::vector<MarketBreadth> history;
    // Day n has n advancers among 400 stocks, so the first day kept, d41, gives 41 / 400 = 10.25
    // percent.
    for (int day = 1; day <= 100; ++day)
        history.push_back(breadthDay("d" + std::to_string(day), 400, day));
    auto points = P::advancingShare(history);
    ASSERT_EQ(points.size(), 60U);
    EXPECT_EQ(points.front().x, QStringLiteral("d41"));
    EXPECT_DOUBLE_EQ(points.front().y, 10.25);
    EXPECT_EQ(points.back().x, QStringLiteral("d100"));

    // The first day has a total of zero, which must not be divided by; its point is kept at 0 so
    // that the day stays on the axis. The second is 5 of 8.
    points = P::advancingShare({breadthDay("a", 0, 0), breadthDay("b", 8, 5)});
    ASSERT_EQ(points.size(), 2U);
    EXPECT_EQ(points[0].y, 0) << "a day without stocks";
    EXPECT_DOUBLE_EQ(points[1].y, 62.5);
    EXPECT_EQ(P::percentAxisLabel(62.5), QStringLiteral("62.5%"));
    EXPECT_EQ(P::percentAxisLabel(0), QStringLiteral("0%"));
}

TEST(MarketTrendPresentation, ScoreChipTones)
{
    // Both limits belong to the outer side or the middle as listed: 60 is already up, 40 is still
    // neutral and 39 is down. The neutral chip is the one whose text colour differs from its tone.
    const struct {
        int score;
        ThemeColor tone;
        ThemeColor text;
    } rows[] = {{100, ThemeColor::up, ThemeColor::up},     {60, ThemeColor::up, ThemeColor::up},
                {59, ThemeColor::muted, ThemeColor::text}, {40, ThemeColor::muted, ThemeColor::text},
                {39, ThemeColor::down, ThemeColor::down},  {0, ThemeColor::down, ThemeColor::down}};
    for (const auto& row : rows)
        EXPECT_EQ(P::scoreChip(row.score), (P::ScoreChip{QString::number(row.score), Tint(row.tone, 0.15), row.text}))
            << row.score;
}

TEST(MarketTrendPresentation, SectorListsCutTheOrdersAtFifteen)
{
    MarketTrendReport report;
    report.sectors = sectorsScoring({40, 60, 50});
    EXPECT_EQ(namesOf(P::strongestSectors(report)), (QStringList{"s1", "s2", "s0"}));
    EXPECT_EQ(namesOf(P::weakestSectors(report)), (QStringList{"s0", "s2", "s1"}));

    std::vector<int> scores;
    // Scores rise with the index, from 30 for s0 to 49 for s19, so the strongest fifteen are s19
    // to s5 and the weakest s0 to s14.
    for (int i = 0; i < 20; ++i)
        scores.push_back(30 + i);
    report.sectors = sectorsScoring(scores);
    EXPECT_EQ(namesOf(P::strongestSectors(report)), codes(19, 5));
    EXPECT_EQ(namesOf(P::weakestSectors(report)), codes(0, 14)) << "the middle ten appear in both";

    // With equal scores the weakest list is not the strongest list reversed: each order is stable
    // on its own, and both begin at s0.
    report.sectors = sectorsScoring(std::vector<int>(30, 50));
    EXPECT_EQ(namesOf(P::strongestSectors(report)), codes(0, 14));
    EXPECT_EQ(namesOf(P::weakestSectors(report)), codes(0, 14)) << "equal scores keep the sectors' order";
}

TEST(MarketTrendPresentation, RotationRowsRunFromStrongestToWeakestOnce)
{
    const auto rows = [](const std::vector<int>& scores) {
        MarketTrendReport report;
        report.sectors = sectorsScoring(scores);
        return codesOf(P::rotationRows(report));
    };
    std::vector<int> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back(31 + i); // s29 strongest
    // The rows are the twelve strongest followed by the eight weakest, the latter turned round so
    // that the scores keep falling down to s0. The ten between them, s17 to s8, are left out.
    EXPECT_EQ(rows(thirty), codes(29, 18) + codes(7, 0));

    // With fifteen sectors the blocks overlap: the upper one holds s14 to s3, the eight weakest
    // are s7 to s0, and only s2 to s0 are added.
    std::vector<int> fifteen(thirty.begin(), thirty.begin() + 15);
    EXPECT_EQ(rows(fifteen), codes(14, 0)) << "each sector once";

    // Among equal scores the eight weakest are s0 to s7, all within the upper twelve, so the
    // result stops at twelve rows.
    EXPECT_EQ(rows(std::vector<int>(25, 50)), codes(0, 11)) << "the lower block holds only sectors already shown";
    EXPECT_EQ(rows({50, 50, 40}), (QStringList{"s0", "s1", "s2"}));
    EXPECT_TRUE(rows({}).isEmpty());
}

TEST(MarketTrendPresentation, ReturnsStandUnderTheirDays)
{
    using Cells = std::vector<std::optional<double>>;
    const std::vector<double> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> seven{1, 2, 3, 4, 5, 6, 7};
    const std::optional<double> none;
    EXPECT_EQ(P::alignedReturns(ten, 10), (Cells{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Returns are aligned at the newest day: seven values over ten days leave the first three
    // cells empty, and a longer series loses its oldest values. Aligning at the front would put
    // returns under the wrong dates.
    EXPECT_EQ(P::alignedReturns(seven, 10), (Cells{none, none, none, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(P::alignedReturns(ten, 5), (Cells{6, 7, 8, 9, 10}));
    EXPECT_EQ(P::alignedReturns({}, 3), (Cells{none, none, none}));
    EXPECT_TRUE(P::alignedReturns(ten, 0).empty());

    MarketTrendReport report;
    // The number of recent dates sets the row width, so two dates keep the last two of the three
    // returns.
    report.recentDates = {"2024-05-16", "2024-05-17"};
    report.sectors = {sectorScoring("a", 50, {0.01, 0.02, 0.03})};
    EXPECT_EQ(P::rotationRows(report).front().returns, (Cells{0.02, 0.03}));
    EXPECT_EQ(P::dayLabel("2024-05-17"), QStringLiteral("05-17"));
}

TEST(MarketTrendPresentation, HeatTextsArePercentOfTheFraction)
{
    // The input is a fraction, so 0.0123 reads +1.23%; trailing zeros go, and zero is written with
    // a plus sign.
    const struct {
        double fraction;
        const char* text;
    } rows[] = {{0.0123, "+1.23%"}, {-0.03, "-3%"}, {0.05, "+5%"}, {0, "+0%"}};
    for (const auto& row : rows)
        EXPECT_EQ(P::heatText(row.fraction), QString::fromUtf8(row.text)) << row.fraction;
}

} // namespace market_trend_presentation_test
} // namespace vantrel
