#pragma once

#include <span>

namespace vantrel {

// Throws QuantError::invalidParameter naming the first close that is zero, negative, infinite or not a
// number. Forward-adjusted closes of long-listed stocks can fall to zero or below; no quant tool
// divides by them.
void requireUsableCloses(std::span<const double> closes);

} // namespace vantrel
