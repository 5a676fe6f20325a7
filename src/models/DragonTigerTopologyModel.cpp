/*
 * Loads the two boards of a trading day on a worker, builds the flow graph there and publishes
 * everything on the main thread. Stepping by a day first has the shared calendar loaded, then
 * picks the neighbouring trading day and goes through the same load(). The boards' own trade day
 * takes precedence over the requested one, both in the graph and in the date shown.
 */
#include "models/DragonTigerTopologyModel.h"

#include "analyzers/FlowGraphBuilder.h"
#include "data/AShareDataProvider.h"
#include "data/TradingCalendar.h"
#include "models/RequestGroup.h"

namespace vantrel {

namespace {

// The day the boards were answered for, else the day asked for.
std::optional<std::string> boardsDay(const DragonTigerData& all, const std::optional<std::string>& askedDate)
{
    return all.trade_date ? all.trade_date : askedDate;
}

} // namespace

DragonTigerTopologyModel::DragonTigerTopologyModel(Services services) : ModuleModel(std::move(services)) {}

DragonTigerTopologyModel::~DragonTigerTopologyModel() = default;

void DragonTigerTopologyModel::setSelectedNodeID(std::optional<std::string> id)
{
    assign(selectedNodeID_, std::move(id));
}

// After a step date_ already holds the target, but this keeps telling the loaded boards' day until
// the new ones are published.
std::string DragonTigerTopologyModel::displayDate() const
{
    if (all_ && all_->trade_date)
        return *all_->trade_date;
    return date_.value_or("");
}

void DragonTigerTopologyModel::load(std::optional<std::string> date)
{
    run(
        [data = this->data(), date](const LoadContext& load) {
            RequestGroup requests(load.stop());
            auto all = requests.start(
                [&](std::stop_token stop) { return data->dragonTiger(DragonTigerBoard::all, date, stop); });
            auto hotMoney = requests.start(
                [&](std::stop_token stop) { return data->dragonTiger(DragonTigerBoard::hotMoney, date, stop); });
            // Awaited in this order, so a failing "all" board is the load's failure.
            Boards boards;
            boards.all = all.get();
            boards.hotMoney = hotMoney.get();
            // Built here rather than on the main thread, where publishing is all that is left.
            boards.graph = FlowGraphBuilder::build(boardsDay(boards.all, date).value_or(""), boards.all,
                                                   boards.hotMoney, maxConcepts);
            return boards;
        },
        [this, date](Boards boards) { publish(date, std::move(boards)); });
}

void DragonTigerTopologyModel::publish(const std::optional<std::string>& askedDate, Boards boards)
{
    // Worked out before boards.all is moved from on the next line.
    const std::optional<std::string> day = boardsDay(boards.all, askedDate);
    assign(all_, std::move(boards.all));
    assign(hotMoney_, std::move(boards.hotMoney));
    assign(date_, day);
    // Cleared before the new graph goes out: each assignment notifies observers, and none should
    // see the new graph with a node selected in the old one.
    assign(selectedNodeID_, std::nullopt);
    assign(graph_, std::move(boards.graph));
}

void DragonTigerTopologyModel::stepDay(std::int64_t step)
{
    // The neighbouring day can only be found once the calendar has its days. The answer may come
    // after this model is gone, so the weak pointer is tested before any member is used.
    calendar()->load([this, alive = std::weak_ptr<int>(alive_), step](const TradingCalendar::Days&) {
        if (!alive.expired())
            stepFromCalendar(step);
    });
}

void DragonTigerTopologyModel::stepFromCalendar(std::int64_t step)
{
    const TradingCalendar& calendar = *this->calendar();
    std::string current = displayDate();
    if (current.empty())
        current = shanghaiToday(clock_);
    // Only the sign counts: -3 moves back one trading day, and 0 moves forward. From a Friday, 1
    // leads to Monday, which is refused if today is still Saturday.
    const auto target = step < 0 ? calendar.previous(current) : calendar.next(current);
    // Never past today: the calendar may already list the coming trading days.
    if (!target || shanghaiToday(clock_) < *target)
        return;
    // Set before the load, so date() tells the requested day while the boards are being fetched.
    assign(date_, target);
    load(date_);
}

} // namespace vantrel
