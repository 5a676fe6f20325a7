/*
 * Scales the magnitude to its unit and puts the sign in front afterwards: -25000 becomes 2.5, is
 * rounded to 3 and reads "-3万".
 */
#include "data/MoneyFormat.h"

#include "data/NumberFormat.h"

#include <cmath>

namespace vantrel {

std::string MoneyFormat::yuan(double value)
{
    const double amount = std::fabs(value);
    if (!std::isfinite(amount))
        return NumberFormat::number(value);
    const std::string sign = value < 0 ? "-" : "";
    if (amount >= 1e8)
        return sign + NumberFormat::number(amount / 1e8) + "亿";
    if (amount >= 1e4)
        return sign + NumberFormat::number(std::round(amount / 1e4)) + "万";
    return sign + NumberFormat::number(amount);
}

} // namespace vantrel
