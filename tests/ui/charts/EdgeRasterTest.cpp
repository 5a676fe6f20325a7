/*
 * Checks a rasteriser that draws curved strokes and discs straight into premultiplied images.
 * Strokes are prepared once from a list of curves and an image size, then rendered with colours
 * matched to the curves by index; curves it won't draw are reported by index instead. Discs are
 * blended into an existing image. Exact pixels are compared where the shape falls on whole pixels,
 * and summed alpha, a measure of covered area, where edges are antialiased.
 */
#include "ui/charts/EdgeRaster.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

// Premultiplied like the rendered images, so that pixels can be compared with it directly.
const QRgb opaqueRed = qPremultiply(qRgba(200, 40, 60, 255));

// For an opaque colour each pixel adds 255 times its covered share, so the sum divided by 255 is
// the painted area in pixels.
double alphaSum(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

QImage rendered(EdgeRaster::Curve curve, QRgb color = opaqueRed)
{
    return EdgeRaster::Strokes({curve}, QSize(200, 200)).render({color});
}

TEST(EdgeRaster, ALevelCurveFillsWholeRowsBetweenFlatEnds)
{
    const QImage image = rendered({{10, 20}, {190, 20}, 4});
    ASSERT_EQ(image.size(), QSize(200, 200));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // A width of 4 around y = 20 spans 18 to 22, which is exactly rows 18 to 21; the ends at x =
    // 10 and 190 likewise fill columns 10 to 189, so no pixel is partly covered.
    for (const int row : {18, 19, 20, 21}) {
        EXPECT_EQ(image.pixel(100, row), opaqueRed) << row;
        EXPECT_EQ(image.pixel(10, row), opaqueRed) << "the flat start";
        EXPECT_EQ(image.pixel(189, row), opaqueRed) << "the flat end";
        EXPECT_EQ(qAlpha(image.pixel(9, row)), 0);
        EXPECT_EQ(qAlpha(image.pixel(190, row)), 0);
    }
    EXPECT_EQ(qAlpha(image.pixel(100, 17)), 0);
    EXPECT_EQ(qAlpha(image.pixel(100, 22)), 0);
}

TEST(EdgeRaster, SteepCurvesCoverAsMuchAsTheRasterEngineDoesAndEitherDirectionIsTheSame)
{
    struct Row {
        QPointF start;
        QPointF end;
        double width;
    };
    // Total coverage is compared, within 2%, because two antialiasers may share out an edge
    // between neighbouring pixels differently. The second row runs from right to left.
    for (const Row& row :
         std::vector<Row>{{{10, 10}, {190, 180}, 3}, {{190, 15}, {12, 170}, 6}, {{20, 100}, {180, 30}, 8}}) {
        const QImage ours = rendered({row.start, row.end, row.width});
        QImage reference(200, 200, QImage::Format_ARGB32_Premultiplied);
        reference.fill(Qt::transparent);
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(opaqueRed), row.width, Qt::SolidLine, Qt::FlatCap));
        // The curve's shape, spelt out: both control points lie halfway across, each at the height
        // of its own end, so the stroke leaves and arrives level. A change of that shape has to be
        // made here too.
        const double dx = (row.end.x() - row.start.x()) / 2;
        QPainterPath path(row.start);
        path.cubicTo(QPointF(row.start.x() + dx, row.start.y()), QPointF(row.end.x() - dx, row.end.y()), row.end);
        painter.drawPath(path);
        painter.end();
        EXPECT_NEAR(alphaSum(ours) / alphaSum(reference), 1.0, 0.02) << row.width;
        // Swapping the ends must give the same image to the last bit, not just a similar one.
        EXPECT_EQ(ours, rendered({row.end, row.start, row.width})) << "walked backwards";
    }
}

TEST(EdgeRaster, BlendsInOrderAndLeavesUncolouredCurvesOut)
{
    const QRgb halfGreen = qPremultiply(qRgba(0, 200, 100, 128));
    // Both strokes are centred on y = 50: the first covers rows 48 to 51, the second only 49 and
    // 50, so row 50 shows the blend and row 48 the first alone.
    const EdgeRaster::Strokes strokes({{{10, 50}, {190, 50}, 4}, {{10, 50}, {190, 50}, 2}}, QSize(200, 100));
    const QImage both = strokes.render({opaqueRed, halfGreen});
    const QRgb mixed = both.pixel(100, 50);
    EXPECT_EQ(qAlpha(mixed), 255);
    // Half-transparent green over red: (200 * 128 + 40 * 127) / 255 is about 120.
    EXPECT_NEAR(qGreen(mixed), (200 * 128 + 40 * 127) / 255.0, 2) << "green at half over red";
    EXPECT_EQ(both.pixel(100, 48), opaqueRed) << "only the wider curve reaches this row";
    EXPECT_EQ(strokes.render({opaqueRed}).pixel(100, 50), opaqueRed) << "a curve without a colour is not drawn";
}

