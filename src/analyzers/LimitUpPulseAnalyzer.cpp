/*
 * Condenses a day's limit-up, limit-down and limit-break rows and an optional ladder of days into
 * counts, ratios, theme clusters, ranked lists and a score with its regime. The order of steps in
 * `run` matters: the pool sizes come first because the helpers subtract from them and divide by
 * them, and the score waits for the seal rate, the board counts and the ladder. The helpers write
 * into the one report passed along, while the clusters and the ladder series are built separately
 * and assigned.
 */
#include "analyzers/LimitUpPulseAnalyzer.h"

#include "analyzers/ListOrder.h"
#include "analyzers/ReportText.h"
#include "analyzers/TextNumbering.h"
#include "data/ShanghaiDate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {

using PulseReport = LimitUpPulseReport;

// A slice of the trading day; it starts where the rule before it ends, the first one at midnight.
struct BucketRule {
    const char* label;
    int endMinute; // first minute of the day past the bucket
    bool early;
};

// Must stay sorted by end minute, since `bucketTimes` takes the first rule whose end lies past the
// time. 09:29 is minute 569 and falls in the first bucket, 09:30 is 570 and falls in the second;
// the end of 691 keeps 11:30 in 早盘. The last end, 1440, exceeds every minute of a day, so a rule
// is found for any valid time.
constexpr std::array<BucketRule, 5> bucketRules = {{
    {"竞价一字", 570, true},
    {"开盘半小时", 600, true},
    {"早盘", 691, false},
    {"午后", 840, false},
    {"尾盘", 24 * 60, false},
}};

// Takes one character as a slice of text, so a character of several bytes already fails on its
// size.
bool isDigit(std::string_view character)
{
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

// Two characters that are both ASCII digits, as a number; anything else (a sign, a blank, a
// full-width digit) is no number.
std::optional<int> twoDigits(std::string_view tens, std::string_view ones)
{
    if (!isDigit(tens) || !isDigit(ones))
        return std::nullopt;
    return (tens[0] - '0') * 10 + (ones[0] - '0');
}

// Minutes since midnight of a limit-up time "HH:MM…": the hour from the first two characters, the
// minute from the fourth and fifth. None for a shorter text or one that is no time of day.
std::optional<int> minuteOfDay(const std::optional<std::string>& time)
{
    if (!time)
        return std::nullopt;
    // Split by characters rather than bytes, so the positions hold even if the separator takes
    // several bytes. The third character is not checked: "09:25" and "09-25" both give 9 · 60 + 25
    // = 565.
    std::array<std::string_view, 5> chars;
    std::string_view rest = *time;
    for (auto& character : chars) {
        if (rest.empty())
            return std::nullopt;
        character = rest.substr(0, ReportText::characterLength(rest));
        rest.remove_prefix(character.size());
    }
    const auto hour = twoDigits(chars[0], chars[1]);
    const auto minute = twoDigits(chars[3], chars[4]);
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return *hour * 60 + *minute;
}

// Missing seal money ranks as 0 in the sorted lists.
double sealMoney(const LimitUpItem& item)
{
    return item.seal_money.value_or(0);
}

// A whole of 0 gives 0 instead of a division by zero, so an empty pool has ratios of 0.
double fraction(std::int64_t part, std::int64_t whole)
{
    return whole == 0 ? 0 : static_cast<double>(part) / static_cast<double>(whole);
}

// Needs `limitUpCount` to be set already. Every row that is not a first board counts as
// consecutive: 50 rows with 35 first boards leave 15.
void countBoards(PulseReport& report, const std::vector<LimitUpItem>& rows)
{
    for (const auto& row : rows) {
        const auto boards = boardCount(row);
        ++report.boardDistribution[boards];
        report.highestBoard = std::max(report.highestBoard, boards);
        if (boards == 1)
            ++report.firstBoardCount;
    }
    report.consecutiveCount = report.limitUpCount - report.firstBoardCount;
}

// A row without a readable time enters no bucket but still weighs in the ratio: 10 rows, 4 of them
// early and 2 unreadable, give 4 / 10 = 0.4.
void bucketTimes(PulseReport& report, const std::vector<LimitUpItem>& rows)
{
    std::array<std::int64_t, bucketRules.size()> counts{};
    std::int64_t early = 0;
    for (const auto& row : rows) {
        const auto minute = minuteOfDay(row.limit_up_time);
        if (!minute)
            continue;
        const auto bucket =
            static_cast<std::size_t>(std::find_if(bucketRules.begin(), bucketRules.end(),
                                                  [&](const BucketRule& rule) { return *minute < rule.endMinute; }) -
                                     bucketRules.begin());
        ++counts[bucket];
        if (bucketRules[bucket].early)
            ++early;
    }
    // Empty buckets are reported too, so the list has the same length and order on every day.
    for (std::size_t i = 0; i < bucketRules.size(); ++i)
        report.timeBuckets.push_back({bucketRules[i].label, counts[i]});
    report.earlySealRatio = fraction(early, report.limitUpCount);
}

void measureSeals(PulseReport& report, const std::vector<LimitUpItem>& rows)
{
    double ratioSum = 0;
    std::int64_t ratioCount = 0;
    for (const auto& row : rows) {
        if (row.seal_money)
            report.totalSealMoney += *row.seal_money;
        // The average takes only rows with both amounts and a positive maximum, while the total
        // above takes any row with seal money.
        if (row.seal_money && row.max_seal_money && *row.max_seal_money > 0) {
            // Capped at 1, so that a seal above its recorded maximum cannot lift the average: 80
            // of 100 and 120 of 100 give (0.8 + 1) / 2 = 0.9.
            ratioSum += std::min(*row.seal_money / *row.max_seal_money, 1.0);
            ++ratioCount;
        }
    }
    report.sealStrength = ratioCount == 0 ? 0 : ratioSum / static_cast<double>(ratioCount);
}

// For each row, the index of the first row of the same stock.
std::vector<std::size_t> firstRowOfStock(const std::vector<LimitUpItem>& rows)
{
    std::vector<std::size_t> first(rows.size());
    TextNumbering codes;
    std::vector<std::size_t> firstOfCode;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Codes A, B, A are numbered 0, 1, 0, and the result is 0, 1, 0; for A, B, B, C it is 0,
        // 1, 1, 3.
        const auto code = codes.add(rows[i].thscode);
        if (code == firstOfCode.size())
            firstOfCode.push_back(i);
        first[i] = firstOfCode[code];
    }
    return first;
}

