/*
 * Turns figures that lie outside a range into empty optionals while they are read from JSON or
 * text. The readers fetch a value and pass it to kept(), which asks holds(); readText() asks
 * holds() itself, because it returns the text and not the number.
 */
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
    // Under ValueRanges::price a 0 becomes none, since that range excludes its lowest bound, while
    // ValueRanges::amount keeps it.
    return value && holds(*value) ? value : std::nullopt;
}

std::optional<double> ValueRange::read(const json::JsonNode& node, std::string_view key) const
{
    return kept(node.optional<double>(key));
}

std::optional<double> ValueRange::numberOfText(const std::optional<std::string>& text, DecimalText::Blanks blanks) const
{
    return text ? kept(DecimalText::value(*text, blanks)) : std::nullopt;
}

std::optional<std::string> ValueRange::readText(const json::JsonNode& node, std::string_view key,
                                                DecimalText::Blanks blanks) const
{
    auto text = node.optional<std::string>(key);
    if (!text)
        return std::nullopt;
    const auto number = DecimalText::value(*text, blanks);
    // Only a number that was read and lies outside drops the text; an empty `number` lets it
    // through.
    return number && !holds(*number) ? std::nullopt : std::move(text);
}

std::optional<std::int64_t> IntegerRange::kept(std::optional<std::int64_t> value) const
{
    return value && holds(*value) ? value : std::nullopt;
}

std::optional<std::int64_t> IntegerRange::read(const json::JsonNode& node, std::string_view key) const
{
    const auto value = node.optional<json::WideInteger>(key);
    // An absent member stays none here, so the caller cannot tell it from one out of range.
    return kept(value ? std::optional(value->value) : std::nullopt);
}

std::optional<std::int64_t> IntegerRange::readRequired(const json::JsonNode& node, std::string_view key) const
{
    return kept(node.required<json::WideInteger>(key).value);
}

} // namespace vantrel
