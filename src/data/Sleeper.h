#pragma once

#include <functional>
#include <stop_token>

namespace vantrel {

// Pauses the calling worker thread; throws Cancelled as soon as the stop token is requested.
using Sleeper = std::function<void(double seconds, std::stop_token stop)>;

// Sleeps on the monotonic clock, waking early (with Cancelled) when stop is requested.
void sleepCancellable(double seconds, std::stop_token stop);

} // namespace vantrel
