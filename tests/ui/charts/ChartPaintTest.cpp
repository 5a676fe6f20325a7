#include "ui/charts/ChartPaint.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

// A chart's name starts on a whole pixel of the device, whatever the window's pixel ratio and wherever
// the painter stands, so that each glyph is drawn from the font's cache instead of rendered again for a
// fraction of a pixel.
TEST(ChartPaint, PutsTextOnTheNearestWholeDevicePixel)
{
    const struct {
        qreal pixelRatio;
        QPointF translation;
        QPointF point;
    } cases[] = {
        {1.0, {0, 0}, {10.3, 20.7}},   {1.0, {0.5, 0.25}, {10.3, 20.7}}, {2.0, {0, 0}, {10.3, 20.7}},
        {2.0, {3.3, 0}, {-4.1, 0.26}}, {1.5, {0, 0}, {7.0, 7.0}},
    };
    for (const auto& row : cases) {
        QImage image(QSize(64, 64) * row.pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(row.pixelRatio);
        QPainter painter(&image);
        painter.translate(row.translation);
        const QPointF placed = ChartPaint::onWholePixel(painter, row.point);
        const QPointF device = painter.deviceTransform().map(placed);
        EXPECT_NEAR(device.x(), std::round(device.x()), 1e-9) << row.pixelRatio << " " << row.point.x();
        EXPECT_NEAR(device.y(), std::round(device.y()), 1e-9) << row.pixelRatio << " " << row.point.y();
        EXPECT_LE(std::abs(placed.x() - row.point.x()), 0.5 / row.pixelRatio + 1e-9) << "the nearest one";
        EXPECT_LE(std::abs(placed.y() - row.point.y()), 0.5 / row.pixelRatio + 1e-9);
    }
}

} // namespace
} // namespace vantrel
