#include "analyzers/DragonTigerWatchAnalyzer.h"

#include "analyzers/LeadingConcepts.h"
#include "analyzers/ListOrder.h"
#include "analyzers/TextNumbering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

namespace vantrel {

namespace {

using WatchReport = DragonTigerWatchReport;
using Day = DragonTigerWatchAnalyzer::Day;

constexpr std::uint32_t none = UINT32_MAX;

// Many short lists in one vector, each a chain of links through it, so that a list costs no
// allocation of its own.
template <class T>
class ChainedLists {
public:
    struct List {
        std::uint32_t first = none;
        std::uint32_t last = none;
        std::uint32_t size = 0;
    };

    void append(List& list, T value)
    {
        const auto at = static_cast<std::uint32_t>(links_.size());
        links_.push_back({value, none});
        (list.size == 0 ? list.first : links_[list.last].next) = at;
        list.last = at;
        ++list.size;
    }

    bool contains(const List& list, const T& value) const
    {
        for (auto at = list.first; at != none; at = links_[at].next)
            if (links_[at].value == value)
                return true;
        return false;
    }

    template <class Use>
    void forEach(const List& list, Use&& use) const
    {
        for (auto at = list.first; at != none; at = links_[at].next)
            use(links_[at].value);
    }

private:
    struct Link {
        T value;
        std::uint32_t next;
    };
    std::vector<Link> links_;
};

using NumberLists = ChainedLists<std::uint32_t>;

// A stock's sums over its counted rows; its record is written once the window is done.
struct StockTally {
    const DragonTigerStock* first; // the first counted row gives code and name
    std::vector<std::string> concepts; // of the first counted row, taken while it is at hand
    double net = 0;
    double orgNet = 0;
    double hotMoneyNet = 0;
    std::int64_t orgBuys = 0;
    std::int64_t orgSells = 0;
    std::optional<double> latestChange{};
    const std::string* reason = nullptr; // of the latest row giving one
    NumberLists::List days{}; // day indices
    NumberLists::List players{}; // seat numbers
};

struct SeatTally {
    std::string_view name;
    double net = 0;
    double buy = 0;
    double sell = 0;
    std::int64_t appearances = 0;
    NumberLists::List days{}; // day indices, repeats removed at the end
    NumberLists::List stocks{}; // stock name numbers, repeats removed at the end
    std::vector<std::int64_t> conceptCounts{}; // by the window's concept number

    void countConcept(std::size_t number)
    {
        if (number >= conceptCounts.size())
            conceptCounts.resize(number + 1, 0);
        ++conceptCounts[number];
    }
};

// What the window knows of one stock code.
struct CodeState {
    std::uint32_t oneDayStamp = 0;
    std::uint32_t countedStamp = 0;
    std::uint32_t record = none;
    // The numbers of the name and leading concepts of the code's latest hot-money row: a code's rows
    // mostly repeat them, and comparing with the remembered texts costs less than numbering them.
    std::uint32_t name = none;
    std::array<std::uint32_t, 3> concepts{none, none, none};
};

// The number of the text, the remembered one when it still holds.
std::uint32_t renumber(TextNumbering& numbering, std::uint32_t& remembered, std::string_view text)
{
    if (remembered == none || numbering.text(remembered) != text)
        remembered = static_cast<std::uint32_t>(numbering.add(text));
    return remembered;
}

// An amount with the place of what it belongs to, sorted compactly.
struct AmountKey {
    double amount;
    std::uint32_t index;
};

// Largest magnitudes first, ties in their present order.
void sortByMagnitude(std::vector<AmountKey>::iterator first, std::vector<AmountKey>::iterator last)
{
    std::stable_sort(
        first, last, [](const AmountKey& a, const AmountKey& b) { return std::abs(a.amount) > std::abs(b.amount); });
}

// Orders the daily rows: newest day first by the day text; within a day the largest amounts
// first, else in input order.
class RowOrder {
public:
    void reserve(std::size_t rowCount) { keys_.reserve(rowCount); }

