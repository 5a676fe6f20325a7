#include "data/ValueRange.h"

#include "data/JsonDecoder.h"

namespace vantrel {

bool ValueRange::holds(double value) const
{
    // A NaN fails every comparison, an infinity the bound beyond.
    const bool aboveLowest = lowestIncluded ? value >= lowest : value > lowest;
    return aboveLowest && value < beyond;
}

std::optional<double> ValueRange::kept(std::optional<double> value) const
{
    return value && holds(*value) ? value : std::nullopt;
}

std::optional<double> ValueRange::read(const json::JsonNode& node, std::string_view key) const
{
    return kept(node.optional<double>(key));
}

} // namespace vantrel
