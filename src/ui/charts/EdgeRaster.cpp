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
constexpr double narrowest = 4.0;
constexpr int tableSteps = 1024;
constexpr int bandRows = 32;
// Pixels blended together. Every run of coverage, and every image row, carries this many less one spare
// entries past its end, so the blend loop never needs a tail: a spare entry has weight 0 and leaves its
// pixel exactly as it is.
constexpr int channelLanes = 4;

// Coordinates this rasteriser takes: finite and far inside int's range.
bool withinReach(QPointF point)
{
    constexpr double drawableLimit = 1e6;
    return std::abs(point.x()) < drawableLimit && std::abs(point.y()) < drawableLimit;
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
    std::array<float, tableSteps + 1> rise{};
    std::array<float, tableSteps + 1> steepness{};

    Shape()
    {
        double t = 0.0;
        for (int i = 0; i <= tableSteps; ++i) {
            const double u = static_cast<double>(i) / tableSteps;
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
    bool descending = false; // rows grow right to left
    std::vector<float> centre; // by column
    std::vector<float> inverseStretch; // by column: 1 / sqrt(1 + slope^2), a vertical offset to a distance
    std::vector<float> share; // by column: less than 1 at the flat ends
    std::vector<int> top; // in row order
    std::vector<int> bottom; // in row order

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
    if (lastColumn < firstColumn)
        return false;
    const int count = lastColumn - firstColumn + 1;
    crossings.firstColumn = firstColumn;
    crossings.count = count;
    crossings.descending = spanY < 0.0;
    for (std::vector<float>* values : {&crossings.centre, &crossings.inverseStretch, &crossings.share})
        values->resize(static_cast<size_t>(count));
    crossings.top.resize(static_cast<size_t>(count));
    crossings.bottom.resize(static_cast<size_t>(count));
    const Shape& shape = Shape::instance();
    const double slopeScale = spanY / spanX;
    for (int i = 0; i < count; ++i) {
        const int column = firstColumn + i;
        const double left = std::max<double>(column, start.x());
        const double right = std::min<double>(column + 1.0, end.x());
        const double position = std::clamp(((left + right) / 2.0 - start.x()) / spanX, 0.0, 1.0) * tableSteps;
        const int step = std::min(static_cast<int>(position), tableSteps - 1);
        const double fraction = position - step;
        const auto at = [&](const std::array<float, tableSteps + 1>& table) {
            return table[static_cast<size_t>(step)] * (1.0 - fraction) +
                table[static_cast<size_t>(step) + 1] * fraction;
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
    for (size_t k = 1; k < static_cast<size_t>(count); ++k)
        crossings.bottom[k] = std::max(crossings.bottom[k], crossings.bottom[k - 1]);
    for (size_t k = static_cast<size_t>(count) - 1; k-- > 0;)
        crossings.top[k] = std::min(crossings.top[k], crossings.top[k + 1]);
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
    const __m128i by257 = _mm_set1_epi16(257);
    // x / 255, rounded, for 16-bit products of two bytes: (x + 128) * 257 >> 16, which is exactly
    // (t + (t >> 8)) >> 8 for t = x + 128, in one multiply.
    const auto divide = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, half), by257); };
    const __m128i sourceFirst = divide(_mm_mullo_epi16(colour, firstWeights));
    const __m128i sourceSecond = divide(_mm_mullo_epi16(colour, secondWeights));
    const __m128i full = _mm_set1_epi16(255);
    // 255 less each source pixel's alpha (its fourth channel), in all its lanes.
    const auto remaining = [&](__m128i source) {
        return _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF));
    };
    const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i first = _mm_add_epi16(
        sourceFirst, divide(_mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero), remaining(sourceFirst))));
    const __m128i second = _mm_add_epi16(
        sourceSecond, divide(_mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), remaining(sourceSecond))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(first, second));
#else
    for (int lane = 0; lane < channelLanes; ++lane) {
        const std::uint32_t source = scaled(color, weights[lane]);
        pixels[lane] = source + scaled(pixels[lane], 255u - (source >> 24));
    }
#endif
}

// The pixels of one row a curve covers: `length` weights from `column` on. The band's weights hold the
// runs in order, each as `lead` zeros, its weights and channelLanes - 1 zeros.
struct Run {
    int column;
    int length;
    int lead;
};

// The rows of one curve within one band: a run per row from `firstRow` on.
struct Piece {
    size_t curve = 0;
    int firstRow = 0;
    int rowCount = 0;
    size_t firstRun = 0;
    size_t firstWeight = 0;
};

