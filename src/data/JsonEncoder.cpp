/*
 * Sets a double in a JSON object, throwing on NaN or infinity before the object changes.
 */
#include "data/JsonEncoder.h"

#include <cmath>

namespace vantrel::json {

void put(nlohmann::json& object, std::string_view key, double value)
{
    if (!std::isfinite(value))
        throw EncodeError(std::string(key));
    object[std::string(key)] = value;
}

} // namespace vantrel::json
