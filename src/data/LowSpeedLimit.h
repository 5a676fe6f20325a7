#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace vantrel {

// The slowest a transfer may go once its body has begun to arrive: every `period` must bring at least
// `bytesPerSecond` × `period` bytes. A body that trickles in (a few bytes a second) would otherwise
// keep a request or a download going for ever; before the first byte only the idle limit applies.
struct LowSpeedLimit {
    std::int64_t bytesPerSecond = 1024;
    std::chrono::seconds period{30};

    bool operator==(const LowSpeedLimit&) const = default;
};

// Follows one transfer's count of received body bytes against a LowSpeedLimit.
class LowSpeedWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit LowSpeedWatch(LowSpeedLimit limit) : limit_(limit) {}

    // Whether the transfer has now gone a whole period without the bytes the limit asks for;
    // `received` is the number of body bytes so far.
    bool tooSlow(Clock::time_point now, std::int64_t received);

private:
    LowSpeedLimit limit_;
    std::optional<Clock::time_point> since_;
    std::int64_t receivedSince_ = 0;
};

} // namespace vantrel
