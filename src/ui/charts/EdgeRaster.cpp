#include "ui/charts/EdgeRaster.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantrel::EdgeRaster {

namespace {

constexpr int kBandRows = 32;
// Curves narrower than this (nearly vertical) are left to the caller: one pixel column would hold
// many rows of the bend, which the per-column tangent does not follow closely enough.
constexpr double kNarrowest = 4.0;
constexpr int kTableSteps = 1024;
// Pixels blended together. Every curve's columns, and every image row, carry this many less one spare
// entries past their end, so the row loop never needs a tail: a spare column has no share of the curve
// and leaves its pixel as it is.
constexpr int kLanes = 4;

// Coordinates this rasteriser takes: finite and far inside int's range.
inline bool withinReach(QPointF point)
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

// Multiplies all four 8-bit channels of a premultiplied pixel by factor / 255, two channels at a time.
inline std::uint32_t scaled(std::uint32_t pixel, std::uint32_t factor)
{
    std::uint32_t redBlue = (pixel & 0x00ff00ffu) * factor;
    redBlue = ((redBlue + ((redBlue >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    std::uint32_t alphaGreen = ((pixel >> 8) & 0x00ff00ffu) * factor;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return redBlue | alphaGreen;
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

// The per-column values of all prepared curves, one array per value so that the row loop vectorises.
struct Columns {
    std::vector<float> centre;          // the curve's y in the column
    std::vector<float> inverseStretch;  // 1 / sqrt(1 + slope^2): turns a vertical offset into a distance
    std::vector<float> share;           // how much of the column the curve spans (less at the flat ends)
    std::vector<int> top;               // the rows the stroke may touch, in the order rows grow
    std::vector<int> bottom;

    void clear()
    {
        centre.clear();
        inverseStretch.clear();
        share.clear();
        top.clear();
        bottom.clear();
    }
};

// A curve ready to fill.
struct Prepared {
    size_t first = 0;  // its columns in the shared arrays, left to right
    int firstColumn = 0;
    int count = 0;
    bool descending = false;  // rows grow right to left
    int firstRow = 0;
    int lastRow = -1;
    float edge = 0.0f;  // half the width plus half a pixel of soft edge
    std::uint32_t color = 0;  // set for each paint
    int from = 0;  // in row order: the columns that may meet the current row
    int to = -1;
};

Prepared prepare(const Curve& curve, int imageWidth, int rows, Columns& columns)
{
    QPointF start = curve.start;
    QPointF end = curve.end;
    if (start.x() > end.x()) {
        // The same curve walked backwards.
        std::swap(start, end);
    }
    const double spanX = end.x() - start.x();
    const double spanY = end.y() - start.y();
    const double half = std::max(curve.width, 0.0) / 2.0;
    Prepared prepared;
    prepared.first = columns.centre.size();
    prepared.firstColumn = std::max(static_cast<int>(std::floor(start.x())), 0);
    prepared.edge = static_cast<float>(half + 0.5);
    prepared.descending = spanY < 0.0;
    const int lastColumn = std::min(static_cast<int>(std::ceil(end.x())) - 1, imageWidth - 1);
    if (lastColumn < prepared.firstColumn) {
        return prepared;
    }
    prepared.count = lastColumn - prepared.firstColumn + 1;
    const size_t size = prepared.first + static_cast<size_t>(prepared.count + kLanes - 1);
    columns.centre.resize(size, 0.0f);
    columns.inverseStretch.resize(size, 1.0f);
    columns.share.resize(size, 0.0f);
    columns.top.resize(size);
    columns.bottom.resize(size);

    const Shape& shape = Shape::instance();
    const double slopeScale = spanY / spanX;
    for (int i = 0; i < prepared.count; ++i) {
        const int column = prepared.firstColumn + i;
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
        const double reach = (half + 0.5) * stretch;
        const size_t index = prepared.first + static_cast<size_t>(i);
        columns.centre[index] = static_cast<float>(centre);
        columns.inverseStretch[index] = static_cast<float>(1.0 / stretch);
        columns.share[index] = static_cast<float>(std::max(right - left, 0.0));
        const size_t ordered = prepared.first + static_cast<size_t>(prepared.descending ? prepared.count - 1 - i : i);
        columns.top[ordered] = floorToInt(centre - reach);
        columns.bottom[ordered] = floorToInt(centre + reach);
    }
    // Rows grow along the row order, but a thick stroke round a bend can dip back: with the running
    // highest bottom from the front and the running lowest top from the back, the columns a row may meet
    // always form one stretch.
    int* top = columns.top.data() + prepared.first;
    int* bottom = columns.bottom.data() + prepared.first;
    for (int i = 1; i < prepared.count; ++i) {
        bottom[i] = std::max(bottom[i], bottom[i - 1]);
    }
    for (int i = prepared.count - 2; i >= 0; --i) {
        top[i] = std::min(top[i], top[i + 1]);
    }
    prepared.firstRow = std::max(top[0], 0);
    prepared.lastRow = std::min(bottom[prepared.count - 1], rows - 1);
    return prepared;
}

// Blends four neighbouring pixels of one row.
inline void blendFour(std::uint32_t* pixels, const float* centre, const float* inverseStretch, const float* share,
                      float middle, float edge, std::uint32_t color)
{
#if defined(__SSE2__)
    const __m128 distance = _mm_mul_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(_mm_set1_ps(middle), _mm_loadu_ps(centre))),
                                       _mm_loadu_ps(inverseStretch));
    const __m128 coverage = _mm_mul_ps(
        _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_set1_ps(edge), distance), _mm_setzero_ps()), _mm_set1_ps(1.0f)),
        _mm_loadu_ps(share));
    const __m128i weights = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(coverage, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    // Each pixel's weight in all four of its 16-bit channel lanes, two pixels to a register.
    const __m128i pairs = _mm_unpacklo_epi16(_mm_packs_epi32(weights, weights), _mm_packs_epi32(weights, weights));
    const __m128i firstWeights = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i secondWeights = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i zero = _mm_setzero_si128();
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
    const __m128i first = _mm_add_epi16(sourceFirst,
                                        divide(_mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero), remaining(sourceFirst))));
    const __m128i second = _mm_add_epi16(
        sourceSecond, divide(_mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), remaining(sourceSecond))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(first, second));
