#pragma once

#include <string>

namespace vantrel::QuantText {

// NumberFormat::number, with a negative zero written as "0".
std::string number(double value);

// A fraction as a percentage without a plus sign: 0.25 gives "25%", and zero never gives "-0%".
std::string fractionPercent(double fraction);

} // namespace vantrel::QuantText
