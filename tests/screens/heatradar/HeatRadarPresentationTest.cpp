/*
 * Checks the functions that turn a report into what the screen shows: texts, row order, colours,
 * chart items and cut-offs. They are plain calls on values built here, so no widget, executor or
 * network takes part. Small builders make points and history days with only the fields a case
 * needs, and most tests walk a table of inputs with their expected results. Texts that depend on
 * the language take the string table as an argument.
 */
#include "screens/heatradar/HeatRadarPresentation.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace heat_radar_presentation_test {

namespace P = HeatRadarPresentation;
using Point = HeatRadarReport::RadarPoint;

// Both tables are passed explicitly, so no test depends on a current language.
const L10nStrings& zh = L10nStrings::zh();
const L10nStrings& en = L10nStrings::en();

// A missing rank means that the stock is not on that list; both may be missing.
Point point(std::string code, std::optional<std::int64_t> hot, std::optional<std::int64_t> surge = std::nullopt)
{
    Point result;
    result.thscode = std::move(code);
    // Differs from the code, so that a test would notice if one were shown for the other.
    result.name = "名" + result.thscode;
    result.hotRank = hot;
    result.surgeRank = surge;
    return result;
}

// Reduces points to their codes, so that order and membership are compared in one go.
QStringList codes(const std::vector<Point>& points)
{
    QStringList result;
    for (const Point& p : points)
        result << QString::fromStdString(p.thscode);
    return result;
}

// The date is passed through as text and is not checked, which lets a test use a bare letter for
// it.
HotRankPoint day(std::string date, std::int64_t rank)
{
    HotRankPoint result;
    result.thscode = "600519.SH";
    result.date = std::move(date);
    result.rank = rank;
    return result;
}

// 16:30 UTC on 1 January 2025 is 00:30 on the 2nd in Shanghai.
std::chrono::system_clock::time_point newYearEvening()
{
    using namespace std::chrono;
    // The 59 seconds show that the minute is cut and not rounded: rounding would give 00:31.
    return sys_days(year{2025} / January / 1) + hours(16) + minutes(30) + seconds(59);
}

TEST(HeatRadarPresentation, DataTimeLineIsTheReportsPeriodAndShanghaiMinute)
{
    HeatRadarReport report;
    report.fetchedAt = newYearEvening();
    report.period = HotListPeriod::day;
    EXPECT_EQ(P::dataTimeLine(report, zh), QStringLiteral("日榜 · 生成于 2025-01-02 00:30"));
    report.period = HotListPeriod::hour;
    EXPECT_EQ(P::dataTimeLine(report, en), QStringLiteral("Hourly · Generated 2025-01-02 00:30"));
    // The zero time is midnight UTC, eight hours behind Shanghai, and is formatted like any other.
    EXPECT_EQ(P::shanghaiMinute(std::chrono::system_clock::time_point{}), QStringLiteral("1970-01-01 08:00"));
}

TEST(HeatRadarPresentation, EndpointLinesAreFixed)
{
    const QStringList& lines = P::endpoints();
    // An assertion and not an expectation, as the lines below index the list.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("GET /api/a-share/special-data/hot-stock-list?period=day|hour"));
    EXPECT_EQ(lines[1], QStringLiteral("GET /api/a-share/special-data/skyrocket-list?period=day|hour"));
    EXPECT_EQ(lines[2],
              QStringLiteral("GET /api/a-share/special-data/hot-stock-rank-trend?thscode=…&start_date=…"
                             "&end_date=…(单只,自然日)"));
    EXPECT_EQ(lines[3], QStringLiteral("GET /api/a-share/special-data/anomaly-analysis-list"));
}

TEST(HeatRadarPresentation, RankedListsKeepOnlyRankedPointsInStableOrder)
{
    // The input order breaks ties: "a" and "a2" share hot rank 1 and keep their order, and "c"
    // comes before "b" in the surge list because both have surge rank 2 and "c" is given first.
    // "none" has no hot rank, so only the surge list holds it.
    const std::vector<Point> points{point("c", 3, 2), point("none", std::nullopt, 1), point("a", 1), point("b", 2, 2),
                                    point("a2", 1)};
    EXPECT_EQ(codes(P::hotPoints(points)), (QStringList{"a", "a2", "b", "c"}));
    EXPECT_EQ(codes(P::surgePoints(points)), (QStringList{"none", "c", "b"}));
    // A list with no ranked point comes out empty, even though the point has a rank on the other
    // list.
    EXPECT_TRUE(P::hotPoints({point("x", std::nullopt, 4)}).empty());
}

