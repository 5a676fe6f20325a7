/*
 * Feeds LowSpeedWatch made-up times and running byte totals and checks at which sample it first
 * calls a transfer too slow. No real time passes, as the time points are built from offsets.
 */
#include "data/LowSpeedLimit.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// received is the total so far, not the bytes since the previous sample.
struct Sample {
    std::chrono::milliseconds at;
    std::int64_t received;
    bool tooSlow;
};

// At least 100 bytes a second over every 10 s: 1000 bytes a period.
TEST(LowSpeedWatch, FailsOnlyAWholePeriodShortOfTheBytesOnceTheBodyHasBegun)
{
    // In the trickle row the period opens at 5 s with the first bytes, so 14,999 ms is still in
    // time and 15 s fails with 20 bytes of 1000. In the steady row the opening byte counts too:
    // 1000 at 10 s passes, though just 999 came after it.
    const struct {
        const char* name;
        std::vector<Sample> samples;
    } rows[] = {
        {"nothing received: the idle limit's business", {{0ms, 0, false}, {60s, 0, false}, {600s, 0, false}}},
        {"a trickle from the first byte", {{0ms, 0, false}, {5s, 2, false}, {14'999ms, 20, false}, {15s, 20, true}}},
        {"steady at the limit", {{0ms, 1, false}, {10s, 1000, false}, {20s, 2000, false}, {30s, 3000, false}}},
        {"fast, then stalled for a period",
         {{0ms, 1, false}, {1s, 50'000, false}, {10'999ms, 50'000, false}, {11s, 50'000, true}}},
        {"a slow stretch shorter than the period",
         {{0ms, 1, false}, {9s, 200, false}, {9'500ms, 1200, false}, {19s, 2300, false}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The watch remembers earlier samples, so each row needs a new one.
        LowSpeedWatch watch({.bytesPerSecond = 100, .period = 10s});
        const LowSpeedWatch::Clock::time_point start{};
        for (const auto& sample : row.samples)
            EXPECT_EQ(watch.tooSlow(start + sample.at, sample.received), sample.tooSlow) << sample.at.count() << " ms";
    }
}

} // namespace
} // namespace vantrel
