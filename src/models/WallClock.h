#pragma once

#include "data/ShanghaiDate.h"

#include <chrono>
#include <functional>
#include <string>

namespace vantrel {

// Where a model reads the current time; tests put a fixed instant in its place.
using WallClock = std::function<std::chrono::system_clock::time_point()>;

inline WallClock systemWallClock()
{
    return [] { return std::chrono::system_clock::now(); };
}

// The Shanghai day ("yyyy-MM-dd") the clock is in now.
inline std::string shanghaiToday(const WallClock& clock)
{
    return ShanghaiDate::dayFormatter().format(clock());
}

} // namespace vantrel
