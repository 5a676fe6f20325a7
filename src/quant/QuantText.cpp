/*
 * Formats plain numbers and percentages; fractionPercent goes through number to share its zero
 * handling.
 */
#include "quant/QuantText.h"

#include "data/NumberFormat.h"

namespace vantrel::QuantText {

std::string number(double value)
{
    // -0.0 == 0 holds, so both zeros become +0.0.
    return NumberFormat::number(value == 0 ? 0.0 : value);
}

std::string fractionPercent(double fraction)
{
    return number(fraction * 100) + "%";
}

} // namespace vantrel::QuantText
