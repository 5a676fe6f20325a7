#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::detail {

// The case of `cases` whose raw value equals `raw` exactly.
template <class Enum, std::size_t N>
std::optional<Enum> caseNamed(const std::array<Enum, N>& cases, std::string_view raw)
{
    const auto found = std::find_if(cases.begin(), cases.end(), [raw](Enum value) { return rawValue(value) == raw; });
    if (found == cases.end())
        return std::nullopt;
    return *found;
}

// Decodes a JSON string into one of `cases`; anything else is a data-corruption error.
template <class Enum, std::size_t N>
Enum decodeCase(const nlohmann::json& json, const std::array<Enum, N>& cases, std::string_view typeName)
{
    if (!json.is_string())
        throw nlohmann::json::type_error::create(302, std::string(typeName) + " must be a string", &json);
    const auto value = caseNamed(cases, json.get_ref<const std::string&>());
    if (!value)
        throw nlohmann::json::other_error::create(
            501, "cannot initialize " + std::string(typeName) + " from invalid string value " + json.dump(), &json);
    return *value;
}

} // namespace vantrel::detail
