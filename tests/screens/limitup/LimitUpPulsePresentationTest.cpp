/*
 * Checks how a limit-up pulse report becomes the texts, colours and chart points of its screen,
 * with no window or service involved. Tests that need a report fill in a LimitUpPulseReport by
 * hand, setting just the fields the function under test is expected to use, and compare the result
 * with literal values. Labels are requested in Chinese or English through the two shared string
 * tables, so the cases also pin which texts stay Chinese in the English interface.
 */
#include "screens/limitup/LimitUpPulsePresentation.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace limit_up_pulse_presentation_test {

namespace P = LimitUpPulsePresentation;

const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();

// Builds a pool row with just a code, a name and a board count; nullopt stands for a record that
// carries no count.
LimitUpItem stock(std::string name, std::optional<std::int64_t> boards)
{
    LimitUpItem item;
    // The code must be built before the next line moves the name away, or it could come out as a
    // bare ".SZ".
    item.thscode = name + ".SZ";
    item.name = std::move(name);
    item.continue_day_cnt = boards;
    return item;
}

TEST(LimitUpPulsePresentation, RingColourFollowsTheScoreBands)
{
    // Each band is pinned at both its ends, so moving a limit by one point fails: 39 is still
    // down, 40 and 59 are accent, 60 is up.
    const struct {
        std::int64_t score;
        ThemeColor color;
    } rows[] = {{0, ThemeColor::down},    {39, ThemeColor::down}, {40, ThemeColor::accent},
                {59, ThemeColor::accent}, {60, ThemeColor::up},   {100, ThemeColor::up}};
    for (const auto& row : rows)
        EXPECT_EQ(P::ringColor(row.score), Tint(row.color)) << row.score;
}

TEST(LimitUpPulsePresentation, PerCentTextsArePlainNumbers)
{
    // Decimals are not fixed at two: 2/3 is cut to 66.67%, while 0.00005 keeps its third decimal
    // as 0.005%. Trailing zeros are dropped, so 0.75 gives 75%.
    const struct {
        double fraction;
        const char* text;
    } rows[] = {{0, "0%"}, {0.00005, "0.005%"}, {2.0 / 3.0, "66.67%"}, {0.75, "75%"}, {1, "100%"}, {0.004, "0.4%"}};
    for (const auto& row : rows)
        EXPECT_EQ(P::fractionPercent(row.fraction), QString::fromUtf8(row.text)) << row.fraction;
    EXPECT_EQ(P::percentAxisLabel(12.5), QStringLiteral("12.5%"));
}

TEST(LimitUpPulsePresentation, BoardLabelsInBothLanguages)
{
    EXPECT_EQ(P::boardsText(5, zh), QStringLiteral("5板"));
    EXPECT_EQ(P::boardsText(0, en), QStringLiteral("0B"));
    // An axis tick may fall between whole boards; 2.5 is labelled 2, not 3.
    EXPECT_EQ(P::boardAxisLabel(2.5, zh), QStringLiteral("2板"));
    EXPECT_EQ(P::boardAxisLabel(3, en), QStringLiteral("3B"));
    EXPECT_EQ(P::tierLabel(6, en), QStringLiteral("6B"));
    // From tier 6 to tier 7 the label changes to the open-ended one, which is the same Chinese
    // text in English.
    EXPECT_EQ(P::tierLabel(7, en), QStringLiteral("7板+"));
    EXPECT_EQ(P::poolTitle(zh.limitBreakPool, 23), QStringLiteral("炸板池 · 23"));
    EXPECT_EQ(P::poolTitle(en.limitDownPool, 0), QStringLiteral("Limit-down pool · 0"));
}

TEST(LimitUpPulsePresentation, ScoreRowStatsAndCaption)
{
    LimitUpPulseReport report;
    report.score = 57;
    report.regime = "修复";
    report.limitUpCount = 1234;
    report.limitDownCount = 3;
    report.breakCount = 0;
    report.sealRate = 1;
    report.highestBoard = 7;

    const P::ScoreRow row = P::scoreRow(report, en);
    // The arc is the score as a share of 100, so 57 fills 0.57 of the ring, and 57 lies in the 40
    // to 59 band, hence the accent colour below.
    EXPECT_DOUBLE_EQ(row.arcFraction, 0.57);
    EXPECT_EQ(row.ringColor, Tint(ThemeColor::accent));
    EXPECT_EQ(row.scoreText, QStringLiteral("57"));
    // The regime is report data and is shown as it came, even with English labels around it.
    EXPECT_EQ(row.regimeText, QStringLiteral("修复"));
    EXPECT_EQ(row.caption, QStringLiteral("Sentiment"));
    const std::vector<P::Stat> expected{
        {QStringLiteral("Limit-up"), QStringLiteral("1234"), ThemeColor::up},
        {QStringLiteral("Limit-down"), QStringLiteral("3"), ThemeColor::down},
        {QStringLiteral("Broken"), QStringLiteral("0"), ThemeColor::muted},
        {QStringLiteral("Seal rate"), QStringLiteral("100%"), ThemeColor::text},
        {QStringLiteral("Highest"), QStringLiteral("7B"), ThemeColor::accentStrong},
    };
    EXPECT_EQ(row.stats, expected);
}

