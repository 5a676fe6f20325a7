/*
 * Decodes an answer level by level, from company to ability to indicator; each fromJson reads its
 * own members and leaves its list's elements to the type below.
 */
#include "data/FinancialIndicators.h"

#include "data/JsonDecoder.h"
#include "data/ValueRange.h"

namespace vantrel {

FinancialIndicator FinancialIndicator::fromJson(const json::JsonNode& node)
{
    return {
        .index_id = node.required<std::string>("index_id"),
        .value = ValueRanges::signedAmount.readText(node, "value", DecimalText::Blanks::trimmed),
    };
}

FinancialAbility FinancialAbility::fromJson(const json::JsonNode& node)
{
    // An absent name becomes empty text, so id() can return a reference; groups without a name
    // therefore share the same id.
    return {
        .ability = node.optional<std::string>("ability").value_or(""),
        .indicators = node.listOrEmpty<FinancialIndicator>("indicators"),
    };
}

FinancialIndicatorsData FinancialIndicatorsData::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.optional<std::string>("thscode"),
        .report = node.optional<std::string>("report"),
        .abilities = node.listOrEmpty<FinancialAbility>("abilities"),
    };
}

} // namespace vantrel