    void endDay() { dayEnds_.push_back(keys_.size()); }

    // The key's index is the row's place in input order.
    void add(double amount) { keys_.push_back({amount, static_cast<std::uint32_t>(keys_.size())}); }

    // Days that share a day text are one day here; sorting day by day keeps each sort small.
    std::vector<AmountKey> ordered(const std::vector<std::uint32_t>& dayRanks) const
    {
        std::vector<std::uint32_t> days(dayRanks.size());
        std::iota(days.begin(), days.end(), std::uint32_t{0});
        std::stable_sort(days.begin(), days.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return dayRanks[a] > dayRanks[b]; });
        std::vector<AmountKey> ordered;
        ordered.reserve(keys_.size());
        for (auto first = days.begin(); first != days.end();) {
            const auto rank = dayRanks[*first];
            const auto from = ordered.size();
            for (; first != days.end() && dayRanks[*first] == rank; ++first)
                ordered.insert(ordered.end(), keys_.begin() + dayEnds_[*first], keys_.begin() + dayEnds_[*first + 1]);
            sortByMagnitude(ordered.begin() + from, ordered.end());
        }
        return ordered;
    }

private:
    std::vector<AmountKey> keys_;
    std::vector<std::size_t> dayEnds_{0}; // after a leading 0, where each day's keys end
};

class WindowTally {
public:
    explicit WindowTally(const std::vector<Day>& days) : days_(days)
    {
        const auto rowCount = hotMoneyRowCount(days);
        rowOrder_.reserve(rowCount);
        rowSources_.reserve(rowCount);
        for (const auto& day : days)
            sortedDates_.push_back(day.date);
        std::sort(sortedDates_.begin(), sortedDates_.end());
        for (const auto& day : days)
            dayRanks_.push_back(static_cast<std::uint32_t>(
                std::lower_bound(sortedDates_.begin(), sortedDates_.end(), std::string_view(day.date)) -
                sortedDates_.begin()));
    }

    void addDay(std::uint32_t dayIndex)
    {
        const auto& day = days_[dayIndex];
        countStocks(dayIndex, day.all.stock_items);
        for (const auto& group : day.hotMoney.hot_money_items)
            countSeat(dayIndex, group);
        rowOrder_.endDay();
    }

    WatchReport report() &&
    {
        WatchReport report;
        for (const auto& day : days_)
            report.dates.push_back(day.date);
        report.orgNetTotal = orgNetTotal_;
        report.hotMoneyNetTotal = hotMoneyNetTotal_;

        std::vector<AmountKey> stockOrder;
        stockOrder.reserve(stocks_.size());
        for (std::uint32_t i = 0; i < stocks_.size(); ++i)
            stockOrder.push_back({stocks_[i].net, i});
        sortByMagnitude(stockOrder.begin(), stockOrder.end());
        report.stocks.reserve(stocks_.size());
        for (const auto& key : stockOrder)
            addStockRecord(report.stocks, std::move(stocks_[key.index]));

        report.players.reserve(seats_.size());
        for (std::uint32_t seat = 0; seat < seats_.size(); ++seat)
            report.players.push_back(playerRecord(seat));
        ListOrder::stableSort(report.players,
                              [](const WatchReport::PlayerRecord& a, const WatchReport::PlayerRecord& b) {
                                  if (a.appearances != b.appearances)
                                      return a.appearances > b.appearances;
                                  return std::abs(a.netTotal) > std::abs(b.netTotal);
                              });

        const auto rowOrder = rowOrder_.ordered(dayRanks_);
        report.rows.reserve(rowOrder.size());
        for (const auto& key : rowOrder) {
            const auto& [date, player, row] = rowSources_[key.index];
            report.rows.emplace_back(*date, *player, row->thscode, row->name, key.amount, row->change);
        }
        return report;
    }

private:
    static std::size_t hotMoneyRowCount(const std::vector<Day>& days)
    {
        std::size_t count = 0;
        for (const auto& day : days)
            for (const auto& group : day.hotMoney.hot_money_items)
                count += group.rows.size();
        return count;
    }

