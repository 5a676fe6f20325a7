#pragma once

#include "analyzers/HeatRadarReport.h"
#include "data/HotListRecords.h"
#include "data/RequestChoices.h"

#include <chrono>
#include <vector>

namespace vantrel {

// Merges the hot list and the surge list of one period with the anomaly rows into the heat radar
// report. Pure; never fails.
struct HeatRadarAnalyzer {
    static HeatRadarReport run(HotListPeriod period, const std::vector<HotStockItem>& hot,
                               const std::vector<HotStockItem>& surge, const std::vector<AnomalyItem>& anomalies,
                               std::chrono::system_clock::time_point fetchedAt);
};

} // namespace vantrel