TEST(HeatRadarPresentation, SideCardsShowEightRowsAndClimbersFallBackToTheSurgeRank)
{
    std::vector<Point> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(point("p" + std::to_string(i), i + 1));
    // The first eight are kept in the order given; p8 and p9 are dropped.
    EXPECT_EQ(codes(P::sideRows(ten)), (QStringList{"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"}));
    // A list shorter than the limit is returned whole.
    EXPECT_EQ(P::sideRows({ten[0], ten[1]}).size(), 2U);

    const struct {
        // In each row: the hot rank, the surge rank and the rank expected. The hot rank wins even
        // when the surge rank differs from it, as 4 does over 9.
        std::optional<std::int64_t> hot, surge, shown;
    } rows[] = {{4, 9, 4}, {std::nullopt, 9, 9}, {std::nullopt, std::nullopt, std::nullopt}};
    for (const auto& row : rows)
        EXPECT_EQ(P::climberRank(point("c", row.hot, row.surge)), row.shown);
}

TEST(HeatRadarPresentation, RowTexts)
{
    EXPECT_EQ(P::rankText(7), QStringLiteral("#7"));
    // A missing rank gives an empty text, without a lone "#".
    EXPECT_EQ(P::rankText(std::nullopt), QString());

    // A positive change is a climb and a negative one a fall, shown by the arrow and the colour
    // with the sign removed. Zero and unknown both give no change at all, so a row has nothing to
    // draw for them. The last row is the smallest 64-bit value: its size, 9223372036854775808,
    // does not fit the signed type, so it can't be had by negating the number.
    const struct {
        std::optional<std::int64_t> change;
        std::optional<P::RankChange> shown;
    } changes[] = {
        {5, P::RankChange{QStringLiteral("↑5"), ThemeColor::up}},
        {-3, P::RankChange{QStringLiteral("↓3"), ThemeColor::down}},
        {0, std::nullopt},
        {std::nullopt, std::nullopt},
        {std::numeric_limits<std::int64_t>::min(),
         P::RankChange{QStringLiteral("↓9223372036854775808"), ThemeColor::down}},
    };
    for (const auto& row : changes)
        EXPECT_EQ(P::rankChange(row.change), row.shown) << row.change.value_or(0);

    // Large values keep two decimals, 12345.678 giving 12345.68, while small ones keep significant
    // digits: 0.0123456 at two decimals would be just 0.01, but is shown as 0.01235.
    EXPECT_EQ(P::heatText(12345.678), QStringLiteral("12345.68"));
    EXPECT_EQ(P::heatText(0.0123456), QStringLiteral("0.01235"));
}

TEST(HeatRadarPresentation, RadarPointsKeepEveryPointInOrder)
{
    // A stock without a hot rank stays among the radar's points, unlike in the hot list, and keeps
    // that rank empty.
    Point surgeOnly = point("s", std::nullopt, 2);
    surgeOnly.anomalyTag = "涨停";
    Point huge = point("h", std::numeric_limits<std::int64_t>::max());
    huge.resonance = true;
    const auto shown = P::radarPoints({huge, surgeOnly});
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].thscode, QStringLiteral("h"));
    // The report holds ranks as 64-bit numbers and the radar as int, so the conversion has to
    // clamp.
    EXPECT_EQ(shown[0].hotRank, std::numeric_limits<int>::max()) << "a rank beyond int is held at its end, not wrapped";
    EXPECT_TRUE(shown[0].resonance);
    EXPECT_EQ(shown[1].hotRank, std::nullopt);
    EXPECT_EQ(shown[1].anomalyTag, std::optional<QString>(QStringLiteral("涨停")));

    // A name from the service is shown as text, without the controls and overrides it carries.
    Point spoofed = point("\xE2\x80\xAE"
                          "evil\x07",
                          1);
    spoofed.name = "\xE2\x81\xA7"
                   "live\n\xE2\x80\xAC";
    // Only the control character itself goes. The printable characters after it are ordinary text
    // and stay, as the expectation below shows.
    spoofed.anomalyTag = "\x1b[31m涨停";
    const auto cleaned = P::radarPoints({spoofed});
    // The code is cleaned as well as the name and the tag.
    EXPECT_EQ(cleaned[0].thscode, QStringLiteral("evil"));
    EXPECT_EQ(cleaned[0].name, QStringLiteral("live"));
    EXPECT_EQ(cleaned[0].anomalyTag, std::optional<QString>(QStringLiteral("[31m涨停")));
}

