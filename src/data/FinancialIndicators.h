#pragma once

#include "data/JsonDecoderFwd.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct FinancialIndicator {
    std::string index_id{};
    std::optional<std::string>
        value{}; // a number written as text, as delivered; absent beyond ValueRanges::signedAmount

    const std::string& id() const { return index_id; }
    static FinancialIndicator fromJson(const json::JsonNode& node);
    bool operator==(const FinancialIndicator&) const = default;
};

// One group of indicators, such as growth or profitability.
struct FinancialAbility {
    std::string ability{};
    std::vector<FinancialIndicator> indicators{};

    const std::string& id() const { return ability; }
    static FinancialAbility fromJson(const json::JsonNode& node);
    bool operator==(const FinancialAbility&) const = default;
};

// The indicators of one company for one report period.
struct FinancialIndicatorsData {
    std::optional<std::string> thscode{};
    std::optional<std::string> report{};
    std::vector<FinancialAbility> abilities{};

    static FinancialIndicatorsData fromJson(const json::JsonNode& node);
    bool operator==(const FinancialIndicatorsData&) const = default;
};

} // namespace vantrel
