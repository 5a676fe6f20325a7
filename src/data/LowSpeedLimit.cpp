/*
 * Measures a transfer in windows that restart as soon as enough bytes have come, by default 1024 ×
 * 30 = 30720, and reports one that lasts a whole period without them.
 */
#include "data/LowSpeedLimit.h"

namespace vantrel {

bool LowSpeedWatch::tooSlow(Clock::time_point now, std::int64_t received)
{
    if (received <= 0)
        return false;
    if (!since_) {
        since_ = now;
        receivedSince_ = 0;
    }
    if (received - receivedSince_ >= limit_.bytesPerSecond * limit_.period.count()) {
        since_ = now;
        receivedSince_ = received;
        return false;
    }
    return now - *since_ >= limit_.period;
}

} // namespace vantrel
