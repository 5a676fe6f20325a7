#include "data/JsonEncoder.h"

#include <cmath>

namespace vantrel::json {

EncodeError::EncodeError(std::string key) : key_(std::move(key)), description_("无法编码非有限数值 " + key_) {}

void put(nlohmann::json& object, std::string_view key, double value)
{
    if (!std::isfinite(value))
        throw EncodeError(std::string(key));
    object[std::string(key)] = value;
}

} // namespace vantrel::json