// Themes shared by at least two distinct stocks; a stock counts once per theme, also when its
// reason names the theme twice or the pool lists it twice.
std::vector<PulseReport::ThemeCluster> themeClusters(const std::vector<LimitUpItem>& rows)
{
    struct Group {
        std::string name;
        std::vector<std::size_t> rows;
    };
    std::vector<Group> groups;
    TextNumbering themes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (auto& theme : rows[i].themes()) {
            const auto number = themes.add(theme);
            if (number == groups.size())
                groups.push_back({std::move(theme), {}});
            groups[number].rows.push_back(i);
        }
    }

    const auto firstRow = firstRowOfStock(rows);
    std::vector<std::int64_t> boards;
    boards.reserve(rows.size());
    for (const auto& row : rows)
        boards.push_back(boardCount(row));

    // A cluster with the board count of its highest member, which is needed only for the ranking.
    struct Ranked {
        PulseReport::ThemeCluster cluster;
        std::int64_t maxBoards;
    };
    std::vector<Ranked> ranked;
    // The starting value equals no group's index, so a stock is not mistaken for one already met.
    std::vector<std::size_t> lastGroupOfStock(rows.size(), groups.size()); // a stamp per first row
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto& members = groups[g].rows;
        // Keeps the first row of each stock: the exchange stamps the stock with this group and
        // returns the former stamp, and a row goes when that was already `g`. If rows 0 and 2 are
        // the same stock, rows 0, 1, 2 become 0, 1. Since every group has its own stamp, nothing
        // is reset in between.
        std::erase_if(members, [&](std::size_t row) { return std::exchange(lastGroupOfStock[firstRow[row]], g) == g; });
        // Tested after the duplicates are gone; otherwise one stock listed twice would pass as a
        // cluster.
        if (members.size() < 2)
            continue;
        // Most boards first, so the front member gives the cluster's maximum below.
        std::stable_sort(members.begin(), members.end(),
                         [&](std::size_t a, std::size_t b) { return boards[a] > boards[b]; });
        Ranked entry{{std::move(groups[g].name), {}}, boards[members.front()]};
        entry.cluster.stocks.reserve(members.size());
        for (const auto row : members)
            entry.cluster.stocks.push_back(rows[row]);
        ranked.push_back(std::move(entry));
    }
    // Larger clusters first, then the higher maximum, then the name in descending order. Names are
    // distinct, so the order has no ties left.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.cluster.stocks.size() != b.cluster.stocks.size())
            return a.cluster.stocks.size() > b.cluster.stocks.size();
        if (a.maxBoards != b.maxBoards)
            return a.maxBoards > b.maxBoards;
        return a.cluster.name > b.cluster.name;
    });
    std::vector<PulseReport::ThemeCluster> clusters;
    clusters.reserve(ranked.size());
    for (auto& entry : ranked)
        clusters.push_back(std::move(entry.cluster));
    return clusters;
}

