#pragma once

#include "analyzers/FlowGraph.h"
#include "data/DragonTigerRecords.h"
#include "models/ModuleModel.h"
#include "models/WallClock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

// The dragon-tiger fund-flow topology module: one trading day's "all" and "hot_money" boards,
// fetched together and built into the seat → stock → concept flow graph. Lives on the main thread;
// every published field below notifies the observers on each assignment.
class DragonTigerTopologyModel : public ModuleModel {
public:
    // The number of concepts the graph keeps.
    static constexpr std::int64_t maxConcepts = 14;

    explicit DragonTigerTopologyModel(Services services);
    ~DragonTigerTopologyModel() override;

    // The graph and the two boards of the latest successful load.
    const std::optional<FlowGraph>& graph() const { return graph_; }
    const std::optional<DragonTigerData>& all() const { return all_; }
    const std::optional<DragonTigerData>& hotMoney() const { return hotMoney_; }

    // The node the screen selected; every successful load clears it.
    const std::optional<std::string>& selectedNodeID() const { return selectedNodeID_; }
    void setSelectedNodeID(std::optional<std::string> id);

    // The day shown, "yyyy-MM-dd"; none means the latest day the service has. A successful load sets
    // it to the day the service answered for.
    const std::optional<std::string>& date() const { return date_; }

    // The trade day of the loaded "all" board, else `date`, else the empty text.
    std::string displayDate() const;

    // Loads the boards of `date` (none: the latest); the screen passes the current `date`.
    void load(std::optional<std::string> date);

    // Loads the trading day before (negative step) or after (any other step) the displayed day (today
    // before the first load); nothing happens when there is none or when it lies after today.
    void stepDay(std::int64_t step);

    void setClock(WallClock clock) { clock_ = std::move(clock); }

private:
    struct Boards {
        DragonTigerData all;
        DragonTigerData hotMoney;
        FlowGraph graph;
    };
    void publish(const std::optional<std::string>& askedDate, Boards boards);
    void stepFromCalendar(std::int64_t step);

    std::optional<FlowGraph> graph_;
    std::optional<DragonTigerData> all_;
    std::optional<DragonTigerData> hotMoney_;
    std::optional<std::string> selectedNodeID_;
    std::optional<std::string> date_;
    WallClock clock_ = systemWallClock();
    // Expires with the model; a calendar answer that arrives later finds it gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace vantrel
