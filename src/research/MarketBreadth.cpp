/*
 * Reduces a full-market price snapshot to one day's counts, medians, change histogram, board split
 * and top lists, and converts that record to and from JSON. compute() first narrows the snapshot
 * to the countable stocks and derives every figure from that one list, which is why the buckets
 * and boards add up to the total. fromJson() tests the same sums on a record read back and returns
 * nothing when they do not hold. mendHistory() puts a list of records in day order with one for
 * each day.
 */
#include "research/MarketBreadth.h"

#include "data/JsonDecoder.h"
#include "data/ShanghaiDate.h"
#include "research/PriceRecordsJson.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <set>

namespace vantrel {
namespace {

// In percent points, inclusive, and the same for every board: a change of 9.5 counts as
// limit-like, 9.49 does not.
constexpr double limitLike = 9.5;
constexpr std::size_t topListSize = 10;
constexpr std::size_t topTurnoverCount = 100;

// `item` points into the vector given to compute(), so an entry must not outlive that call; head()
// copies the items it returns.
struct Counted {
    const PriceSnapshotItem* item;
    double change;
    double turnover;
    std::size_t board; // index into MarketBreadth::boardOrder
};

// The numbers returned are positions in boardOrder and must change with it. The suffix test
// catches Beijing codes that start with neither 4 nor 8, and whatever matches no rule falls to the
// main board at index 0.
std::size_t boardIndex(std::string_view thscode)
{
    const std::string_view code = thscode.substr(0, 6);
    if (code.starts_with("688") || code.starts_with("689"))
        return 2;
    if (code.starts_with("300") || code.starts_with("301"))
        return 1;
    if (thscode.ends_with(".BJ") || code.starts_with("4") || code.starts_with("8"))
        return 3;
    return 0;
}

// The element at index n / 2 of the ascending order (the upper middle for an even count); 0 when empty.
double upperMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::size_t bucketIndex(double change)
{
    constexpr std::size_t zeroRow = 5;
    // Zero must be caught before the loop: its own row has equal edges and can match nothing,
    // while "-1~0" includes its upper edge and would take it. Elsewhere the upper edge belongs to
    // the row, so 3 goes to "1~3" and -3 to "-5~-3".
    if (change == 0)
        return zeroRow;
    const auto& edges = MarketBreadth::bucketEdges();
    for (std::size_t row = 0; row < edges.size(); ++row)
        if (edges[row].lower < change && change <= edges[row].upper)
            return row;
    return zeroRow; // only NaN, which no decoded snapshot holds
}

// The first `count` items of the stable order by `key`, larger first (smaller first when not
// `descending`; then equal keys come later item first, as at the end of the descending order read
// backwards). Only the head is ordered: the lists are ten long, the snapshot thousands.
template <class Key>
std::vector<PriceSnapshotItem> head(const std::vector<Counted>& counted, std::size_t count, bool descending, Key key)
{
    // Orders positions instead of items, which avoids moving whole snapshot items and gives ties
    // something to be decided by.
    std::vector<std::size_t> order(counted.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto before = [&](std::size_t a, std::size_t b) {
        const double ka = key(counted[a]);
        const double kb = key(counted[b]);
        if (ka != kb)
            return descending ? ka > kb : ka < kb;
        // partial_sort is not stable, so the position decides between equal keys. If items 2 and 7
        // tie, descending order gives 2, 7 and ascending order 7, 2.
        return descending ? a < b : a > b;
    };
    const auto end = order.begin() + static_cast<std::ptrdiff_t>(std::min(count, order.size()));
    std::partial_sort(order.begin(), end, order.end(), before);
    std::vector<PriceSnapshotItem> items;
    for (auto it = order.begin(); it != end; ++it)
        items.push_back(*counted[*it].item);
    return items;
}

} // namespace

// compute() writes the buckets in this order, and bucketIndex() refers to the zero row by its
// position, 5, so adding or moving a row means changing that too.
const std::array<MarketBreadth::BucketEdge, 11>& MarketBreadth::bucketEdges()
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    static const std::array<BucketEdge, 11> edges{{
        {"≤-7%", -infinity, -7},
        {"-7~-5", -7, -5},
        {"-5~-3", -5, -3},
        {"-3~-1", -3, -1},
        {"-1~0", -1, 0},
        {"0", 0, 0},
        {"0~1", 0, 1},
        {"1~3", 1, 3},
        {"3~5", 3, 5},
        {"5~7", 5, 7},
        {"≥7%", 7, infinity},
    }};
    return edges;
}

std::string_view MarketBreadth::board(std::string_view thscode)
{
    return boardOrder[boardIndex(thscode)];
}

MarketBreadth MarketBreadth::compute(const std::string& date, const std::vector<PriceSnapshotItem>& items)
{
    std::vector<Counted> counted;
    counted.reserve(items.size());
    // Iterates by reference because the address of each item is kept. A missing turnover counts as
    // 0 and does not exclude the stock, while a missing price or change does.
    for (const auto& item : items) {
        if (item.last_price && *item.last_price > 0 && item.price_change_ratio_pct)
            counted.push_back(
                {&item, *item.price_change_ratio_pct, item.turnover.value_or(0), boardIndex(item.thscode)});
    }

    MarketBreadth breadth;
    breadth.date = date;
    breadth.total = static_cast<int>(counted.size());
    std::vector<double> changes;
    changes.reserve(counted.size());
    std::array<int, 11> bucketCounts{};
    double changeSum = 0;
    for (const auto& c : counted) {
        breadth.up += c.change > 0;
        breadth.down += c.change < 0;
        breadth.limitUpLike += c.change >= limitLike;
        breadth.limitDownLike += c.change <= -limitLike;
        ++bucketCounts[bucketIndex(c.change)];
        changeSum += c.change;
        changes.push_back(c.change);
    }
    // Derived by subtraction, so up, down and flat always add up to the total, as isComputable()
    // demands.
    breadth.flat = breadth.total - breadth.up - breadth.down;
    // With no stock counted the mean stays 0 instead of becoming 0 / 0.
    if (!counted.empty())
        breadth.meanChange = changeSum / static_cast<double>(counted.size());
    breadth.medianChange = upperMedian(std::move(changes));

    std::vector<double> turnovers;
    turnovers.reserve(counted.size());
    for (const auto& c : counted)
        turnovers.push_back(c.turnover);
    // Largest first, so the leading 100 are the top ones. The full sum starts with the same
    // additions in the same order as the top sum, so with no negative turnover rounding cannot
    // push the share above 1; with 100 stocks or fewer it is exactly 1 unless the total is 0.
    std::sort(turnovers.begin(), turnovers.end(), std::greater<>());
    breadth.totalTurnover = std::accumulate(turnovers.begin(), turnovers.end(), 0.0);
    const double topSum = std::accumulate(
        turnovers.begin(),
        turnovers.begin() + static_cast<std::ptrdiff_t>(std::min(turnovers.size(), topTurnoverCount)), 0.0);
    // A zero total would give NaN, which JsonWriter refuses to write.
    breadth.top100TurnoverShare = breadth.totalTurnover == 0 ? 0 : topSum / breadth.totalTurnover;

    const auto& edges = bucketEdges();
    // All eleven rows are kept, also those with a count of 0, whereas boards without stocks are
    // dropped below.
    for (std::size_t row = 0; row < edges.size(); ++row)
        breadth.buckets.push_back({std::string(edges[row].label), bucketCounts[row]});

    std::array<BoardStat, boardOrder.size()> boardStats{};
    std::array<std::vector<double>, boardOrder.size()> boardChanges{};
    for (const auto& c : counted) {
        BoardStat& stat = boardStats[c.board];
        ++stat.total;
        stat.up += c.change > 0;
        stat.down += c.change < 0;
        stat.turnover += c.turnover;
        boardChanges[c.board].push_back(c.change);
    }
    for (std::size_t b = 0; b < boardOrder.size(); ++b) {
        if (boardStats[b].total == 0)
            continue;
        boardStats[b].board = std::string(boardOrder[b]);
        boardStats[b].medianChange = upperMedian(std::move(boardChanges[b]));
        breadth.boards.push_back(std::move(boardStats[b]));
    }

    const auto change = [](const Counted& c) { return c.change; };
    // The lists take the extremes whatever their sign, so on a day when everything falls the
    // gainers are the smallest losses. In a small snapshot they overlap: with 12 stocks, at least
    // 8 are in both the gainers and the losers.
    breadth.topGainers = head(counted, topListSize, true, change);
    breadth.topLosers = head(counted, topListSize, false, change);
    breadth.topTurnover = head(counted, topListSize, true, [](const Counted& c) { return c.turnover; });
    return breadth;
}

MarketBreadth::Bucket MarketBreadth::Bucket::fromJson(const json::JsonNode& node)
{
    return {.label = node.required<std::string>("label"), .count = node.required<int>("count")};
}

MarketBreadth::BoardStat MarketBreadth::BoardStat::fromJson(const json::JsonNode& node)
{
    return {
        .board = node.required<std::string>("board"),
        .total = node.required<int>("total"),
        .up = node.required<int>("up"),
        .down = node.required<int>("down"),
        .medianChange = node.required<double>("medianChange"),
        .turnover = node.required<double>("turnover"),
    };
}

namespace {

// Accepts only a date that canonicalDay() gives back unchanged. mendHistory() compares dates as
// text, which matches the order of days only in this fixed form.
bool isWrittenDay(const std::string& date)
{
    return ShanghaiDate::canonicalDay(date) == date;
}

using Count = std::int64_t;

bool isNegative(int count)
{
    return count < 0;
}

// Whether the boards are among the four, each once, with counts that add up to the day's.
bool boardsAddUp(const MarketBreadth& breadth)
{
    // Sums are 64-bit because the counts come from a file, and adding large int values could
    // overflow before the comparison.
    Count total = 0;
    Count up = 0;
    Count down = 0;
    std::set<std::string_view> seen;
    for (const auto& board : breadth.boards) {
        // The set holds views of the board names, which stay in place in `breadth` for the whole
        // check. A failed insert means the board was named before.
        if (std::ranges::find(MarketBreadth::boardOrder, board.board) == MarketBreadth::boardOrder.end() ||
            !seen.insert(board.board).second)
            return false;
        // Up and down may total less than the board's stocks, as the unchanged ones are not
        // stored: 10 stocks with 6 up and 3 down pass, 6 up and 5 down do not.
        if (std::ranges::any_of(std::array{board.total, board.up, board.down}, isNegative) ||
            Count{board.up} + board.down > board.total)
            return false;
        total += board.total;
        up += board.up;
        down += board.down;
    }
    return total == breadth.total && up == breadth.up && down == breadth.down;
}

bool bucketsAddUp(const MarketBreadth& breadth)
{
    Count inBuckets = 0;
    for (const auto& bucket : breadth.buckets) {
        // Tested for each row, since a negative count could hide in a correct sum: 12 and -2 also
        // make 10.
        if (isNegative(bucket.count))
            return false;
        inBuckets += bucket.count;
    }
    return inBuckets == breadth.total;
}

// Whether a refresh can keep these counts: compute() gives them, of at least one stock (a refresh
// that counts none keeps no record).
bool isComputable(const MarketBreadth& breadth)
{
    if (std::ranges::any_of(std::array{breadth.total, breadth.up, breadth.down, breadth.flat, breadth.limitUpLike,
                                       breadth.limitDownLike},
                            isNegative))
        return false;
    // A limit-like rise is also a rise, as limitLike is above 0, so it can never outnumber `up`;
    // the same goes for falls.
    if (breadth.total == 0 || Count{breadth.up} + breadth.down + breadth.flat != breadth.total ||
        breadth.limitUpLike > breadth.up || breadth.limitDownLike > breadth.down)
        return false;
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(breadth.top100TurnoverShare >= 0 && breadth.top100TurnoverShare <= 1))
        return false;
    return boardsAddUp(breadth) && bucketsAddUp(breadth);
}

} // namespace