// What one band of rows blends, in the order it is blended (curves in order), so that painting reads
// it straight through instead of gathering each curve's rows from all over memory.
struct Band {
    std::vector<Piece> pieces;
    std::vector<Run> runs;
    std::vector<std::uint8_t> weights;
};

// Room for each band's runs and weights, roughly: a curve covers about its width plus two pixels down
// each column, spread evenly over the rows it passes, and a run of weights for each of those rows.
void reserveRoom(std::vector<Band>& bands, const std::vector<Curve>& curves, QSize size)
{
    std::vector<double> rows(bands.size());
    std::vector<double> weights(bands.size());
    for (const Curve& curve : curves) {
        if (!withinReach(curve.start) || !withinReach(curve.end))
            continue;
        const double width = std::max(curve.width, 0.0);
        const double top =
            std::clamp(std::min(curve.start.y(), curve.end.y()) - width - 2.0, 0.0, double(size.height()));
        const double bottom =
            std::clamp(std::max(curve.start.y(), curve.end.y()) + width + 2.0, 0.0, double(size.height()));
        if (bottom <= top)
            continue;
        const double perRow = std::min(std::abs(curve.end.x() - curve.start.x()), double(size.width())) *
                (width + 3.0) * 1.5 / (bottom - top) +
            (channelLanes - 1);
        for (auto band = static_cast<size_t>(top / bandRows); band < bands.size() && band * bandRows < bottom; ++band) {
            const double overlap =
                std::min(bottom, double((band + 1) * bandRows)) - std::max(top, double(band * bandRows));
            rows[band] += overlap;
            weights[band] += overlap * perRow;
        }
    }
    for (size_t band = 0; band < bands.size(); ++band) {
        bands[band].runs.reserve(static_cast<size_t>(rows[band]));
        bands[band].weights.reserve(static_cast<size_t>(weights[band]));
    }
}

} // namespace

struct Strokes::Data {
    QSize size;
    std::vector<Band> bands;
    std::vector<size_t> leftOver;
};

Strokes::Strokes() : data_(std::make_shared<Data>()) {}

