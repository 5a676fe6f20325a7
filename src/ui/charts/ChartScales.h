#pragma once

#include <optional>
#include <vector>

namespace vantrel {

// Maps a value domain linearly onto a pixel range; the range may run backwards (y axes grow downwards).
struct LinearScale {
    double domainLow = 0.0;
    double domainHigh = 1.0;
    double rangeStart = 0.0;
    double rangeEnd = 1.0;

    double map(double value) const;
    double invert(double position) const;
};

// Evenly spaced category slots over a pixel range, each with a band of `bandwidth` centred in its slot.
// `innerPadding` is the fraction of a slot left empty between bands; the outer edges get half of it.
struct BandScale {
    int count = 0;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    double innerPadding = 0.0;

    double step() const;
    double bandwidth() const;
    double centre(int index) const;
    double bandStart(int index) const;
    // The slot under a position, none outside the range or when there are no categories.
    std::optional<int> indexAt(double position) const;
};

// A readable set of tick values and the domain they span.
struct NiceTicks {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
    std::vector<double> values;

    // Ticks for the values between `low` and `high` (in any order), about `desired` of them, on steps of
    // 1, 2 or 5 times a power of ten (or 25, 250 ...). The domain is widened to whole steps. Non-finite bounds are
    // ignored; an empty or single-value range is widened so that the axis still has a span.
    static NiceTicks forRange(double low, double high, int desired);
};

// The diameter of a circular symbol whose size is given as its area in square points.
double circleDiameterForArea(double area);

// The smallest and largest finite value of a list, with `alsoInclude` (for a zero baseline) when given;
// none when no value is finite and nothing is included.
struct ValueExtent {
    double low = 0.0;
    double high = 0.0;

    static std::optional<ValueExtent> of(const std::vector<double>& values, std::optional<double> alsoInclude = {});
};

} // namespace vantrel