std::optional<MarketBreadth> MarketBreadth::fromJson(const json::JsonNode& node)
{
    // Designated initialisers must follow the order in which the struct declares its fields.
    MarketBreadth breadth{
        .date = node.required<std::string>("date"),
        .total = node.required<int>("total"),
        .up = node.required<int>("up"),
        .down = node.required<int>("down"),
        .flat = node.required<int>("flat"),
        .limitUpLike = node.required<int>("limitUpLike"),
        .limitDownLike = node.required<int>("limitDownLike"),
        .medianChange = node.required<double>("medianChange"),
        .meanChange = node.required<double>("meanChange"),
        .totalTurnover = node.required<double>("totalTurnover"),
        .top100TurnoverShare = node.required<double>("top100TurnoverShare"),
        .buckets = node.required<std::vector<Bucket>>("buckets"),
        .boards = node.required<std::vector<BoardStat>>("boards"),
        .topGainers = node.required<std::vector<PriceSnapshotItem>>("topGainers"),
        .topLosers = node.required<std::vector<PriceSnapshotItem>>("topLosers"),
        .topTurnover = node.required<std::vector<PriceSnapshotItem>>("topTurnover"),
    };
    if (!isWrittenDay(breadth.date) || !isComputable(breadth))
        return std::nullopt;
    return breadth;
}