#else
    for (int lane = 0; lane < kLanes; ++lane) {
        const float distance = std::abs(middle - centre[lane]) * inverseStretch[lane];
        const float coverage = std::min(std::max(edge - distance, 0.0f), 1.0f) * share[lane];
        const auto weight = static_cast<std::uint32_t>(static_cast<int>(coverage * 255.0f + 0.5f));
        const std::uint32_t source = scaled(color, weight);
        pixels[lane] = source + scaled(pixels[lane], 255u - (source >> 24));
    }
#endif
}

void fillRows(Prepared& curve, const Columns& columns, std::uint32_t* pixels, qsizetype stride, int firstRow, int lastRow)
{
    const int* top = columns.top.data() + curve.first;
    const int* bottom = columns.bottom.data() + curve.first;
    // Shifted so that they are indexed by image column.
    const float* centre = columns.centre.data() + curve.first - curve.firstColumn;
    const float* inverseStretch = columns.inverseStretch.data() + curve.first - curve.firstColumn;
    const float* share = columns.share.data() + curve.first - curve.firstColumn;
    const std::uint32_t color = curve.color;
    const float edge = curve.edge;
    for (int row = firstRow; row <= lastRow; ++row) {
        while (curve.from < curve.count && bottom[curve.from] < row) {
            ++curve.from;
        }
        while (curve.to + 1 < curve.count && top[curve.to + 1] <= row) {
            ++curve.to;
        }
        if (curve.from > curve.to) {
            continue;
        }
        const int lastIndex = curve.count - 1;
        const int left = curve.firstColumn + (curve.descending ? lastIndex - curve.to : curve.from);
        const int right = curve.firstColumn + (curve.descending ? lastIndex - curve.from : curve.to);
        std::uint32_t* line = pixels + static_cast<qsizetype>(row) * stride;
        const float middle = static_cast<float>(row) + 0.5f;
        // Branch-free and a fixed number of pixels at a time: a pixel the stroke misses gets weight 0,
        // which leaves it exactly as it is.
        for (int column = left; column <= right; column += kLanes) {
            blendFour(line + column, centre + column, inverseStretch + column, share + column, middle, edge, color);
        }
    }
}

}  // namespace

struct Strokes::Data {
    Columns columns;
    std::vector<Prepared> prepared;
    std::vector<size_t> curveOf;  // the curve each prepared entry draws
    std::vector<size_t> leftOver;
    QSize size;
};

Strokes::Strokes() : data_(std::make_shared<Data>()) {}

Strokes::Strokes(const std::vector<Curve>& curves, QSize size)
{
    auto built = std::make_shared<Data>();
    Data& data = *built;
    data.size = size;
    size_t columns = 0;
    for (const Curve& curve : curves) {
        if (std::isfinite(curve.start.x()) && std::isfinite(curve.end.x())) {
            columns += static_cast<size_t>(std::min(std::abs(curve.end.x() - curve.start.x()), double(size.width()))) + 2;
        }
    }
    for (std::vector<float>* values : {&data.columns.centre, &data.columns.inverseStretch, &data.columns.share}) {
        values->reserve(columns);
    }
    data.columns.top.reserve(columns);
    data.columns.bottom.reserve(columns);
    for (size_t i = 0; i < curves.size(); ++i) {
        const Curve& curve = curves[i];
        if (!(std::abs(curve.end.x() - curve.start.x()) >= kNarrowest) || !withinReach(curve.start) ||
            !withinReach(curve.end)) {
            data.leftOver.push_back(i);
            continue;
        }
        data.prepared.push_back(prepare(curve, size.width(), size.height(), data.columns));
        data.curveOf.push_back(i);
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
    // Rows with spare pixels past the end, for the row loop; the image shows only the first width.
    const qsizetype stride = size.width() + kLanes;
    auto* pixels = new std::uint32_t[static_cast<size_t>(stride * size.height())]();
    QImage image(reinterpret_cast<uchar*>(pixels), size.width(), size.height(), stride * 4,
                 QImage::Format_ARGB32_Premultiplied,
                 [](void* buffer) { delete[] static_cast<std::uint32_t*>(buffer); }, pixels);
    std::vector<Prepared> curves = data.prepared;
    for (size_t i = 0; i < curves.size(); ++i) {
        const size_t curve = data.curveOf[i];
        curves[i].color = curve < premultipliedColors.size() ? premultipliedColors[curve] : 0u;
    }
    const int rows = size.height();
    for (int bandTop = 0; bandTop < rows; bandTop += kBandRows) {
        const int bandBottom = std::min(bandTop + kBandRows, rows) - 1;
        for (Prepared& curve : curves) {
            const int firstRow = std::max(curve.firstRow, bandTop);
            const int lastRow = std::min(curve.lastRow, bandBottom);
            if (firstRow <= lastRow && curve.color != 0) {
                fillRows(curve, data.columns, pixels, stride, firstRow, lastRow);
            }
        }
    }
    return image;
}

}  // namespace vantrel::EdgeRaster
