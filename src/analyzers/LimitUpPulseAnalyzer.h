#pragma once

#include "analyzers/LimitUpPulseReport.h"
#include "data/LimitPoolRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Turns one trading day's limit-up, limit-down and limit-break pools and the limit-up ladder into
// the limit-up pulse report. Pure; never fails.
struct LimitUpPulseAnalyzer {
    static LimitUpPulseReport run(const std::string& date, const std::vector<LimitUpItem>& limitUp,
                                  const std::vector<LimitDownItem>& limitDown,
                                  const std::vector<LimitBreakItem>& limitBreak,
                                  const std::optional<LadderData>& ladder);

    // One point per ladder day, oldest first; empty without a ladder.
    static std::vector<LimitUpPulseReport::LadderPoint> ladderSeries(const std::optional<LadderData>& ladder);
};

} // namespace vantrel