// Takes records in file order, so call it before anything reorders them. Records for the 2nd, the
// 1st and again the 2nd sort to 1st, 2nd, 2nd, and the first of the two equal days is dropped. An
// empty history stays empty.
void mendHistory(std::vector<MarketBreadth>& history)
{
    // A stable order by day puts a day's records in file order, and the last of them is kept.
    std::stable_sort(
        history.begin(), history.end(), [](const MarketBreadth& a, const MarketBreadth& b) { return a.date < b.date; });
    const auto isOverwritten = [&](std::size_t i) {
        return i + 1 < history.size() && history[i + 1].date == history[i].date;
    };
    std::vector<MarketBreadth> mended;
    mended.reserve(history.size());
    // The check reads the dates at i and i + 1, and only entries before i have been moved from, so
    // both are still intact.
    for (std::size_t i = 0; i < history.size(); ++i)
        if (!isOverwritten(i))
            mended.push_back(std::move(history[i]));
    history = std::move(mended);
}

// The keys must match those Bucket::fromJson() requires; BoardStat and the whole record below are
// paired with their readers in the same way.
void writeJson(JsonWriter& writer, const MarketBreadth::Bucket& bucket)
{
    writer.beginObject();
    writer.member("label", bucket.label);
    writer.member("count", bucket.count);
    writer.endObject();
}