TEST(HeatRadarPresentation, TrendTitleSegmentsAndSubtitle)
{
    // The number of days is put into the text of either language, so any window length has a
    // title.
    EXPECT_EQ(P::trendTitle(30, zh), QStringLiteral("近 30 日 · 热榜排名走势"));
    EXPECT_EQ(P::trendTitle(30, en), QStringLiteral("Last 30 days · Hot-list rank history"));
    EXPECT_EQ(P::trendSegment(7, en), QStringLiteral("Last 7 days"));
    EXPECT_EQ(P::trendSegment(14, zh), QStringLiteral("近 14 日"));

    HeatRadarReport report;
    report.points = {point("a", 1), point("b", 2)};
    report.points[1].name = "贵州茅台";
    // A second point with the same code: the subtitle must take the first one's name, not "later".
    Point again = point("b", 3);
    again.name = "later";
    report.points.push_back(again);
    EXPECT_EQ(P::trendSubtitle(report, std::string("b")), std::optional<QString>(QStringLiteral("贵州茅台")));
    // These three give no subtitle instead of an empty one: the code is not in the report, nothing
    // is selected, or there is no report yet.
    EXPECT_EQ(P::trendSubtitle(report, std::string("missing")), std::nullopt);
    EXPECT_EQ(P::trendSubtitle(report, std::nullopt), std::nullopt);
    EXPECT_EQ(P::trendSubtitle(std::nullopt, std::string("b")), std::nullopt);
}

TEST(HeatRadarPresentation, TrendContentLoadingWinsOverHistory)
{
    const std::vector<HotRankPoint> history{day("2025-01-02", 3)};
    // A history already held does not count while a load runs, so the chart of a former choice is
    // not shown as the new one.
    EXPECT_EQ(P::trendContent(true, history), P::TrendContent::loading);
    EXPECT_EQ(P::trendContent(true, {}), P::TrendContent::loading);
    // An empty history that has finished loading is its own state, apart from loading.
    EXPECT_EQ(P::trendContent(false, {}), P::TrendContent::noData);
    EXPECT_EQ(P::trendContent(false, history), P::TrendContent::chart);
}

TEST(HeatRadarPresentation, TrendSummaryNamesLatestAndEarliestBest)
{
    // The latest rank is that of the last day given; the best is the lowest number, and the first
    // day that reached it is named. In the first row the ranks run 5, 3, 3, 12: the latest is #12
    // and the best is #3 on 2 January, not on the 3rd. With a single day both parts name that day.
    const struct {
        std::vector<HotRankPoint> history;
        const char* zhLine;
    } rows[] = {
        {{day("2025-01-01", 5), day("2025-01-02", 3), day("2025-01-03", 3), day("2025-01-04", 12)},
         "排名 #12 · 排名变化 2025-01-02 #3"},
        {{day("2025-01-01", 8)}, "排名 #8 · 排名变化 2025-01-01 #8"},
        {{day("2025-01-01", 9), day("2025-01-02", 1)}, "排名 #1 · 排名变化 2025-01-02 #1"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(P::trendSummary(row.history, zh), QString::fromUtf8(row.zhLine));
    // "D" comes out as it went in: the date is neither parsed nor reformatted.
    EXPECT_EQ(P::trendSummary({day("D", 3), day("E", 12)}, en), QStringLiteral("Rank #12 · Rank change D #3"));

    const auto points = P::trendPoints({day("2025-01-01", 5), day("2025-01-02", 3)});
    ASSERT_EQ(points.size(), 2U);
    EXPECT_EQ(points[1].x, QStringLiteral("2025-01-02"));
    // The rank goes to the chart as it is, not negated; drawing better ranks higher is left to the
    // chart.
    EXPECT_EQ(points[1].y, 3.0);
}

TEST(HeatRadarPresentation, RankAxisLabelTruncatesTowardZeroAndNamesNoRankBelowTheFirst)
{
    // Chart ticks may fall between ranks or below 1. The fraction is dropped, so 12.99 reads
    // "#12", and whatever comes to less than one has no label: 0.99 and -0.5 both truncate to 0,
    // and -2.5 to -2.
    const struct {
        double value;
        const char* label;
    } rows[] = {{1, "#1"}, {12.5, "#12"}, {12.99, "#12"}, {0.99, ""}, {0, ""}, {-0.5, ""}, {-2.5, ""}};
    for (const auto& row : rows)
        EXPECT_EQ(P::rankAxisLabel(row.value), QString::fromUtf8(row.label)) << row.value;
}

TEST(HeatRadarPresentation, TagBarsAreColouredByRiseAndFallElseAccent)
{
    // The third tag contains both the sign for a rise and the sign for a fall, and the rise is
    // tested first. The last two contain neither, and the empty tag is treated like any other
    // without a match.
    const std::vector<HeatRadarReport::TagCount> tags{{"涨停", 12}, {"跌停", 3}, {"涨跌互现", 2}, {"放量", 1}, {"", 1}};
    const auto items = P::tagItems(tags);
    ASSERT_EQ(items.size(), tags.size());
    const Tint colors[] = {ThemeColor::up, ThemeColor::down, ThemeColor::up, ThemeColor::accent, ThemeColor::accent};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].label, QString::fromStdString(tags[i].tag));
        EXPECT_EQ(items[i].value, static_cast<double>(tags[i].count));
        EXPECT_EQ(items[i].color, std::optional<Tint>(colors[i])) << i;
    }
}