    void addStockRecord(std::vector<WatchReport::StockRecord>& records, StockTally&& tally) const
    {
        const auto& row = *tally.first;
        auto& stock = records.emplace_back(row.thscode, row.name, std::vector<std::string>{}, tally.net, tally.orgNet,
                                           tally.hotMoneyNet, tally.orgBuys, tally.orgSells, tally.latestChange,
                                           tally.reason ? std::optional<std::string>(*tally.reason) : std::nullopt,
                                           std::move(tally.concepts));
        stock.days.reserve(tally.days.size);
        lists_.forEach(tally.days, [&](std::uint32_t day) { stock.days.push_back(days_[day].date); });
        stock.players.reserve(tally.players.size);
        lists_.forEach(tally.players, [&](std::uint32_t seat) { stock.players.emplace_back(seats_[seat].name); });
    }

    WatchReport::PlayerRecord playerRecord(std::uint32_t seatNumber)
    {
        const auto& seat = seats_[seatNumber];
        WatchReport::PlayerRecord player{std::string(seat.name), seat.net, seat.buy, seat.sell,
                                         seat.appearances,       {},       {},       {}};

        std::vector<std::uint32_t> ranks;
        ranks.reserve(seat.days.size);
        lists_.forEach(seat.days, [&](std::uint32_t day) { ranks.push_back(dayRanks_[day]); });
        std::sort(ranks.begin(), ranks.end());
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        player.days.reserve(ranks.size());
        for (const auto rank : ranks)
            player.days.emplace_back(sortedDates_[rank]);

        std::vector<std::string_view> stocks;
        stocks.reserve(seat.stocks.size);
        lists_.forEach(seat.stocks, [&](std::uint32_t name) {
            if (std::exchange(stockNameMarks_[name], seatNumber) != seatNumber)
                stocks.push_back(stockNames_.text(name));
        });
        std::sort(stocks.begin(), stocks.end());
        player.stocks.assign(stocks.begin(), stocks.end());

        // Concept names are distinct, so the order does not depend on the order of first sight.
        for (std::size_t number = 0; number < seat.conceptCounts.size(); ++number)
            if (seat.conceptCounts[number] > 0)
                player.conceptCounts.emplace_back(concepts_.text(number), seat.conceptCounts[number]);
        std::sort(player.conceptCounts.begin(), player.conceptCounts.end(), [](const auto& a, const auto& b) {
            if (a.second != b.second)
                return a.second > b.second;
            return a.first > b.first;
        });
        return player;
    }

    // Per day and code one row counts: the first one-day listing (range_days 1 or absent), else the
    // first listing. Stamps of the day (its index + 1) mark codes with a one-day listing and codes
    // already counted.
    void countStocks(std::uint32_t dayIndex, const std::vector<DragonTigerStock>& items)
    {
        const auto stamp = dayIndex + 1;
        const auto isOneDay = [](const DragonTigerStock& row) { return row.range_days.value_or(1) == 1; };
        dayCodes_.clear();
        for (const auto& row : items) {
            const auto code = codeNumber(row.thscode);
            dayCodes_.push_back(code);
            if (isOneDay(row))
                codes_[code].oneDayStamp = stamp;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& row = items[i];
            auto& code = codes_[dayCodes_[i]];
            if (!isOneDay(row) && code.oneDayStamp == stamp)
                continue;
            if (std::exchange(code.countedStamp, stamp) == stamp)
                continue;
            addStockRow(code, dayIndex, row);
            orgNetTotal_ += row.org_net_value.value_or(0);
        }
    }

