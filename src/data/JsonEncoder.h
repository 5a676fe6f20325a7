#pragma once

// Compact JSON encoding of the records the research cache keeps, on nlohmann-json.
//
// A record encodes itself with an ADL `to_json(nlohmann::json&, const Record&)` built from put():
// required values are always written, an absent optional is left out (never written as null).
// A non-finite number is refused with EncodeError: nlohmann would silently write it as null, which
// would read back as an absent value.

#include "data/EncodeError.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::json {

void put(nlohmann::json& object, std::string_view key, double value);

template <class T>
void put(nlohmann::json& object, std::string_view key, const T& value)
{
    object[std::string(key)] = value;
}

template <class T>
void put(nlohmann::json& object, std::string_view key, const std::optional<T>& value)
{
    if (value)
        put(object, key, *value);
}

} // namespace vantrel::json