TEST(HeatRadarPresentation, KeywordBarsAreTheFirstFourteenUncoloured)
{
    std::vector<HeatRadarReport::KeywordHeat> keywords;
    // The heat falls as the index rises, so the last bar kept, index 13, has 20 - 13 = 7.
    for (int i = 0; i < 20; ++i)
        keywords.push_back({"词" + std::to_string(i), 20 - i, {}});
    const auto items = P::keywordItems(keywords);
    ASSERT_EQ(items.size(), 14U);
    EXPECT_EQ(items.front().label, QStringLiteral("词0"));
    EXPECT_EQ(items.back().label, QStringLiteral("词13"));
    EXPECT_EQ(items.back().value, 7.0);
    // No colour is set on the item, unlike on the tag bars, so the choice is left to the chart.
    EXPECT_EQ(items.back().color, std::nullopt);
    EXPECT_TRUE(P::keywordItems({}).empty());
}

TEST(HeatRadarPresentation, TagChipStyles)
{
    // The same order of tests as for the tag bars, rise before fall, but with a tinted fill behind
    // the text; a tag with neither sign takes the neutral pair.
    const struct {
        const char* tag;
        P::ChipColors colors;
    } rows[] = {
        {"涨停", {Tint(ThemeColor::up, 0.15), ThemeColor::up}},
        {"跌停", {Tint(ThemeColor::down, 0.15), ThemeColor::down}},
        {"涨跌", {Tint(ThemeColor::up, 0.15), ThemeColor::up}},
        {"异动", {ThemeColor::accentSoft, ThemeColor::text}},
        {"", {ThemeColor::accentSoft, ThemeColor::text}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(P::tagChipColors(QString::fromUtf8(row.tag)), row.colors) << row.tag;
}

TEST(HeatRadarPresentation, ReasonLineIsTheFirstNonEmptyLine)
{
    // Some literals are cut in two after a hex escape because such an escape takes in every hex
    // digit that follows: the "e" of "evil" would otherwise become part of the byte before it.
    const struct {
        std::string text;
        const char* line;
    } rows[] = {
        {"第一行\n第二行", "第一行"},
        {"\n\n首行\n次行", "首行"},
        {"\r\n\r\n首行\r\n次行", "首行"},
        {"短\n很长很长的第二行", "短"},
        {"\n\n", "\n\n"},
        {"\r\n", "\n"},
        {"", ""},
        // Controls and bidirectional overrides are not shown: an override would show "evil" as "live".
        {"单行 with\rcarriage", "单行 withcarriage"},
        {"\xE2\x80\xAE"
         "evil\n第二行",
         "evil"},
        {"\n\xE2\x80\xAE\n次行", "次行"},
        {"a\x01"
         "b\xC2\x85"
         "c\xE2\x81\xA6",
         "abc"},
    };
    // Lines are judged after the cleaning, so one holding nothing but an override counts as empty
    // and the next is taken. If no line has text, the whole cleaned input comes back: "\r\n" loses
    // its carriage return and leaves "\n".
    for (const auto& row : rows)
        EXPECT_EQ(P::reasonLine(row.text), QString::fromUtf8(row.line)) << row.text;
}

TEST(HeatRadarPresentation, AnomalyTitleAndKeywordChips)
{
    // Zero is written out like any other count.
    EXPECT_EQ(P::anomaliesTitle(0, zh), QStringLiteral("个股异动原因 · 0"));
    EXPECT_EQ(P::anomaliesTitle(9, en), QStringLiteral("Anomaly reasons · 9"));

    AnomalyItem item;
    item.keyword_list = {"a", "b", "c", "d", "e", "f"};
    // At most four keywords go on a row, the first ones in their order.
    EXPECT_EQ(P::rowKeywords(item), (std::vector<std::string>{"a", "b", "c", "d"}));
    item.keyword_list = {"a"};
    EXPECT_EQ(P::rowKeywords(item), (std::vector<std::string>{"a"}));
}

} // namespace heat_radar_presentation_test
} // namespace vantrel
