#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// The size of a file as a user reads it: decimal units (1 KB = 1000 bytes), the unit chosen to suit
// the size, whole kilobytes, one fraction digit for megabytes and two from gigabytes on, trailing
// zeros dropped ("Zero KB", "1 byte", "532 bytes", "2 KB", "1.2 MB", "3.46 GB"). Independent of
// every locale.
namespace ByteCountFormat {

std::string fileSize(std::int64_t bytes);

} // namespace ByteCountFormat

} // namespace vantrel
