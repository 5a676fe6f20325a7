#pragma once

#include "data/ConcurrentFetch.h"

#include <functional>
#include <stop_token>
#include <vector>

namespace vantrel {

// The few requests of one load that run at the same time, each writing its own result.
namespace SideBySide {

using Request = std::function<void(std::stop_token)>;

// Runs every request on a thread of its own and waits for all of them. The first request to fail
// stops the others (their stop token), which are awaited, and its failure is rethrown. A stop
// requested on `stop` reaches every request. Worker threads only.
inline void run(const std::vector<Request>& requests, std::stop_token stop)
{
    ConcurrentFetch::map(
        requests, static_cast<int>(requests.size()), {},
        [](const Request& request, std::stop_token requestStop) {
            request(std::move(requestStop));
            return true;
        },
        std::move(stop));
}

} // namespace SideBySide

} // namespace vantrel
