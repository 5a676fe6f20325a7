#include "analyzers/DragonTigerWatchAnalyzer.h"

#include "analyzers/LeadingConcepts.h"
#include "analyzers/ListOrder.h"
#include "analyzers/TextNumbering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <string_view>

namespace vantrel {

namespace {

using Report = DragonTigerWatchReport;

struct SeatTally {
    std::string_view name;
    double net = 0;
    double buy = 0;
    double sell = 0;
    std::int64_t appearances = 0;
    std::vector<std::string_view> days{}; // repeats removed at the end
    std::vector<std::string_view> stocks{}; // repeats removed at the end
    TextNumbering concepts{};
    std::vector<std::int64_t> conceptCounts{}; // by concept number

    void countConcept(std::string_view name)
    {
        const auto number = concepts.add(name);
        if (number == conceptCounts.size())
            conceptCounts.push_back(0);
        ++conceptCounts[number];
    }
};

std::vector<std::string> distinctAscending(std::vector<std::string_view> texts)
{
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return {texts.begin(), texts.end()};
}

Report::PlayerRecord playerRecord(SeatTally&& seat)
{
    Report::PlayerRecord player{std::string(seat.name), seat.net, seat.buy, seat.sell, seat.appearances,
        distinctAscending(std::move(seat.days)), distinctAscending(std::move(seat.stocks)), {}};
    for (std::size_t number = 0; number < seat.conceptCounts.size(); ++number)
        player.conceptCounts.emplace_back(seat.concepts.text(number), seat.conceptCounts[number]);
    std::sort(player.conceptCounts.begin(), player.conceptCounts.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        return a.first > b.first;
    });
    return player;
}

class WindowTally {
public:
    explicit WindowTally(const std::vector<DragonTigerWatchAnalyzer::Day>& days)
    {
        std::size_t rowCount = 0;
        for (const auto& day : days) {
            for (const auto& group : day.hotMoney.hot_money_items)
                rowCount += group.rows.size();
        }
        rows_.reserve(rowCount);
        rowOrder_.reserve(rowCount);
        dayOrder_ = dayRanks(days);
    }

    void addDay(std::size_t dayIndex, const DragonTigerWatchAnalyzer::Day& day)
    {
        dates_.push_back(day.date);
        countStocks(dayIndex, day.date, day.all.stock_items);
        for (const auto& group : day.hotMoney.hot_money_items)
            countSeat(dayIndex, day.date, group);
    }

