#pragma once

#include <exception>
#include <stop_token>

namespace vantrel {

// Thrown when the work it interrupts was cancelled. Never retried, never wrapped, never shown.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

inline void throwIfCancelled(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw Cancelled{};
}

} // namespace vantrel
