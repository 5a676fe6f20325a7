/*
 * Pins down the arithmetic that turns data values into chart positions: tick choice, linear and
 * band mapping, and the extent of a series. Each test feeds literal numbers to a scale and
 * compares the result with values worked out by hand, so no window or painter is needed. Ordinary
 * input comes first, then the degenerate kind (empty, reversed, NaN, infinite) that must still
 * give a usable answer.
 */
#include "ui/charts/ChartScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

TEST(NiceTicks, ChoosesReadableStepsNearTheWantedCount)
{
    struct Row {
        double low;
        double high;
        int desired;
        std::vector<double> expected;
    };
    // The wanted count is a target, not a limit: -5 to 8 with six wanted gives eight ticks two
    // apart, and 0 to 10 with four wanted gives three ticks five apart.
    const std::vector<Row> rows{
        {0, 100, 4, {0, 25, 50, 75, 100}},
        {0, 87, 4, {0, 25, 50, 75, 100}},
        {3, 9, 4, {2, 4, 6, 8, 10}},
        {-5, 8, 6, {-6, -4, -2, 0, 2, 4, 6, 8}},
        {0, 10, 4, {0, 5, 10}},
        {0, 10, 6, {0, 2, 4, 6, 8, 10}},
        {0.1, 0.4, 4, {0.1, 0.2, 0.3, 0.4}},
        {0, 250000000, 4, {0, 100000000, 200000000, 300000000}},
        {-30000000, 100000000, 4, {-50000000, 0, 50000000, 100000000}},
    };
    for (const Row& row : rows) {
        const NiceTicks ticks = NiceTicks::forRange(row.low, row.high, row.desired);
        // An exact comparison, so ticks built by adding up the step would fail: 0.1 + 0.1 + 0.1 is
        // not the double 0.3.
        EXPECT_EQ(ticks.values, row.expected) << row.low << " .. " << row.high;
        EXPECT_LE(ticks.low, row.low);
        EXPECT_GE(ticks.high, row.high);
        EXPECT_EQ(ticks.low, ticks.values.front());
        EXPECT_EQ(ticks.high, ticks.values.back());
    }
}

TEST(NiceTicks, WidensDegenerateRangesInsteadOfCollapsing)
{
    const NiceTicks zero = NiceTicks::forRange(0, 0, 4);
    EXPECT_EQ(zero.low, 0);
    EXPECT_EQ(zero.high, 1);

    const NiceTicks flat = NiceTicks::forRange(5, 5, 4);
    EXPECT_LT(flat.low, 5);
    EXPECT_GT(flat.high, 5);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const NiceTicks none = NiceTicks::forRange(nan, inf, 4);
    EXPECT_EQ(none.low, 0);
    EXPECT_EQ(none.high, 1);

    // With one finite end the range is treated like a flat one and widened around that end.
    const NiceTicks oneSided = NiceTicks::forRange(nan, 10, 4);
    EXPECT_LT(oneSided.low, 10);
    EXPECT_GT(oneSided.high, 10);

    const NiceTicks reversed = NiceTicks::forRange(100, 0, 4);
    EXPECT_EQ(reversed.values.front(), 0);
    EXPECT_EQ(reversed.values.back(), 100);
}

TEST(LinearScale, MapsBothWaysAndSurvivesAnEmptyDomain)
{
    // The output runs from 200 down to 0, as a vertical axis does on screen: 25 lands at 200 -
    // 0.25 * 200 = 150.
    const LinearScale upwards{0, 100, 200, 0};
    EXPECT_DOUBLE_EQ(upwards.map(25), 150);
    EXPECT_DOUBLE_EQ(upwards.invert(150), 25);

    // A domain of no width has no slope to divide by, so whatever the value, the middle of the
    // output is returned.
    const LinearScale empty{3, 3, 0, 100};
    EXPECT_DOUBLE_EQ(empty.map(3), 50);
    EXPECT_DOUBLE_EQ(empty.map(99), 50);
}

TEST(BandScale, PlacesCentresInEvenSlotsAndFindsTheSlotUnderAPosition)
{
    // Four slots share 400, so each is 100 wide; a padding of 0.2 leaves a band of 80 with 10 on
    // either side, hence band 1 starts at 110.
    const BandScale bands{4, 0, 400, 0.2};
    EXPECT_DOUBLE_EQ(bands.step(), 100);
    EXPECT_DOUBLE_EQ(bands.bandwidth(), 80);
    EXPECT_DOUBLE_EQ(bands.centre(0), 50);
    EXPECT_DOUBLE_EQ(bands.bandStart(1), 110);
    EXPECT_DOUBLE_EQ(bands.centre(3), 350);

    struct Row {
        double position;
        std::optional<int> expected;
    };
    // A slot owns its left edge and not its right, except that the far end, 400, still belongs to
    // the last slot.
    for (const Row& row : std::vector<Row>{{0, 0}, {99.9, 0}, {100, 1}, {399, 3}, {400, 3}, {-0.1, {}}, {400.1, {}}})
        EXPECT_EQ(bands.indexAt(row.position), row.expected) << row.position;
    EXPECT_EQ((BandScale{0, 0, 400}.indexAt(10)), std::nullopt);
    EXPECT_EQ((BandScale{3, 0, 0}.indexAt(0)), std::nullopt);
}

TEST(ValueExtent, SkipsNonFiniteValuesAndIncludesTheBaseline)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto extent = ValueExtent::of({3, nan, 7}, 0.0);
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->low, 0);
    EXPECT_EQ(extent->high, 7);
    EXPECT_FALSE(ValueExtent::of({nan}));
    EXPECT_FALSE(ValueExtent::of({}));
}

} // namespace
} // namespace vantrel
