#pragma once

#include <string>

namespace vantrel {

// The one shared form of every plain number a user reads: a point as the decimal separator, "-" as
// the minus sign, ASCII digits, no grouping, no trailing zeros. Values are rounded half to even on
// their shortest decimal form (1.125 gives 1.12, 2.675 gives 2.68). Independent of every locale.
// Not-a-number is written "NaN", infinities "∞" and "-∞".
namespace NumberFormat {

// At most 2 fraction digits when |value| >= 1, otherwise at most 4 significant digits.
std::string number(double value);

// A value already in percent: its sign ("+" unless below zero), at most 2 fraction digits, "%".
std::string percent(double value);

} // namespace NumberFormat

} // namespace vantrel
