/*
 * Turns data values into pixel positions and back, and picks the ticks an axis shows. The linear
 * and band scales cache nothing: each call works from the public fields, so a changed field counts
 * from the next call on. NiceTicks::forRange first repairs its bounds, then tries a few step sizes
 * around the wanted spacing and keeps the best candidate, whose ends become the axis domain.
 */
#include "ui/charts/ChartScales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace vantrel {

double LinearScale::map(double value) const
{
    const double span = domainHigh - domainLow;
    // Without a finite, non-zero span the division below has no usable result, so every value
    // lands in the middle of the range.
    if (span == 0.0 || !std::isfinite(span))
        return (rangeStart + rangeEnd) / 2.0;
    // With a domain of 0 to 10 and a range of 200 to 0, the value 2.5 maps to 200 + 0.25 * -200 =
    // 150. Values outside the domain land outside the range; nothing is clamped.
    return rangeStart + (value - domainLow) / span * (rangeEnd - rangeStart);
}

double LinearScale::invert(double position) const
{
    const double extent = rangeEnd - rangeStart;
    if (extent == 0.0)
        return (domainLow + domainHigh) / 2.0;
    return domainLow + (position - rangeStart) / extent * (domainHigh - domainLow);
}

double BandScale::step() const
{
    return count > 0 ? (rangeEnd - rangeStart) / count : 0.0;
}

double BandScale::bandwidth() const
{
    return step() * (1.0 - innerPadding);
}

double BandScale::bandStart(int index) const
{
    // Half the padding comes before the band: with 4 slots over 0 to 100 and a padding of 0.2,
    // band 1 starts at 25 * 1.1 = 27.5 and is 20 wide.
    return rangeStart + step() * (index + innerPadding / 2.0);
}

double BandScale::centre(int index) const
{
    return rangeStart + step() * (index + 0.5);
}

std::optional<int> BandScale::indexAt(double position) const
{
    const double slot = step();
    // The negated test also turns away a NaN position, for which both comparisons are false. A
    // range that runs backwards has a negative slot and finds nothing.
    if (count <= 0 || slot <= 0.0 || !(position >= rangeStart && position <= rangeEnd))
        return std::nullopt;
    const auto index = static_cast<int>(std::floor((position - rangeStart) / slot));
    // A position exactly at rangeEnd computes index `count`; the clamp gives it to the last slot.
    return std::clamp(index, 0, count - 1);
}

namespace {

// Bounds are clamped to this so that high - low stays finite, at most 2e300.
constexpr double largestMagnitude = 1e300;

double roundedToStep(double value, double step)
{
    // Keeps one decimal more than the step's size needs: a step of 0.2 gives 2 decimals, so 3 *
    // 0.2 = 0.6000000000000001 becomes 0.6. A step of 10 or more gives 0 and leaves the value
    // alone.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step))) + 1);
    if (decimals == 0 || decimals > 15)
        return value;
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

struct Candidate {
    double step = 0.0;
    double low = 0.0;
    double high = 0.0;
    int count = 0;
};

Candidate candidateFor(double low, double high, double step)
{
    // Widens outwards to whole steps: 3 to 47 with step 10 becomes 0 to 50 with 6 ticks.
    const double first = std::floor(low / step);
    const double last = std::ceil(high / step);
    return {step, first * step, last * step, static_cast<int>(last - first) + 1};
}

// True when `a` is a better tick set than `b`: nearer the wanted count, then the tighter domain,
// then more ticks.
bool better(const Candidate& a, const Candidate& b, int desired)
{
    const int missA = std::abs(a.count - desired);
    const int missB = std::abs(b.count - desired);
    if (missA != missB)
        return missA < missB;
    const double spanA = a.high - a.low;
    const double spanB = b.high - b.low;
    if (spanA != spanB)
        return spanA < spanB;
    return a.count > b.count;
}

} // namespace

NiceTicks NiceTicks::forRange(double low, double high, int desired)
{
    if (!std::isfinite(low) && !std::isfinite(high)) {
        low = 0.0;
        high = 1.0;
    } else if (!std::isfinite(low)) {
        low = high;
    } else if (!std::isfinite(high)) {
        high = low;
    }
    low = std::clamp(low, -largestMagnitude, largestMagnitude);
    high = std::clamp(high, -largestMagnitude, largestMagnitude);
    if (low > high)
        std::swap(low, high);
    // The tolerance is relative to `high`. A zero span would break the logarithm below, so a
    // single value of 50 becomes 45 to 55.
    if (high - low <= std::abs(high) * 1e-12) {
        if (low == 0.0 && high == 0.0) {
            high = 1.0;
        } else {
            const double pad = std::max(std::abs(low), std::abs(high)) * 0.1;
            low -= pad;
            high += pad;
        }
    }
    // Keeps the divisor below positive.
    desired = std::max(desired, 2);

    // For 3 to 47 and 5 ticks, 44 / 5 = 8.8 gives magnitude 1, so steps from 0.1 to 50 are tried.
    // Steps 10 and 20 both miss the count by one, and 10 wins with the tighter domain, 50 against
    // 60.
    const double magnitude = std::pow(10.0, std::floor(std::log10((high - low) / desired)));
    constexpr std::array multipliers{1.0, 2.0, 2.5, 5.0};
    std::optional<Candidate> best;
    for (const double scale : {magnitude / 10.0, magnitude, magnitude * 10.0}) {
        for (const double multiplier : multipliers) {
            // Quarter steps read well only as whole numbers (25, 250 ...), not as 2.5 or 0.25.
            if (multiplier == 2.5 && scale < 10.0)
                continue;
            const Candidate candidate = candidateFor(low, high, scale * multiplier);
            if (candidate.count >= 2 && (!best || better(candidate, *best, desired)))
                best = candidate;
        }
    }

    NiceTicks ticks;
    ticks.step = best->step;
    ticks.low = roundedToStep(best->low, best->step);
    ticks.high = roundedToStep(best->high, best->step);
    ticks.values.reserve(static_cast<size_t>(best->count));
    // Each tick is computed from its index, not by adding to the one before, so rounding errors do
    // not build up.
    const double first = std::floor(low / best->step);
    for (int i = 0; i < best->count; ++i)
        ticks.values.push_back(roundedToStep((first + i) * best->step, best->step));
    return ticks;
}

double circleDiameterForArea(double area)
{
    // A negative area counts as zero, since its square root would be NaN.
    return 2.0 * std::sqrt(std::max(area, 0.0) / std::numbers::pi);
}

std::optional<ValueExtent> ValueExtent::of(const std::vector<double>& values, std::optional<double> alsoInclude)
{
    std::optional<ValueExtent> extent;
    // Seeding with the extra value makes it part of the result: 3 and 8 with 0 included give 0 to
    // 8.
    if (alsoInclude)
        extent = ValueExtent{*alsoInclude, *alsoInclude};
    for (const double value : values) {
        if (!std::isfinite(value))
            continue;
        if (!extent) {
            extent = ValueExtent{value, value};
        } else {
            extent->low = std::min(extent->low, value);
            extent->high = std::max(extent->high, value);
        }
    }
    return extent;
}

} // namespace vantrel
