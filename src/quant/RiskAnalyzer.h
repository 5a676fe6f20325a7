#pragma once

#include <span>
#include <string>

namespace vantrel {

// Historical risk of one stock from its daily closes. Fractions: 0.03 means 3 %.
struct RiskReport {
    std::string symbol; // filled by the caller
    std::string sourceName; // filled by the caller
    int days = 0; // closes analysed
    double var95 = 0; // one-day historical value at risk, a loss ≥ 0
    double var99 = 0;
    double maxDrawdown = 0; // of the close from an earlier peak close, 0 to 1
    double annualVol = 0;
    double sharpe = 0;

    std::string promptText() const;

    bool operator==(const RiskReport&) const = default;
};

namespace RiskAnalyzer {

// Throws QuantError: tooShort(30) for fewer than 30 closes, invalidParameter for an unusable close.
RiskReport run(std::span<const double> closes);

} // namespace RiskAnalyzer
} // namespace vantrel