std::int64_t sentimentScore(const PulseReport& report)
{
    const double sealing = 0.3 * report.sealRate;
    // With no rows on either side this part takes half its weight.
    const double upOverDown = report.limitUpCount + report.limitDownCount == 0
        ? 0.1
        : 0.2 * fraction(report.limitUpCount, report.limitUpCount + report.limitDownCount);
    // Reaches its full weight at a share of 0.4, as the height below does at 8 boards.
    const double consecutiveShare = 0.2 * std::min(fraction(report.consecutiveCount, report.limitUpCount) / 0.4, 1.0);
    const double height = 0.15 * std::min(static_cast<double>(report.highestBoard) / 8, 1.0);
    // Searched from the back, as the ladder runs from oldest to newest, and past days without a
    // rate. If no day has one, the part takes half its weight, 0.075.
    const auto lastRated =
        std::find_if(report.ladder.rbegin(), report.ladder.rend(),
                     [](const PulseReport::LadderPoint& point) { return point.promotionRate.has_value(); });
    const double promotion = lastRated == report.ladder.rend() ? 0.075 : 0.15 * *lastRated->promotionRate;
    return static_cast<std::int64_t>(std::round((sealing + upOverDown + consecutiveShare + height + promotion) * 100));
}

// Each limit belongs to the higher regime: 19 is 冰点, 20 is already 低迷.
std::string regimeOf(std::int64_t score)
{
    if (score < 20)
        return "冰点";
    if (score < 40)
        return "低迷";
    if (score < 60)
        return "修复";
    if (score < 80)
        return "活跃";
    return "亢奋";
}

} // namespace

LimitUpPulseReport LimitUpPulseAnalyzer::run(const std::string& date, const std::vector<LimitUpItem>& limitUp,
                                             const std::vector<LimitDownItem>& limitDown,
                                             const std::vector<LimitBreakItem>& limitBreak,
                                             const std::optional<LadderData>& ladder)
{
    PulseReport report;
    report.date = date;
    report.limitUpCount = static_cast<std::int64_t>(limitUp.size());
    report.limitDownCount = static_cast<std::int64_t>(limitDown.size());
    report.breakCount = static_cast<std::int64_t>(limitBreak.size());

    countBoards(report, limitUp);
    report.sealRate = fraction(report.limitUpCount, report.limitUpCount + report.breakCount);
    bucketTimes(report, limitUp);
    measureSeals(report, limitUp);
    report.themes = themeClusters(limitUp);
    report.topSeals = ListOrder::sortedCopies(
        limitUp, ListOrder::everyRecord,
        [](const LimitUpItem& a, const LimitUpItem& b) { return sealMoney(a) > sealMoney(b); }, 8);
    // Ranked by boards and then by seal money; rows equal in both keep the order of the pool.
    report.leaders = ListOrder::sortedCopies(
        limitUp, ListOrder::everyRecord,
        [](const LimitUpItem& a, const LimitUpItem& b) {
            if (boardCount(a) != boardCount(b))
                return boardCount(a) > boardCount(b);
            return sealMoney(a) > sealMoney(b);
        },
        10);
    report.ladder = ladderSeries(ladder);
    report.score = sentimentScore(report);
    report.regime = regimeOf(report.score);
    for (const auto& row : limitUp)
        if (row.is_st.value_or(false))
            report.stItems.push_back(row);
    return report;
}

// Gives one point per ladder day, oldest first. Without a ladder the series is empty, and the
// score falls back on its fixed promotion part.
std::vector<LimitUpPulseReport::LadderPoint> LimitUpPulseAnalyzer::ladderSeries(const std::optional<LadderData>& ladder)
{
    std::vector<PulseReport::LadderPoint> points;
    if (!ladder)
        return points;
    for (const auto& day : ladder->item) {
        const auto stocks = day.boards.all();
        PulseReport::LadderPoint point{ShanghaiDate::normalizeDay(day.date), static_cast<std::int64_t>(stocks.size()),
                                       0, std::nullopt};
        // The guard is needed because the maximum of an empty list is its end, which must not be
        // dereferenced; such a day keeps a highest board of 0.
        if (!stocks.empty())
            point.highestBoard =
                std::max_element(stocks.begin(), stocks.end(), [](const LadderStock& a, const LadderStock& b) {
                    return a.board_num < b.board_num;
                })->board_num;
        std::int64_t sealed = 0;
        std::int64_t known = 0;
        for (const auto& stock : stocks) {
            // A stock whose next-day result is absent enters neither count: 3 sealed, 1 not sealed
            // and 2 absent give 3 / 4 = 0.75.
            if (stock.seal_nextday) {
                ++known;
                if (*stock.seal_nextday)
                    ++sealed;
            }
        }
        // With no result known the rate stays empty rather than 0, so `sentimentScore` passes over
        // the day instead of reading it as a total failure.
        if (known > 0)
            point.promotionRate = fraction(sealed, known);
        points.push_back(std::move(point));
    }
    // `sentimentScore` depends on this order to find the latest rated day.
    std::stable_sort(
        points.begin(), points.end(),
        [](const PulseReport::LadderPoint& a, const PulseReport::LadderPoint& b) { return a.date < b.date; });
    return points;
}

} // namespace vantrel
