#include "analyzers/DragonTigerWatchAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vantrel {

namespace {

using Report = DragonTigerWatchReport;

struct SeatTally {
    std::string name;
    double net = 0;
    double buy = 0;
    double sell = 0;
    std::set<std::string> days;
    std::set<std::string> stocks;
    std::unordered_map<std::string, std::int64_t> concepts;
    std::int64_t appearances = 0;

    Report::PlayerRecord record() &&
    {
        Report::PlayerRecord player{std::move(name), net, buy, sell, appearances, {days.begin(), days.end()},
            {stocks.begin(), stocks.end()}, {concepts.begin(), concepts.end()}};
        std::sort(player.conceptCounts.begin(), player.conceptCounts.end(), [](const auto& a, const auto& b) {
            if (a.second != b.second)
                return a.second > b.second;
            return a.first > b.first;
        });
        return player;
    }
};

// The distinct names among the first three concepts of a row.
std::vector<std::string> leadingConcepts(const DragonTigerStock& row)
{
    auto concepts = row.concepts();
    concepts.resize(std::min<std::size_t>(concepts.size(), 3));
    std::vector<std::string> distinct;
    for (auto& name : concepts) {
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end())
            distinct.push_back(std::move(name));
    }
    return distinct;
}

class WindowTally {
public:
    void addDay(const DragonTigerWatchAnalyzer::Day& day)
    {
        dates_.push_back(day.date);
        countStocks(day.date, day.all.stock_items);
        for (const auto& group : day.hotMoney.hot_money_items)
            countSeat(day.date, group);
    }

    Report report() &&
    {
        Report report;
        report.dates = std::move(dates_);
        report.orgNetTotal = orgNetTotal_;
        report.hotMoneyNetTotal = hotMoneyNetTotal_;

        report.stocks = std::move(stocks_);
        std::stable_sort(report.stocks.begin(), report.stocks.end(), [](const Report::StockRecord& a, const Report::StockRecord& b) {
            return std::abs(a.netTotal) > std::abs(b.netTotal);
        });

        for (auto& seat : seats_)
            report.players.push_back(std::move(seat).record());
        std::stable_sort(report.players.begin(), report.players.end(), [](const Report::PlayerRecord& a, const Report::PlayerRecord& b) {
            if (a.appearances != b.appearances)
                return a.appearances > b.appearances;
            return std::abs(a.netTotal) > std::abs(b.netTotal);
        });

        report.rows = std::move(rows_);
        std::stable_sort(report.rows.begin(), report.rows.end(), [](const Report::DailyRow& a, const Report::DailyRow& b) {
            if (a.date != b.date)
                return a.date > b.date;
            return std::abs(a.net) > std::abs(b.net);
        });
        return report;
    }

private:
    // Per day and code one row counts: the first one-day listing (range_days 1 or absent), else the
    // first listing.
    void countStocks(const std::string& date, const std::vector<DragonTigerStock>& items)
    {
        std::unordered_set<std::string_view> oneDayCodes;
        for (const auto& row : items) {
            if (row.range_days.value_or(1) == 1)
                oneDayCodes.insert(row.thscode);
        }
        std::unordered_set<std::string_view> counted;
        for (const auto& row : items) {
            const bool multiDay = row.range_days.value_or(1) != 1;
            if (multiDay && oneDayCodes.contains(row.thscode))
                continue;
            if (!counted.insert(row.thscode).second)
                continue;
            addStockRow(date, row);
            orgNetTotal_ += row.org_net_value.value_or(0);
        }
    }

    void addStockRow(const std::string& date, const DragonTigerStock& row)
    {
        const auto [slot, added] = stockSlot_.try_emplace(row.thscode, stocks_.size());
        if (added) {
            stocks_.push_back({row.thscode, row.name, {}, 0, 0, 0, 0, 0, std::nullopt, std::nullopt, row.concepts(), {}});
            playersOfStock_.emplace_back();
        }
        auto& stock = stocks_[slot->second];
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

    void countSeat(const std::string& date, const HotMoneyGroup& group)
    {
        const auto [slot, added] = seatSlot_.try_emplace(group.name, seats_.size());
        if (added)
            seats_.push_back({group.name, 0, 0, 0, {}, {}, {}, 0});
        auto& seat = seats_[slot->second];
        seat.days.insert(date);
        for (const auto& row : group.rows) {
            const double amount = row.hot_money_item_net_value.value_or(0);
            seat.net += amount;
            if (amount >= 0)
                seat.buy += amount;
            else
                seat.sell -= amount;
            seat.stocks.insert(row.name);
            ++seat.appearances;
            for (const auto& concept_ : leadingConcepts(row))
                ++seat.concepts[concept_];
            rows_.push_back({date, group.name, row.thscode, row.name, amount, row.change});
            if (const auto stock = stockSlot_.find(row.thscode); stock != stockSlot_.end()) {
                if (playersOfStock_[stock->second].insert(group.name).second)
                    stocks_[stock->second].players.push_back(group.name);
            }
            hotMoneyNetTotal_ += amount;
        }
    }

    std::vector<std::string> dates_;
    std::vector<Report::StockRecord> stocks_;
    std::vector<std::unordered_set<std::string>> playersOfStock_;
    std::unordered_map<std::string, std::size_t> stockSlot_;
    std::vector<SeatTally> seats_;
    std::unordered_map<std::string, std::size_t> seatSlot_;
    std::vector<Report::DailyRow> rows_;
    double orgNetTotal_ = 0;
    double hotMoneyNetTotal_ = 0;
};

} // namespace

DragonTigerWatchReport DragonTigerWatchAnalyzer::run(const std::vector<Day>& days)
{
    WindowTally tally;
    for (const auto& day : days)
        tally.addDay(day);
    return std::move(tally).report();
}

} // namespace vantrel
