#pragma once

#include "data/PriceRecords.h"
#include "data/ReferenceRecords.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Whether one industry's move today is broad or carried by a few constituents. Changes are in
// percent as the API gives them, turnovers in yuan.
struct IndustryConstituentEvidence {
    struct Member {
        std::string thscode{};
        std::string name{};
        std::optional<double> change{}; // none without a usable price
        std::optional<double> turnover{}; // none without a snapshot or a turnover in it

        const std::string& id() const { return thscode; }
        bool operator==(const Member&) const = default;
    };

    std::string thscode{};
    std::string name{};
    std::chrono::system_clock::time_point fetchedAt{};
    int total = 0;
    int priced = 0;
    int up = 0;
    int down = 0;
    int flat = 0;
    int limitUpLike = 0;
    int limitDownLike = 0;
    std::optional<double> equalWeightChange{};
    std::optional<double> medianChange{}; // the upper middle for an even count
    std::optional<double> dispersion{}; // sample standard deviation of the changes
    std::optional<double> indexChange{};
    double totalTurnover = 0;
    std::optional<double> averageTurnover{}; // over all constituents, none when none is priced
    std::optional<double> top5TurnoverShare{};
    std::vector<Member> topGainers{};
    std::vector<Member> topLosers{};
    std::vector<Member> topTurnover{};

    bool operator==(const IndustryConstituentEvidence&) const = default;
};

namespace IndustryConstituentAnalyzer {

// Never fails; empty inputs give zero counts and no measures.
IndustryConstituentEvidence run(const std::string& thscode, const std::string& name,
                                std::chrono::system_clock::time_point fetchedAt,
                                const std::vector<TickerSearchItem>& constituents,
                                const std::vector<PriceSnapshotItem>& snapshot,
                                const std::optional<PriceSnapshotItem>& indexSnapshot);

} // namespace IndustryConstituentAnalyzer

} // namespace vantrel
