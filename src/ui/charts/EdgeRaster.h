#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSize>

#include <memory>
#include <vector>

namespace vantrel::EdgeRaster {

// One horizontal S-curve: a cubic from `start` to `end` whose control points lie halfway across, level
// with each end, so that x grows steadily along it. In pixel coordinates.
struct Curve {
    QPointF start;
    QPointF end;
    double width = 1.0;
};

// Many such curves prepared for stroking, with flat ends, into premultiplied ARGB32 images of one size.
// Each pixel column meets a curve once; a pixel's coverage is its distance from the curve's tangent
// there, so every pixel is blended once per curve however steep the curve, and the image is worked
// through in bands of rows that stay in the cache. Preparing is the geometry; painting only blends, so a
// change of colours alone (a new highlight) paints again without preparing. The raster paint engine
// needs most of a second for 1,500 wide translucent curves; this a few milliseconds.
class Strokes {
public:
    Strokes();
    Strokes(const std::vector<Curve>& curves, QSize size);

    // The curves left to the caller, by index: those whose ends are less than 4 pixels apart
    // horizontally (nearly vertical), or with a coordinate that is not finite or beyond a million.
    const std::vector<size_t>& leftOver() const;
    QSize size() const;

    // A transparent premultiplied ARGB32 image of the prepared size with curve i stroked in
    // premultipliedColors[i], in order (a curve without a colour, or of colour 0, is left out).
    QImage render(const std::vector<QRgb>& premultipliedColors) const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

// Fills an antialiased disc into a premultiplied ARGB32 image, in its pixel coordinates: the node dots
// drawn over the edges of the same picture. Returns false, drawing nothing, for an image of another format.
// (The raster engine hands every disc taller than about 30 rows to its thread pool and waits.)
bool fillDisc(QImage& image, QPointF centre, double radius, QRgb premultipliedColor);

} // namespace vantrel::EdgeRaster