    void addStockRow(CodeState& code, std::uint32_t dayIndex, const DragonTigerStock& row)
    {
        if (code.record == none) {
            code.record = static_cast<std::uint32_t>(stocks_.size());
            stocks_.push_back({.first = &row, .concepts = row.concepts()});
        }
        auto& stock = stocks_[code.record];
        lists_.append(stock.days, dayIndex);
        stock.net += row.net_value.value_or(0);
        stock.orgNet += row.org_net_value.value_or(0);
        stock.hotMoneyNet += row.hot_money_net_value.value_or(0);
        stock.orgBuys += row.org_buy_num.value_or(0);
        stock.orgSells += row.org_sell_num.value_or(0);
        if (row.change)
            stock.latestChange = row.change;
        if (row.limit_reason)
            stock.reason = &*row.limit_reason;
    }

    void countSeat(std::uint32_t dayIndex, const HotMoneyGroup& group)
    {
        const auto seatNumber = static_cast<std::uint32_t>(seatNumbers_.add(group.name));
        if (seatNumber == seats_.size())
            seats_.push_back({.name = group.name});
        auto& seat = seats_[seatNumber];
        lists_.append(seat.days, dayIndex);
        for (const auto& row : group.rows) {
            const double amount = row.hot_money_item_net_value.value_or(0);
            seat.net += amount;
            if (amount >= 0)
                seat.buy += amount;
            else
                seat.sell -= amount;
            auto& code = codes_[codeNumber(row.thscode)];
            const auto name = renumber(stockNames_, code.name, row.name);
            if (name == stockNameMarks_.size())
                stockNameMarks_.push_back(none);
            lists_.append(seat.stocks, name);
            ++seat.appearances;
            std::size_t leading = 0;
            LeadingConcepts::forEach(row, [&](std::string_view concept_) {
                seat.countConcept(renumber(concepts_, code.concepts[leading++], concept_));
            });
            rowOrder_.add(amount);
            rowSources_.push_back({&days_[dayIndex].date, &group.name, &row});
            notePlayer(code, seatNumber);
            hotMoneyNetTotal_ += amount;
        }
    }

    // A seat trading a stock that has its record already joins the record's players once.
    void notePlayer(const CodeState& code, std::uint32_t seatNumber)
    {
        if (code.record == none)
            return;
        auto& stock = stocks_[code.record];
        if (!lists_.contains(stock.players, seatNumber)) // few seats trade one stock
            lists_.append(stock.players, seatNumber);
    }

    std::uint32_t codeNumber(std::string_view code)
    {
        const auto number = static_cast<std::uint32_t>(codeNumbers_.add(code));
        if (number == codes_.size())
            codes_.emplace_back();
        return number;
    }

    struct RowSource {
        const std::string* date;
        const std::string* player;
        const DragonTigerStock* row;
    };

    const std::vector<Day>& days_;
    std::vector<std::string_view> sortedDates_;
    std::vector<std::uint32_t> dayRanks_; // of each day, its date's place in sortedDates_
    NumberLists lists_; // the days and players of stocks, the days and stocks of seats

    TextNumbering codeNumbers_;
    std::vector<CodeState> codes_;
    std::vector<std::uint32_t> dayCodes_; // the code number of each row of the day's "all" board
    std::vector<StockTally> stocks_;

    TextNumbering seatNumbers_;
    std::vector<SeatTally> seats_;
    TextNumbering stockNames_;
    std::vector<std::uint32_t> stockNameMarks_; // the seat that last took each name
    TextNumbering concepts_;

    RowOrder rowOrder_;
    std::vector<RowSource> rowSources_;
    double orgNetTotal_ = 0;
    double hotMoneyNetTotal_ = 0;
};

} // namespace

DragonTigerWatchReport DragonTigerWatchAnalyzer::run(const std::vector<Day>& days)
{
    WindowTally tally(days);
    for (std::uint32_t i = 0; i < days.size(); ++i)
        tally.addDay(i);
    return std::move(tally).report();
}

} // namespace vantrel
