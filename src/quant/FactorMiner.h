#pragma once

#include <span>
#include <string>
#include <vector>

namespace vantrel {

// How well nine technical factors of one stock predicted its next-day return over its own history.
struct FactorReport {
    struct Ranking {
        std::string name;
        double ic = 0; // Spearman rank correlation with the next-day returns
        double spread = 0; // mean next-day return of the top 30 % factor days minus the bottom 30 %

        bool operator==(const Ranking&) const = default;
    };

    std::string symbol; // filled by the caller
    std::string sourceName; // filled by the caller
    int days = 0; // closes given
    int samples = 0; // days - 21
    std::vector<Ranking> rankings; // by |ic|, largest first; equal |ic| keep the factors' order

    std::string promptText() const;

    bool operator==(const FactorReport&) const = default;
};

namespace FactorMiner {

// Throws QuantError: tooShort(60) for fewer than 60 closes, invalidParameter for an unusable close.
FactorReport run(std::span<const double> closes);

// The 1-based rank of each value; a group of equal values shares the mean of its ranks.
std::vector<double> averageRanks(std::span<const double> values);

// The Pearson correlation of the average ranks; 0 for fewer than two values, lists of different
// lengths, or a list without spread.
double spearman(std::span<const double> a, std::span<const double> b);

// Mean outcome of the top 3m/10 factor values minus that of the bottom 3m/10, equal factor values
// keeping their order; 0 for 9 values or fewer, or lists of different lengths.
double quantileSpread(std::span<const double> factor, std::span<const double> outcomes);

} // namespace FactorMiner
} // namespace vantrel