    Report report() &&
    {
        Report report;
        report.dates = std::move(dates_);
        report.orgNetTotal = orgNetTotal_;
        report.hotMoneyNetTotal = hotMoneyNetTotal_;

        report.stocks = std::move(stocks_);
        ListOrder::stableSort(report.stocks, [](const Report::StockRecord& a, const Report::StockRecord& b) {
            return std::abs(a.netTotal) > std::abs(b.netTotal);
        });

        report.players.reserve(seats_.size());
        for (auto& seat : seats_)
            report.players.push_back(playerRecord(std::move(seat)));
        ListOrder::stableSort(report.players, [](const Report::PlayerRecord& a, const Report::PlayerRecord& b) {
            if (a.appearances != b.appearances)
                return a.appearances > b.appearances;
            return std::abs(a.netTotal) > std::abs(b.netTotal);
        });

        // Newest day first by the day text; within a day the largest amounts first.
        std::stable_sort(rowOrder_.begin(), rowOrder_.end(), [](const RowKey& a, const RowKey& b) {
            if (a.dayRank != b.dayRank)
                return a.dayRank > b.dayRank;
            return a.magnitude > b.magnitude;
        });
        report.rows.reserve(rows_.size());
        for (const auto& key : rowOrder_)
            report.rows.push_back(std::move(rows_[key.index]));
        return report;
    }

private:
    // For each day of the window, the rank of its day text among all the window's day texts.
    static std::vector<std::size_t> dayRanks(const std::vector<DragonTigerWatchAnalyzer::Day>& days)
    {
        std::vector<std::string_view> sorted;
        for (const auto& day : days)
            sorted.push_back(day.date);
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::size_t> ranks;
        for (const auto& day : days)
            ranks.push_back(static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), std::string_view(day.date)) - sorted.begin()));
        return ranks;
    }

    // Per day and code one row counts: the first one-day listing (range_days 1 or absent), else the
    // first listing. Stamps of the day (its index + 1) mark codes with a one-day listing and codes
    // already counted.
    void countStocks(std::size_t dayIndex, const std::string& date, const std::vector<DragonTigerStock>& items)
    {
        const auto stamp = dayIndex + 1;
        const auto isOneDay = [](const DragonTigerStock& row) { return row.range_days.value_or(1) == 1; };
        dayCodes_.clear();
        for (const auto& row : items) {
            const auto code = codes_.add(row.thscode);
            dayCodes_.push_back(code);
            if (code == oneDayStamp_.size()) {
                oneDayStamp_.push_back(0);
                countedStamp_.push_back(0);
                recordOfCode_.push_back(noRecord);
            }
            if (isOneDay(row))
                oneDayStamp_[code] = stamp;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& row = items[i];
            const auto code = dayCodes_[i];
            if (!isOneDay(row) && oneDayStamp_[code] == stamp)
                continue;
            if (std::exchange(countedStamp_[code], stamp) == stamp)
                continue;
            addStockRow(code, date, row);
            orgNetTotal_ += row.org_net_value.value_or(0);
        }
    }

    void addStockRow(std::size_t code, const std::string& date, const DragonTigerStock& row)
    {
        if (recordOfCode_[code] == noRecord) {
            recordOfCode_[code] = stocks_.size();
            stocks_.push_back({row.thscode, row.name, {}, 0, 0, 0, 0, 0, std::nullopt, std::nullopt, row.concepts(), {}});
            seatsOfRecord_.emplace_back();
        }
        auto& stock = stocks_[recordOfCode_[code]];
        stock.days.push_back(date);
        stock.netTotal += row.net_value.value_or(0);
        stock.orgNetTotal += row.org_net_value.value_or(0);
        stock.hotMoneyNetTotal += row.hot_money_net_value.value_or(0);
        stock.orgBuyCount += row.org_buy_num.value_or(0);
        stock.orgSellCount += row.org_sell_num.value_or(0);
        if (row.change)
            stock.latestChange = row.change;
        if (row.limit_reason)
            stock.reason = row.limit_reason;
    }

    void countSeat(std::size_t dayIndex, const std::string& date, const HotMoneyGroup& group)
    {
        const auto seatNumber = seatNumbers_.add(group.name);
        if (seatNumber == seats_.size())
            seats_.push_back({.name = group.name});
        auto& seat = seats_[seatNumber];
        seat.days.push_back(date);
        for (const auto& row : group.rows) {
            const double amount = row.hot_money_item_net_value.value_or(0);
            seat.net += amount;
            if (amount >= 0)
                seat.buy += amount;
            else
                seat.sell -= amount;
            seat.stocks.push_back(row.name);
            ++seat.appearances;
            LeadingConcepts::forEach(row, [&](std::string_view concept_) { seat.countConcept(concept_); });
            rowOrder_.push_back({dayOrder_[dayIndex], std::abs(amount), rows_.size()});
            rows_.push_back({date, group.name, row.thscode, row.name, amount, row.change});
            notePlayer(row.thscode, seatNumber, group.name);
            hotMoneyNetTotal_ += amount;
        }
    }

    // A seat trading a stock that has its record already joins the record's players once.
    void notePlayer(std::string_view code, std::size_t seatNumber, const std::string& seatName)
    {
        const auto number = codes_.find(code);
        if (!number || recordOfCode_[*number] == noRecord)
            return;
        const auto record = recordOfCode_[*number];
        auto& seats = seatsOfRecord_[record]; // few seats trade one stock
        if (std::find(seats.begin(), seats.end(), seatNumber) != seats.end())
            return;
        seats.push_back(seatNumber);
        stocks_[record].players.push_back(seatName);
    }

    static constexpr std::size_t noRecord = static_cast<std::size_t>(-1);

    std::vector<std::string> dates_;
    std::vector<std::size_t> dayOrder_;
    TextNumbering codes_;
    std::vector<std::size_t> dayCodes_; // the code number of each row of the day's "all" board
    std::vector<std::size_t> oneDayStamp_;
    std::vector<std::size_t> countedStamp_;
    std::vector<std::size_t> recordOfCode_;
    std::vector<Report::StockRecord> stocks_;
    std::vector<std::vector<std::size_t>> seatsOfRecord_; // the seat numbers of each record's players
    TextNumbering seatNumbers_;
    std::vector<SeatTally> seats_;
    struct RowKey {
        std::size_t dayRank;
        double magnitude;
        std::size_t index;
    };
    std::vector<Report::DailyRow> rows_;
    std::vector<RowKey> rowOrder_;
    double orgNetTotal_ = 0;
    double hotMoneyNetTotal_ = 0;
};

} // namespace

DragonTigerWatchReport DragonTigerWatchAnalyzer::run(const std::vector<Day>& days)
{
    WindowTally tally(days);
    for (std::size_t i = 0; i < days.size(); ++i)
        tally.addDay(i, days[i]);
    return std::move(tally).report();
}

} // namespace vantrel