TEST(EdgeRaster, LeavesNearlyVerticalAndUnreachableCurvesToTheCaller)
{
    // In turn: 2 across for 180 down, an end that is not a number, an end far out of reach, and
    // one ordinary curve. Only the last is drawn.
    const EdgeRaster::Strokes strokes({{{50, 10}, {52, 190}, 2},
                                       {{10, 10}, {190, std::nan("")}, 2},
                                       {{10, 10}, {1e9, 20}, 2},
                                       {{10, 10}, {190, 20}, 2}},
                                      QSize(200, 200));
    EXPECT_EQ(strokes.leftOver(), (std::vector<size_t>{0, 1, 2}));
    // Colours keep the indices of the full list, left-over curves included, so the drawable curve
    // takes the fourth.
    EXPECT_GT(alphaSum(strokes.render({opaqueRed, opaqueRed, opaqueRed, opaqueRed})), 0);

    // A curve running off the image is cut at its edges.
    const QImage outside = rendered({{-50, -30}, {400, 260}, 6});
    EXPECT_GT(alphaSum(outside), 0);
    EXPECT_TRUE(EdgeRaster::Strokes({}, QSize()).render({}).isNull());
}

TEST(EdgeRaster, DiscsCoverTheirAreaAndStayRound)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    ASSERT_TRUE(EdgeRaster::fillDisc(image, QPointF(40.3, 50.7), 20, opaqueRed));
    // The area is pi * 20 * 20, about 1257 pixels, and 1% allows an error of some 12.
    EXPECT_NEAR(alphaSum(image) / 255.0, M_PI * 20 * 20, M_PI * 20 * 20 * 0.01);
    EXPECT_EQ(image.pixel(40, 50), opaqueRed);
    // The disc's top is at 50.7 - 20 = 30.7 and its right edge at 60.3, so row 28 and column 62
    // lie clear of it, antialiased edge included.
    EXPECT_EQ(qAlpha(image.pixel(40, 50 - 22)), 0);
    EXPECT_EQ(qAlpha(image.pixel(40 + 22, 50)), 0);

    QImage other(10, 10, QImage::Format_RGB32);
    EXPECT_FALSE(EdgeRaster::fillDisc(other, QPointF(5, 5), 3, opaqueRed)) << "left to the painter";
}

// A disc running off the image is cut at its edges: every pixel inside is what the whole disc, drawn into
// a larger image, gives there; translucent discs blend over what is there, in their middle as well.
TEST(EdgeRaster, DiscsCutByTheImageEdgeMatchTheWholeDisc)
{
    struct Row {
        QPointF centre;
        double radius;
        QRgb color;
    };
    const QRgb background = qPremultiply(qRgba(20, 90, 160, 200));
    const QRgb halfGreen = qPremultiply(qRgba(0, 200, 100, 128));
    // Has to exceed the furthest any disc below reaches past the 60 by 60 image, which is 18.75;
    // otherwise the larger image would cut the disc as well.
    constexpr int imageMargin = 32;
    for (const Row& row : std::vector<Row>{{{3.25, 30.5}, 20, opaqueRed},
                                           {{58.75, 30.5}, 20, halfGreen},
                                           {{30.5, -4.25}, 14.5, halfGreen},
                                           {{30.5, 61.75}, 14.5, opaqueRed},
                                           {{-2.5, -3.75}, 9, halfGreen},
                                           {{30.25, 30.75}, 40, halfGreen},
                                           {{1.5, 40.25}, 2.5, opaqueRed}}) {
        QImage cut(60, 60, QImage::Format_ARGB32_Premultiplied);
        cut.fill(QColor::fromRgba(qUnpremultiply(background)));
        QImage whole(60 + 2 * imageMargin, 60 + 2 * imageMargin, QImage::Format_ARGB32_Premultiplied);
        whole.fill(QColor::fromRgba(qUnpremultiply(background)));
        ASSERT_TRUE(EdgeRaster::fillDisc(cut, row.centre, row.radius, row.color));
        // Shifting by whole pixels keeps the centre's fraction, so edge coverage is the same and
        // the images can be compared exactly.
        ASSERT_TRUE(EdgeRaster::fillDisc(whole, row.centre + QPointF(imageMargin, imageMargin), row.radius, row.color));
        EXPECT_EQ(cut, whole.copy(imageMargin, imageMargin, 60, 60)) << row.centre.x() << "," << row.centre.y();
    }

    QImage middle(60, 60, QImage::Format_ARGB32_Premultiplied);
    middle.fill(QColor::fromRgba(qUnpremultiply(background)));
    // Read back rather than taken from the constant, since unpremultiplying and filling may round
    // a channel.
    const QRgb before = middle.pixel(30, 30);
    EdgeRaster::fillDisc(middle, QPointF(30.5, 30.5), 20, halfGreen);
    const QRgb after = middle.pixel(30, 30);
    // Source-over on premultiplied channels, alpha included: 128 + 200 * 127 / 255 is about 228.
    for (const auto channel : std::initializer_list<int (*)(QRgb)>{qRed, qGreen, qBlue, qAlpha})
        EXPECT_NEAR(channel(after), channel(halfGreen) + channel(before) * (255 - qAlpha(halfGreen)) / 255.0, 1);
}

} // namespace
} // namespace vantrel
