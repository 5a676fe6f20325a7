#pragma once

#include "ui/style/Theme.h"

#include <optional>

namespace vantrel {

// The colour a figure that is not a number takes: the text colour, as at zero, or the fall colour, as
// every figure that is neither zero nor above.
enum class NaNColor { text, down };

// The colour of a figure with a direction, by the A-share convention: rise red above zero, fall green
// below, the text colour at zero.
ThemeColor signColor(double value, NaNColor nan = NaNColor::text);
// The same, and the text colour without a figure.
ThemeColor signColor(std::optional<double> value, NaNColor nan = NaNColor::text);

} // namespace vantrel
