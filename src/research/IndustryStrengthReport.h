#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The industry strength matrix: one row per industry index, ordered by score, strongest first.
// Returns and relative strengths are fractions.
struct IndustryStrengthReport {
    struct Row {
        std::string thscode{};
        std::string name{};
        double last = 0;
        std::optional<double> ret5{};
        std::optional<double> ret20{};
        std::optional<double> ret60{};
        std::optional<double> rs5{};
        std::optional<double> rs20{}; // the ranking key
        std::optional<double> rs60{};
        std::optional<double> turnoverPulse{}; // mean turnover of the last 5 bars over that of the last 20
        double turnover5 = 0;
        bool aboveMA20 = false;
        int rank = 0; // 1-based, by rs20
        std::optional<int> previousRank{}; // the same, five bars earlier
        int score = 0; // 0 to 100
        std::vector<double> recentReturns{}; // at most 20, oldest first

        const std::string& id() const { return thscode; }
        // previousRank - rank (positive: climbed), 0 without a previous rank.
        int rankShift() const { return previousRank ? *previousRank - rank : 0; }
        bool operator==(const Row&) const = default;
    };

    struct Breadth {
        int total = 0;
        int positive20 = 0;
        int outperform20 = 0;
        int aboveMA20 = 0;
        int pulseAbove1 = 0;

        bool operator==(const Breadth&) const = default;
    };

    std::chrono::system_clock::time_point generatedAt{};
    std::string dataDate{}; // "yyyy-MM-dd" of the latest industry bar; empty without bars
    std::optional<std::string> benchmarkCode{};
    std::optional<std::string> benchmarkName{};
    std::optional<double> benchmarkRet5{};
    std::optional<double> benchmarkRet20{};
    std::optional<double> benchmarkRet60{};
    std::vector<Row> rows{};
    Breadth breadth{};
    std::vector<std::string> recentDates{}; // the last up to 20 bar days of the longest series

    // Rows whose rank improved against five bars earlier, biggest gain first (ties in row order).
    std::vector<Row> climbers() const;
    // Rows whose rank worsened, biggest drop first (ties in row order).
    std::vector<Row> fallers() const;
    std::string promptText() const;

    bool operator==(const IndustryStrengthReport&) const = default;
};

} // namespace vantrel
