/*
 * Checks the day text at Shanghai midnight, which is 16:00 UTC, so 16 hours after the epoch is
 * already January 2, and far outside the range, where a dash stands in.
 */
#include "research/ReportText.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

TEST(ReportText, DaysOfMillisecondsAreShanghaiDaysOrNone)
{
    // 9.3e12 milliseconds is more than 64 bits can count in nanoseconds, so converting it
    // unchecked could overflow.
    const struct {
        std::int64_t epochMs;
        const char* day;
    } rows[] = {
        {16 * 3'600'000, "1970-01-02"},
        {16 * 3'600'000 - 1, "1970-01-01"},
        {9'300'000'000'000, "—"},
        {-9'300'000'000'000, "—"},
        {std::numeric_limits<std::int64_t>::max(), "—"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReportText::dayOfMs(row.epochMs), row.day) << row.epochMs;
}

} // namespace
} // namespace vantrel
