/*
 * Builds price series for the tests and turns a thrown QuantError into a value to compare. The
 * series are deterministic, so expected results can be written down in advance.
 */
#pragma once

#include "quant/QuantError.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vantrel::testing {

inline std::vector<double> constantCloses(std::size_t n, double value = 10)
{
    return std::vector<double>(n, value);
}

// 10, 11, 10, 11, ...
inline std::vector<double> alternatingCloses(std::size_t n)
{
    std::vector<double> closes(n);
    for (std::size_t i = 0; i < n; ++i)
        closes[i] = i % 2 == 0 ? 10 : 11;
    return closes;
}

// 1, 2, ..., n
inline std::vector<double> risingCloses(std::size_t n)
{
    std::vector<double> closes(n);
    for (std::size_t i = 0; i < n; ++i)
        closes[i] = static_cast<double>(i + 1);
    return closes;
}

// 1, 2, ..., peak, peak - 1, ..., down to peak - fall.
inline std::vector<double> risingThenFalling(int peak, int fall)
{
    std::vector<double> closes;
    for (int v = 1; v <= peak; ++v)
        closes.push_back(v);
    for (int v = peak - 1; v >= peak - fall; --v)
        closes.push_back(v);
    return closes;
}

// A deterministic wavy price path without ties, for tests that need realistic returns.
inline std::vector<double> wavyCloses(std::size_t n)
{
    std::vector<double> closes(n);
    unsigned state = 12345;
    double price = 20;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned overflow wraps by definition, so the sequence repeats on each run.
        state = state * 1103515245u + 12345u;
        const double noise = static_cast<double>((state >> 8) % 2001) / 1000.0 - 1.0; // -1 ... 1
        // A step changes the price by at most 2.4 %, so it stays positive; the drift is upward for
        // 8 of every 17 days and downward for 9.
        price *= 1 + 0.02 * noise + 0.004 * (i % 17 < 8 ? 1 : -1);
        closes[i] = price;
    }
    return closes;
}

template <class Call>
std::optional<QuantError> thrownQuantError(Call&& call)
{
    // Nothing thrown gives an empty result, which fails a comparison with an expected error;
    // exceptions of other types pass through.
    try {
        call();
    } catch (const QuantError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace vantrel::testing
