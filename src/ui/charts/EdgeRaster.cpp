#include "ui/charts/EdgeRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantrel::EdgeRaster {

namespace {

// Curves narrower than this (nearly vertical) are left to the caller: one pixel column would hold many
// rows of the bend, which the per-column tangent does not follow closely enough.
constexpr double kNarrowest = 4.0;
constexpr int kTableSteps = 1024;
constexpr int kBandRows = 32;
// Pixels blended together. Every run of coverage, and every image row, carries this many less one spare
// entries past its end, so the blend loop never needs a tail: a spare entry has weight 0 and leaves its
// pixel exactly as it is.
constexpr int kLanes = 4;

// Coordinates this rasteriser takes: finite and far inside int's range.
bool withinReach(QPointF point)
{
    constexpr double kLimit = 1e6;
    return std::abs(point.x()) < kLimit && std::abs(point.y()) < kLimit;
}

// floor() without the library call it becomes on plain x86-64, for values well inside int's range.
inline int floorToInt(double x)
{
    const int truncated = static_cast<int>(x);
    return truncated - (x < truncated ? 1 : 0);
}

// Every such curve is the same shape stretched: with u the share of the way across (0 to 1), the share of
// the way down is `rise(u)` and the slope is `steepness(u)` times height / width. Both are tabulated once.
// Along the curve's parameter t, u = 1.5 t - 1.5 t^2 + t^3 and the share down is 3 t^2 - 2 t^3.
struct Shape {
    std::array<float, kTableSteps + 1> rise{};
    std::array<float, kTableSteps + 1> steepness{};

    Shape()
    {
        double t = 0.0;
        for (int i = 0; i <= kTableSteps; ++i) {
            const double u = static_cast<double>(i) / kTableSteps;
            for (int step = 0; step < 20; ++step) {
                const double speed = 1.5 - 3.0 * t + 3.0 * t * t;
                t = std::clamp(t - (t * (1.5 - t * (1.5 - t)) - u) / speed, 0.0, 1.0);
            }
            rise[static_cast<size_t>(i)] = static_cast<float>(t * t * (3.0 - 2.0 * t));
            steepness[static_cast<size_t>(i)] = static_cast<float>(6.0 * t * (1.0 - t) / (1.5 - 3.0 * t + 3.0 * t * t));
        }
    }

    static const Shape& instance()
    {
        static const Shape shape;
        return shape;
    }
};

// Where a curve crosses each pixel column: per column (left to right) the curve's y, how much steeper
// than level it runs and how much of the column it spans; and, in the order in which rows grow, the rows
// the stroke may touch.
struct Crossings {
    int firstColumn = 0;
    int count = 0;
    bool descending = false;      // rows grow right to left
    std::vector<float> centre;          // by column
    std::vector<float> inverseStretch;  // by column: 1 / sqrt(1 + slope^2), a vertical offset to a distance
    std::vector<float> share;           // by column: less than 1 at the flat ends
    std::vector<int> top;               // in row order
    std::vector<int> bottom;            // in row order

