/*
 * Picks a theme colour from the sign of a figure.
 */
#include "ui/style/SignColor.h"

namespace vantrel {

ThemeColor signColor(double value, NaNColor nan)
{
    if (value > 0)
        return ThemeColor::up;
    if (value < 0)
        return ThemeColor::down;
    // NaN fails both comparisons above and equals nothing, so here the parameter decides.
    return value == 0 || nan == NaNColor::text ? ThemeColor::text : ThemeColor::down;
}

ThemeColor signColor(std::optional<double> value, NaNColor nan)
{
    return value ? signColor(*value, nan) : ThemeColor::text;
}

} // namespace vantrel