Strokes::Strokes(const std::vector<Curve>& curves, QSize size)
{
    auto built = std::make_shared<Data>();
    Data& data = *built;
    data.size = size;
    data.bands.resize(static_cast<size_t>(std::max((size.height() + bandRows - 1) / bandRows, 0)));
    reserveRoom(data.bands, curves, size);
    Crossings crossings;
    for (size_t index = 0; index < curves.size(); ++index) {
        const Curve& curve = curves[index];
        if (!withinReach(curve.start) || !withinReach(curve.end) ||
            std::abs(curve.end.x() - curve.start.x()) < narrowest) {
            data.leftOver.push_back(index);
            continue;
        }
        if (!cross(curve, size.width(), crossings))
            continue;
        const int count = crossings.count;
        const int firstRow = std::max(crossings.top.front(), 0);
        const int lastRow = std::min(crossings.bottom.back(), size.height() - 1);
        const float edge = static_cast<float>(std::max(curve.width, 0.0) / 2.0 + 0.5);
        const float* centres = crossings.centre.data();
        const float* inverseStretches = crossings.inverseStretch.data();
        const float* shares = crossings.share.data();
        Band* band = nullptr;
        int from = 0;
        int to = -1;
        for (int y = firstRow; y <= lastRow; ++y) {
            if (y == firstRow || y % bandRows == 0) {
                band = &data.bands[static_cast<size_t>(y / bandRows)];
                band->pieces.push_back({index, y, 0, band->runs.size(), band->weights.size()});
            }
            while (from < count && crossings.bottom[static_cast<size_t>(from)] < y)
                ++from;
            while (to + 1 < count && crossings.top[static_cast<size_t>(to + 1)] <= y)
                ++to;
            // The weights of this row's columns, left to right, written straight into the band's buffer;
            // the zeros before the first covered column stay as the run's lead, those after the last are
            // cut to the spare entries.
            const int length = std::max(to - from + 1, 0);
            const int left =
                length > 0 ? std::min(crossings.columnAt(from), crossings.columnAt(to)) - crossings.firstColumn : 0;
            const size_t offset = band->weights.size();
            band->weights.resize(offset + static_cast<size_t>(length + channelLanes - 1), 0);
            std::uint8_t* out = band->weights.data() + offset;
            const float middle = static_cast<float>(y) + 0.5f;
            for (int i = 0; i < length; ++i) {
                const int c = left + i;
                const float distance = std::abs(middle - centres[c]) * inverseStretches[c];
                const float coverage = std::min(std::max(edge - distance, 0.0f), 1.0f) * shares[c];
                out[i] = static_cast<std::uint8_t>(static_cast<int>(coverage * 255.0f + 0.5f));
            }
            int begin = 0;
            int end = length;
            while (begin < end && out[begin] == 0)
                ++begin;
            while (end > begin && out[end - 1] == 0)
                --end;
            band->weights.resize(offset + static_cast<size_t>(end + channelLanes - 1));
            band->runs.push_back({crossings.firstColumn + left + begin, end - begin, begin});
            ++band->pieces.back().rowCount;
        }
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
    if (size.isEmpty())
        return QImage();
    // Rows with spare pixels past the end for the blend loop; the image shows only the first width.
    const qsizetype stride = size.width() + channelLanes;
    auto* pixels = new std::uint32_t[static_cast<size_t>(stride * size.height())]();
    QImage image(
        reinterpret_cast<uchar*>(pixels), size.width(), size.height(), stride * 4, QImage::Format_ARGB32_Premultiplied,
        [](void* buffer) { delete[] static_cast<std::uint32_t*>(buffer); }, pixels);
    // Band by band, so that the rows being blended stay in the cache.
    for (const Band& band : data.bands) {
        for (const Piece& piece : band.pieces) {
            const std::uint32_t color =
                piece.curve < premultipliedColors.size() ? premultipliedColors[piece.curve] : 0u;
            if (color == 0)
                continue;
            const Run* run = band.runs.data() + piece.firstRun;
            const std::uint8_t* weight = band.weights.data() + piece.firstWeight;
            for (int y = piece.firstRow; y < piece.firstRow + piece.rowCount; ++y, ++run) {
                std::uint32_t* line = pixels + static_cast<qsizetype>(y) * stride + run->column;
                weight += run->lead;
                for (int i = 0; i < run->length; i += channelLanes)
                    blendFour(line + i, weight + i, color);
                weight += run->length + channelLanes - 1;
            }
        }
    }
    return image;
}

bool fillDisc(QImage& image, QPointF centre, double radius, QRgb premultipliedColor)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (!(radius > 0.0) || !withinReach(centre) || radius > 1e4)
        return true;
    const double outer = radius + 0.5;
    const double solid = radius - 0.5; // pixels whose centres lie this close are wholly covered
    const int firstRow = std::max(floorToInt(centre.y() - outer), 0);
    const int lastRow = std::min(floorToInt(centre.y() + outer), image.height() - 1);
    for (int y = firstRow; y <= lastRow; ++y) {
        const double dy = y + 0.5 - centre.y();
        const double reach = outer * outer - dy * dy;
        if (reach <= 0.0)
            continue;
        const double half = std::sqrt(reach);
        const int from = std::max(floorToInt(centre.x() - half), 0);
        const int to = std::min(floorToInt(centre.x() + half), image.width() - 1);
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const auto blend = [&](int x, std::uint32_t weight) {
            const std::uint32_t source = weight == 255 ? premultipliedColor : scaled(premultipliedColor, weight);
            line[x] = source + scaled(line[x], 255u - (source >> 24));
        };
        const auto blendEdge = [&](int first, int last) {
            for (int x = first; x <= last; ++x) {
                const double dx = x + 0.5 - centre.x();
                const double coverage = std::clamp(outer - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
                if (const auto weight = static_cast<std::uint32_t>(coverage * 255.0 + 0.5); weight != 0) {
                    blend(x, weight);
                }
            }
        };
        // The wholly covered middle of the row needs no distances; its ends are kept strictly inside, so
        // that rounding cannot make a pixel there any less than fully covered.
        int solidFrom = to + 1;
        int solidTo = to;
        if (const double solidReach = solid * solid - dy * dy; solid > 0.0 && solidReach > 0.0) {
            const double solidHalf = std::sqrt(solidReach);
            solidFrom = std::max(floorToInt(centre.x() - solidHalf - 0.5) + 1, from);
            solidTo = std::min(floorToInt(centre.x() + solidHalf - 0.5), to);
            if (solidFrom > solidTo) {
                solidFrom = to + 1;
                solidTo = to;
            }
        }
        blendEdge(from, solidFrom - 1);
        for (int x = solidFrom; x <= solidTo; ++x)
            blend(x, 255);
        blendEdge(solidTo + 1, to);
    }
    return true;
}

} // namespace vantrel::EdgeRaster