TEST(LimitUpPulsePresentation, KpiTilesTakeTheLatestPromotionRate)
{
    LimitUpPulseReport report;
    report.firstBoardCount = 40;
    report.consecutiveCount = 12;
    report.earlySealRatio = 0.5;
    report.sealStrength = 1.0 / 3.0;
    report.totalSealMoney = 123456789;
    // The newest day has no rate yet, so the sixth tile must fall back to 2024-05-07: 0.25 reads
    // 25%, with that day as its note so the reader sees which day it belongs to.
    report.ladder = {{"2024-05-06", 3, 4, 0.4}, {"2024-05-07", 2, 3, 0.25}, {"2024-05-08", 1, 2, std::nullopt}};

    const std::vector<P::Tile> expected{
        {QStringLiteral("首板"), QStringLiteral("40"), ThemeColor::text, std::nullopt},
        {QStringLiteral("连板"), QStringLiteral("12"), ThemeColor::up, std::nullopt},
        {QStringLiteral("10 点前封板"), QStringLiteral("50%"), ThemeColor::text, std::nullopt},
        {QStringLiteral("封单强度"), QStringLiteral("33.33%"), ThemeColor::text, std::nullopt},
        {QStringLiteral("总封单"), QStringLiteral("1.23亿"), ThemeColor::text, std::nullopt},
        {QStringLiteral("晋级率"), QStringLiteral("25%"), ThemeColor::text, QStringLiteral("2024-05-07")},
    };
    EXPECT_EQ(P::kpiTiles(report, zh), expected);

    report.ladder = {{"2024-05-08", 1, 2, std::nullopt}};
    EXPECT_EQ(P::kpiTiles(report, zh).size(), 5U) << "no day with a rate: no sixth tile";
}

TEST(LimitUpPulsePresentation, BoardBarsAscendWithGradedOpacity)
{
    LimitUpPulseReport report;
    // Listed out of order on purpose: the bars must come out by rising board count.
    report.boardDistribution = {{7, 1}, {1, 30}, {4, 2}, {2, 5}};
    const auto items = P::boardItems(report, en);
    ASSERT_EQ(items.size(), 4U);
    const struct {
        const char* label;
        double value;
        // The expected opacities fit 0.5 plus 0.1 per board, capped at 1: 2 boards give 0.7, and 7
        // would give 1.2 but stay at 1.0.
        double opacity;
    } rows[] = {{"1B", 30, 0.6}, {"2B", 5, 0.7}, {"4B", 2, 0.9}, {"7B", 1, 1.0}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].label, QString::fromUtf8(rows[i].label));
        EXPECT_EQ(items[i].value, rows[i].value);
        // Asserted, not expected, because the next lines dereference the optional.
        ASSERT_TRUE(items[i].color);
        EXPECT_EQ(items[i].color->color, ThemeColor::up);
        EXPECT_NEAR(items[i].color->opacity, rows[i].opacity, 1e-9);
    }

    // An empty bucket keeps its bar with value 0, and timing bars carry no colour of their own.
    report.timeBuckets = {{"竞价一字", 0}, {"开盘半小时", 4}};
    const auto timing = P::timingItems(report);
    ASSERT_EQ(timing.size(), 2U);
    EXPECT_EQ(timing[0].label, QStringLiteral("竞价一字"));
    EXPECT_EQ(timing[0].value, 0);
    EXPECT_FALSE(timing[1].color);
}

TEST(LimitUpPulsePresentation, LadderSeriesLeaveOutDaysWithoutARate)
{
    LimitUpPulseReport report;
    // In each day the count comes before the height, so the first day has 3 stocks and a height of
    // 4. The second day's zeros are real points; just its missing rate is left out, which makes
    // the rate series shorter than the other two.
    report.ladder = {{"2024-05-06", 3, 4, 0.4}, {"2024-05-07", 0, 0, std::nullopt}};
    const P::LadderSeries series = P::ladderSeries(report);
    ASSERT_EQ(series.height.size(), 2U);
    EXPECT_EQ(series.height[0].y, 4);
    EXPECT_EQ(series.count[1].y, 0);
    ASSERT_EQ(series.rate.size(), 1U);
    EXPECT_EQ(series.rate[0].x, QStringLiteral("2024-05-06"));
    // The rate is plotted in per cent: 0.4 becomes 40.
    EXPECT_DOUBLE_EQ(series.rate[0].y, 40);

    LadderData ladder;
    // No ladder at all and a ladder without days both give no matrix day.
    EXPECT_FALSE(P::matrixDay(std::nullopt));
    EXPECT_FALSE(P::matrixDay(ladder));
    ladder.item = {LadderDay{"2024-05-08", {}}, LadderDay{"2024-05-07", {}}};
    EXPECT_EQ(P::matrixDay(ladder)->date, "2024-05-08") << "the day listed first, not the latest";
}

TEST(LimitUpPulsePresentation, RowTextsAndFallbacks)
{
    LimitUpPulseReport::ThemeCluster cluster{"AI", {}};
    // Eight members go in and the first six come out, with no mark for the two left off.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
        cluster.stocks.push_back(stock(name, std::nullopt));
    EXPECT_EQ(P::themeMembers(cluster), QStringLiteral("a b c d e f"));

    LimitUpItem leader = stock("x", 4);
    EXPECT_EQ(P::leaderChip(leader, zh), QStringLiteral("4板"));
    // A text supplied with the record takes precedence over the label made from the count, and is
    // not translated.
    leader.continue_day_text = "4天3板";
    EXPECT_EQ(P::leaderChip(leader, en), QStringLiteral("4天3板"));
    EXPECT_EQ(P::leaderChip(stock("y", 1), en), QStringLiteral("1B"));

    // Missing seal money reads as 0, just as a missing open count does below.
    EXPECT_EQ(P::sealText(std::nullopt), QStringLiteral("0"));
    EXPECT_EQ(P::sealText(123456789.0), QStringLiteral("1.23亿"));

    LimitBreakItem broken;
    EXPECT_EQ(P::opensText(broken, zh), QStringLiteral("开板次数 0"));
    broken.open_times = 5;
    EXPECT_EQ(P::opensText(broken, en), QStringLiteral("Opens 5"));
}

} // namespace limit_up_pulse_presentation_test
} // namespace vantrel
