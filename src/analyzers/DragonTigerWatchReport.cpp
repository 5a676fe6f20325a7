/*
 * Ranks the stocks of a finished watch report and renders the whole report as Chinese text. The
 * three list methods each build a fresh, sorted selection from the stored stocks, so the stored
 * order never changes and every call repeats the work. promptText calls all three, cuts each list
 * to a fixed length and formats its entries with the small text helpers. The players are not
 * ranked here: they appear in the order the report holds them.
 */
#include "analyzers/DragonTigerWatchReport.h"

#include "analyzers/ListOrder.h"
#include "analyzers/ReportText.h"
#include "data/MoneyFormat.h"

#include <algorithm>

namespace vantrel {

namespace {

using StockRecord = DragonTigerWatchReport::StockRecord;
using PlayerRecord = DragonTigerWatchReport::PlayerRecord;

std::string orgBuyText(const StockRecord& stock)
{
    return stock.name + " " + MoneyFormat::yuan(stock.orgNetTotal) + "(" + std::to_string(stock.orgBuyCount) + "买/" +
        std::to_string(stock.orgSellCount) + "卖,上榜" + std::to_string(stock.days.size()) + "次)";
}

std::string orgSellText(const StockRecord& stock)
{
    return stock.name + " " + MoneyFormat::yuan(stock.orgNetTotal);
}

// At most two concepts are shown; conceptCounts holds the most named first, so these are the
// leading ones.
std::string playerText(const PlayerRecord& player)
{
    return player.name + " 净" + MoneyFormat::yuan(player.netTotal) + " 出手" + std::to_string(player.appearances) +
        "次 偏好" +
        ReportText::joined(
               ReportText::first(player.conceptCounts, 2), "/", [](const auto& pair) { return pair.first; });
}

std::string repeatedText(const StockRecord& stock)
{
    return stock.name + " " + std::to_string(stock.days.size()) + "次 净" + MoneyFormat::yuan(stock.netTotal);
}

} // namespace

std::vector<StockRecord> DragonTigerWatchReport::orgBuys() const
{
    // The strict comparison with zero leaves out a stock whose institutional buying and selling
    // cancel out; it is in neither orgBuys nor orgSells.
    return ListOrder::sortedCopies(
        stocks, [](const StockRecord& stock) { return stock.orgNetTotal > 0; },
        [](const StockRecord& a, const StockRecord& b) { return a.orgNetTotal > b.orgNetTotal; });
}

std::vector<StockRecord> DragonTigerWatchReport::orgSells() const
{
    // Ascending order puts the most negative amount first: -900 comes before -50.
    return ListOrder::sortedCopies(
        stocks, [](const StockRecord& stock) { return stock.orgNetTotal < 0; },
        [](const StockRecord& a, const StockRecord& b) { return a.orgNetTotal < b.orgNetTotal; });
}

std::vector<StockRecord> DragonTigerWatchReport::repeated() const
{
    return ListOrder::sortedCopies(
        stocks, [](const StockRecord& stock) { return stock.days.size() > 1; },
        [](const StockRecord& a, const StockRecord& b) {
            // The number of days outranks the money: three days with a net of -5 come before two
            // days with a net of 900.
            if (a.days.size() != b.days.size())
                return a.days.size() > b.days.size();
            return a.netTotal > b.netTotal;
        });
}

std::string DragonTigerWatchReport::promptText() const
{
    using ReportText::first;
    using ReportText::joined;
    // front() and back() need at least one date, hence the dash for an empty window; a one-day
    // window shows the same date on both sides.
    const std::string window = dates.empty() ? "—" : dates.front() + " ~ " + dates.back();
    return "【龙虎榜机构与游资观察 · " + window + " · " + std::to_string(dates.size()) +
        " 个交易日】\n机构合计净买入 " + MoneyFormat::yuan(orgNetTotal) + ";游资合计净买入 " +
        MoneyFormat::yuan(hotMoneyNetTotal) + "\n机构净买入前列:" + joined(first(orgBuys(), 10), ";", orgBuyText) +
        "\n机构净卖出前列:" + joined(first(orgSells(), 8), ";", orgSellText) +
        "\n活跃游资:" + joined(first(players, 12), ";", playerText) +
        "\n反复上榜:" + joined(first(repeated(), 8), ";", repeatedText);
}

} // namespace vantrel