    // The column of the crossing at a place in row order.
    int columnAt(int ordered) const { return firstColumn + (descending ? count - 1 - ordered : ordered); }
};

// Fills `crossings` for a curve; returns false when it misses the image's columns.
bool cross(const Curve& curve, int imageWidth, Crossings& crossings)
{
    QPointF start = curve.start;
    QPointF end = curve.end;
    if (start.x() > end.x()) {
        // The same curve walked backwards.
        std::swap(start, end);
    }
    const double spanX = end.x() - start.x();
    const double spanY = end.y() - start.y();
    const double reachFactor = std::max(curve.width, 0.0) / 2.0 + 0.5;
    const int firstColumn = std::max(floorToInt(start.x()), 0);
    const int lastColumn = std::min(static_cast<int>(std::ceil(end.x())) - 1, imageWidth - 1);
    if (lastColumn < firstColumn) {
        return false;
    }
    const int count = lastColumn - firstColumn + 1;
    crossings.firstColumn = firstColumn;
    crossings.count = count;
    crossings.descending = spanY < 0.0;
    for (std::vector<float>* values : {&crossings.centre, &crossings.inverseStretch, &crossings.share}) {
        values->resize(static_cast<size_t>(count));
    }
    crossings.top.resize(static_cast<size_t>(count));
    crossings.bottom.resize(static_cast<size_t>(count));
    const Shape& shape = Shape::instance();
    const double slopeScale = spanY / spanX;
    for (int i = 0; i < count; ++i) {
        const int column = firstColumn + i;
        const double left = std::max<double>(column, start.x());
        const double right = std::min<double>(column + 1.0, end.x());
        const double position = std::clamp(((left + right) / 2.0 - start.x()) / spanX, 0.0, 1.0) * kTableSteps;
        const int step = std::min(static_cast<int>(position), kTableSteps - 1);
        const double fraction = position - step;
        const auto at = [&](const std::array<float, kTableSteps + 1>& table) {
            return table[static_cast<size_t>(step)] * (1.0 - fraction) + table[static_cast<size_t>(step) + 1] * fraction;
        };
        const double centre = start.y() + spanY * at(shape.rise);
        const double slope = slopeScale * at(shape.steepness);
        const double stretch = std::sqrt(1.0 + slope * slope);
        const double reach = reachFactor * stretch;
        crossings.centre[static_cast<size_t>(i)] = static_cast<float>(centre);
        crossings.inverseStretch[static_cast<size_t>(i)] = static_cast<float>(1.0 / stretch);
        crossings.share[static_cast<size_t>(i)] = static_cast<float>(std::max(right - left, 0.0));
        const auto ordered = static_cast<size_t>(crossings.descending ? count - 1 - i : i);
        crossings.top[ordered] = floorToInt(centre - reach);
        crossings.bottom[ordered] = floorToInt(centre + reach);
    }
    // Rows grow along the row order, but a thick stroke round a bend can dip back: with the running
    // highest bottom from the front and the running lowest top from the back, the crossings a row may meet
    // always form one stretch of it.
    for (size_t k = 1; k < static_cast<size_t>(count); ++k) {
        crossings.bottom[k] = std::max(crossings.bottom[k], crossings.bottom[k - 1]);
    }
    for (size_t k = static_cast<size_t>(count) - 1; k-- > 0;) {
        crossings.top[k] = std::min(crossings.top[k], crossings.top[k + 1]);
    }
    return true;
}

// Multiplies all four 8-bit channels of a premultiplied pixel by factor / 255, two channels at a time.
inline std::uint32_t scaled(std::uint32_t pixel, std::uint32_t factor)
{
    std::uint32_t redBlue = (pixel & 0x00ff00ffu) * factor;
    redBlue = ((redBlue + ((redBlue >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    std::uint32_t alphaGreen = ((pixel >> 8) & 0x00ff00ffu) * factor;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

// Blends `color` over four neighbouring pixels, each at its own weight (0 to 255).
inline void blendFour(std::uint32_t* pixels, const std::uint8_t* weights, std::uint32_t color)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    int packed;
    std::memcpy(&packed, weights, sizeof packed);
    // Each pixel's weight in all four of its 16-bit channel lanes, two pixels to a register.
    const __m128i doubled = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero),
                                               _mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero));
    const __m128i firstWeights = _mm_unpacklo_epi32(doubled, doubled);
    const __m128i secondWeights = _mm_unpackhi_epi32(doubled, doubled);
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    const __m128i half = _mm_set1_epi16(128);
    // x / 255, rounded, for 16-bit products of two bytes.
    const auto divide = [&](__m128i x) {
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i sourceFirst = divide(_mm_mullo_epi16(colour, firstWeights));
    const __m128i sourceSecond = divide(_mm_mullo_epi16(colour, secondWeights));
    const __m128i full = _mm_set1_epi16(255);
    // 255 less each source pixel's alpha (its fourth channel), in all its lanes.
    const auto remaining = [&](__m128i source) {
        return _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF));
    };
    const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i first =
        _mm_add_epi16(sourceFirst, divide(_mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero), remaining(sourceFirst))));
    const __m128i second = _mm_add_epi16(
        sourceSecond, divide(_mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), remaining(sourceSecond))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(first, second));
