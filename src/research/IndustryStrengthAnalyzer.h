#pragma once

#include "research/IndustryStrengthReport.h"
#include "research/SectorSeries.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

// Ranks the industry indices by strength relative to a benchmark index.
namespace IndustryStrengthAnalyzer {

struct Benchmark {
    std::string_view thscode;
    std::string_view name;
};
inline constexpr Benchmark benchmark{"000300.SH", "沪深300"};

// The first of the series whose code is benchmark.thscode, or none.
std::optional<SectorSeries> findBenchmark(const std::vector<SectorSeries>& indices);

// None when no industry has two bars with a positive close.
std::optional<IndustryStrengthReport> run(std::chrono::system_clock::time_point generatedAt,
                                          const std::optional<SectorSeries>& benchmark,
                                          const std::vector<SectorSeries>& sectors);

// values.back() / values[size - 1 - n] - 1; none with n + 1 values or fewer, or a base ≤ 0.
std::optional<double> trailingReturn(std::span<const double> values, std::size_t n);

// The mean of the last 5 values over that of the last 20; none for fewer than 20 or a mean ≤ 0.
std::optional<double> turnoverPulse(std::span<const double> turnovers);

// 1-based positions by value, larger first; those without a value after all others by code. A code
// that occurs twice keeps its later position.
std::map<std::string, int> ranks(const std::vector<std::pair<std::string, std::optional<double>>>& values);

} // namespace IndustryStrengthAnalyzer

} // namespace vantrel
