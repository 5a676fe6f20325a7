#pragma once

#include "analyzers/FlowGraph.h"
#include "data/DragonTigerRecords.h"

#include <cstdint>
#include <string>

namespace vantrel {

// Builds the seat → stock → concept money-flow graph of one trading day from the "all" board
// (its stock rows) and the "hot_money" board (its seat groups). Pure; never fails.
struct FlowGraphBuilder {
    static FlowGraph build(const std::string& date, const DragonTigerData& all, const DragonTigerData& hotMoney,
                           std::int64_t maxConcepts);
};

} // namespace vantrel