#else
    for (int lane = 0; lane < kLanes; ++lane) {
        const std::uint32_t source = scaled(color, weights[lane]);
        pixels[lane] = source + scaled(pixels[lane], 255u - (source >> 24));
    }
#endif
}

// The pixels of one row a curve covers: `length` weights from `column` on.
struct Run {
    int column;
    int length;
    size_t weights;  // offset of the first weight
};

// A traced curve: one run per row from `firstRow` on.
struct Traced {
    size_t curve = 0;
    int firstRow = 0;
    size_t firstRun = 0;
    int rowCount = 0;
};

}  // namespace

struct Strokes::Data {
    QSize size;
    std::vector<Traced> traced;
    std::vector<Run> runs;
    std::vector<std::uint8_t> weights;
    std::vector<size_t> leftOver;
};

Strokes::Strokes() : data_(std::make_shared<Data>()) {}

Strokes::Strokes(const std::vector<Curve>& curves, QSize size)
{
    auto built = std::make_shared<Data>();
    Data& data = *built;
    data.size = size;
    Crossings crossings;
    // Room for the weights, roughly: a curve covers about its width plus two pixels down each column,
    // and one run for each row it passes.
    size_t expected = 0;
    size_t rows = 0;
    for (const Curve& curve : curves) {
        if (withinReach(curve.start) && withinReach(curve.end)) {
            expected += static_cast<size_t>(std::min(std::abs(curve.end.x() - curve.start.x()), double(size.width())) *
                                            (std::max(curve.width, 0.0) + 3.0) * 1.5);
            rows += static_cast<size_t>(std::min(std::abs(curve.end.y() - curve.start.y()) + curve.width * 4.0 + 4.0,
                                                 double(size.height())));
        }
    }
    data.weights.reserve(expected);
    data.runs.reserve(rows);
    for (size_t index = 0; index < curves.size(); ++index) {
        const Curve& curve = curves[index];
        if (!withinReach(curve.start) || !withinReach(curve.end) ||
            std::abs(curve.end.x() - curve.start.x()) < kNarrowest) {
            data.leftOver.push_back(index);
            continue;
        }
        if (!cross(curve, size.width(), crossings)) {
            continue;
        }
        const int count = crossings.count;
        const int firstRow = std::max(crossings.top.front(), 0);
        const int lastRow = std::min(crossings.bottom.back(), size.height() - 1);
        if (lastRow < firstRow) {
            continue;
        }
        Traced traced{index, firstRow, data.runs.size(), lastRow - firstRow + 1};
        const float edge = static_cast<float>(std::max(curve.width, 0.0) / 2.0 + 0.5);
        const float* centres = crossings.centre.data();
        const float* inverseStretches = crossings.inverseStretch.data();
        const float* shares = crossings.share.data();
        int from = 0;
        int to = -1;
        for (int y = firstRow; y <= lastRow; ++y) {
            while (from < count && crossings.bottom[static_cast<size_t>(from)] < y) {
                ++from;
            }
            while (to + 1 < count && crossings.top[static_cast<size_t>(to + 1)] <= y) {
                ++to;
            }
            // The weights of this row's columns, left to right, written straight into the shared buffer;
            // the zeros at either end stay there but out of the run.
            const int length = std::max(to - from + 1, 0);
            const int left = length > 0 ? std::min(crossings.columnAt(from), crossings.columnAt(to)) - crossings.firstColumn
                                        : 0;
            const size_t offset = data.weights.size();
            data.weights.resize(offset + static_cast<size_t>(length + kLanes - 1), 0);
            std::uint8_t* out = data.weights.data() + offset;
            const float middle = static_cast<float>(y) + 0.5f;
            for (int i = 0; i < length; ++i) {
                const int c = left + i;
                const float distance = std::abs(middle - centres[c]) * inverseStretches[c];
                const float coverage = std::min(std::max(edge - distance, 0.0f), 1.0f) * shares[c];
                out[i] = static_cast<std::uint8_t>(static_cast<int>(coverage * 255.0f + 0.5f));
            }
            int begin = 0;
            int end = length;
            while (begin < end && out[begin] == 0) {
                ++begin;
            }
            while (end > begin && out[end - 1] == 0) {
                --end;
            }
            data.runs.push_back({crossings.firstColumn + left + begin, end - begin, offset + static_cast<size_t>(begin)});
        }
        data.traced.push_back(traced);
    }
    data_ = std::move(built);
}