void writeJson(JsonWriter& writer, const MarketBreadth::BoardStat& board)
{
    writer.beginObject();
    writer.member("board", board.board);
    writer.member("total", board.total);
    writer.member("up", board.up);
    writer.member("down", board.down);
    writer.member("medianChange", board.medianChange);
    writer.member("turnover", board.turnover);
    writer.endObject();
}

// Each vector is written element by element through the element's own writeJson(). Empty lists
// still appear as [], which keeps every key present for fromJson(). A non-finite mean, median or
// turnover makes the writer throw partway through the object.
void writeJson(JsonWriter& writer, const MarketBreadth& breadth)
{
    writer.beginObject();
    writer.member("date", breadth.date);
    writer.member("total", breadth.total);
    writer.member("up", breadth.up);
    writer.member("down", breadth.down);
    writer.member("flat", breadth.flat);
    writer.member("limitUpLike", breadth.limitUpLike);
    writer.member("limitDownLike", breadth.limitDownLike);
    writer.member("medianChange", breadth.medianChange);
    writer.member("meanChange", breadth.meanChange);
    writer.member("totalTurnover", breadth.totalTurnover);
    writer.member("top100TurnoverShare", breadth.top100TurnoverShare);
    writer.member("buckets", breadth.buckets);
    writer.member("boards", breadth.boards);
    writer.member("topGainers", breadth.topGainers);
    writer.member("topLosers", breadth.topLosers);
    writer.member("topTurnover", breadth.topTurnover);
    writer.endObject();
}

} // namespace vantrel
