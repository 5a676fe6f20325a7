/*
 * Compares the text of ByteCountFormat::fileSize with a table of byte counts, from zero across the
 * unit boundaries to a negative size; a mismatch also prints its byte count.
 */
#include "data/ByteCountFormat.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct Row {
    std::int64_t bytes;
    const char* text;
};

// Units step by 1000 and the step follows the rounding: 999'499 rounds to 999 KB, while 999'500
// would round to 1000 KB and is written as 1 MB.
const Row rows[] = {
    {0, "Zero KB"},
    {1, "1 byte"},
    {532, "532 bytes"},
    {999, "999 bytes"},
    {1000, "1 KB"},
    {1499, "1 KB"},
    {1501, "2 KB"},
    {999'499, "999 KB"},
    {999'500, "1 MB"},
    {1'234'567, "1.2 MB"},
    {10'000'000, "10 MB"},
    {999'960'000, "1 GB"},
    {3'456'789'012, "3.46 GB"},
    {1'200'000'000'000, "1.2 TB"},
    {-2'500'000, "-2.5 MB"},
};

TEST(ByteCountFormat, WritesTheSizeInAUnitThatSuitsIt)
{
    for (const auto& row : rows)
        EXPECT_EQ(ByteCountFormat::fileSize(row.bytes), row.text) << row.bytes;
}

} // namespace
} // namespace vantrel