const std::vector<size_t>& Strokes::leftOver() const
{
    return data_->leftOver;
}

QSize Strokes::size() const
{
    return data_->size;
}

QImage Strokes::render(const std::vector<QRgb>& premultipliedColors) const
{
    const Data& data = *data_;
    const QSize size = data.size;
    if (size.isEmpty()) {
        return QImage();
    }
    // Rows with spare pixels past the end for the blend loop; the image shows only the first width.
    const qsizetype stride = size.width() + kLanes;
    auto* pixels = new std::uint32_t[static_cast<size_t>(stride * size.height())]();
    QImage image(reinterpret_cast<uchar*>(pixels), size.width(), size.height(), stride * 4,
                 QImage::Format_ARGB32_Premultiplied,
                 [](void* buffer) { delete[] static_cast<std::uint32_t*>(buffer); }, pixels);
    const Run* runs = data.runs.data();
    const std::uint8_t* weights = data.weights.data();
    // Band by band, so that the rows being blended stay in the cache; curves in order within a band.
    for (int bandTop = 0; bandTop < size.height(); bandTop += kBandRows) {
        const int bandBottom = std::min(bandTop + kBandRows, size.height()) - 1;
        for (const Traced& traced : data.traced) {
            const std::uint32_t color =
                traced.curve < premultipliedColors.size() ? premultipliedColors[traced.curve] : 0u;
            const int firstRow = std::max(traced.firstRow, bandTop);
            const int lastRow = std::min(traced.firstRow + traced.rowCount - 1, bandBottom);
            if (color == 0 || firstRow > lastRow) {
                continue;
            }
            for (int y = firstRow; y <= lastRow; ++y) {
                const Run& run = runs[traced.firstRun + static_cast<size_t>(y - traced.firstRow)];
                std::uint32_t* line = pixels + static_cast<qsizetype>(y) * stride + run.column;
                const std::uint8_t* weight = weights + run.weights;
                for (int i = 0; i < run.length; i += kLanes) {
                    blendFour(line + i, weight + i, color);
                }
            }
        }
    }
    return image;
}

bool fillDisc(QImage& image, QPointF centre, double radius, QRgb premultipliedColor)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    if (!(radius > 0.0) || !withinReach(centre) || radius > 1e4) {
        return true;
    }
    const double outer = radius + 0.5;
    const int firstRow = std::max(floorToInt(centre.y() - outer), 0);
    const int lastRow = std::min(floorToInt(centre.y() + outer), image.height() - 1);
    for (int y = firstRow; y <= lastRow; ++y) {
        const double dy = y + 0.5 - centre.y();
        const double reach = outer * outer - dy * dy;
        if (reach <= 0.0) {
            continue;
        }
        const double half = std::sqrt(reach);
        const int from = std::max(floorToInt(centre.x() - half), 0);
        const int to = std::min(floorToInt(centre.x() + half), image.width() - 1);
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = from; x <= to; ++x) {
            const double dx = x + 0.5 - centre.x();
            const double coverage = std::clamp(outer - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            const auto weight = static_cast<std::uint32_t>(coverage * 255.0 + 0.5);
            if (weight != 0) {
                const std::uint32_t source = weight == 255 ? premultipliedColor : scaled(premultipliedColor, weight);
                line[x] = source + scaled(line[x], 255u - (source >> 24));
            }
        }
    }
    return true;
}

}  // namespace vantrel::EdgeRaster
