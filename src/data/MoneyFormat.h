#pragma once

#include <string>

namespace vantrel {

namespace MoneyFormat {

// An amount in yuan with the unit 亿 (at least 1e8, up to two decimals) or 万 (at least 1e4, whole,
// halves away from zero), or none; a sign only when negative.
std::string yuan(double value);

} // namespace MoneyFormat

} // namespace vantrel
