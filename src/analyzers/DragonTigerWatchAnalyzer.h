#pragma once

#include "analyzers/DragonTigerWatchReport.h"
#include "data/DragonTigerRecords.h"

#include <string>
#include <vector>

namespace vantrel {

// Adds up institution and hot-money activity over a window of dragon-tiger list days. Pure;
// never fails.
struct DragonTigerWatchAnalyzer {
    // One day of the window: its "all" board and its "hot_money" board.
    struct Day {
        std::string date{}; // "yyyy-MM-dd"
        DragonTigerData all{};
        DragonTigerData hotMoney{};
    };

    // The days in the order given (the model passes them oldest first).
    static DragonTigerWatchReport run(const std::vector<Day>& days);
};

} // namespace vantrel
