/*
 * Tests the glyph table by drawing symbols into transparent images and inspecting the pixels. The
 * list of names is checked in both directions against what Glyphs offers, and the remaining tests
 * cover colour, unknown names and the fit in a wide box. Counting pixels with any ink is the
 * shared measure.
 */
#include "ui/style/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Every symbol a view names, module icons included.
const QStringList namedSymbols{
    "chevron.left",
    "chevron.right",
    "doc.on.doc",
    "checkmark",
    "gearshape",
    "cylinder.split.1x2",
    "arrow.clockwise",
    "arrow.left",
    "arrow.right",
    "arrow.up.circle.fill",
    "xmark.circle",
    "waveform.path.ecg",
    "point.3.connected.trianglepath.dotted",
    "dot.radiowaves.left.and.right",
    "chart.xyaxis.line",
    "eye.trianglebadge.exclamationmark",
    "circle.hexagongrid",
    "banknote",
    "stethoscope",
};

// Counts pixels that are not fully transparent, so the faint edges of antialiased strokes count
// too.
int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

TEST(Glyphs, EveryNamedSymbolDrawsItsOwnGlyph)
{
    QSet<QByteArray> renderings;
    for (const QString& name : namedSymbols) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Glyphs::contains(name));
        const QImage image = Glyphs::pixmap(name, Qt::black, 24).toImage();
        const int inked = inkedPixels(image);
        EXPECT_GT(inked, 20);
        // The bounds reject a nearly empty picture and a filled box: of 576 pixels, 21 to 431 may
        // carry ink.
        EXPECT_LT(inked, 24 * 24 * 3 / 4);
        // The bytes are copied into the set, as the image is gone after this round. Equal pictures
        // collapse into one entry, which makes the set smaller than the list.
        renderings.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(renderings.size(), namedSymbols.size()) << "two names draw the same picture";
    // Together with contains() above, equal counts mean that Glyphs has no symbol missing from the
    // list. A new symbol therefore has to be added in both places.
    EXPECT_EQ(Glyphs::names().size(), namedSymbols.size());
}

TEST(Glyphs, DrawsInTheColourGivenAndRejectsUnknownNames)
{
    const QImage image = Glyphs::pixmap("checkmark", QColor(0xF6, 0x46, 0x5D), 48).toImage();
    bool foundOpaque = false;
    for (int y = 0; y < image.height() && !foundOpaque; ++y)
        for (int x = 0; x < image.width() && !foundOpaque; ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                // Only a fully opaque pixel is compared, because premultiplied storage rounds the
                // colour of translucent edge pixels. The mask drops the alpha byte.
                EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, 0xF6465Du);
                foundOpaque = true;
            }
    EXPECT_TRUE(foundOpaque);

    QImage canvas(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is cleared before its ink can be counted.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    EXPECT_FALSE(Glyphs::paint(painter, "no.such.symbol", QRectF(0, 0, 24, 24), Qt::black));
    painter.end();
    EXPECT_EQ(inkedPixels(canvas), 0);
}

TEST(Glyphs, StaysInsideANonSquareBox)
{
    QImage canvas(60, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    Glyphs::paint(painter, "banknote", QRectF(0, 0, 60, 20), Qt::black);
    painter.end();
    for (int y = 0; y < canvas.height(); ++y) {
        // A glyph kept square and centred in the 60 by 20 box spans x from 20 to 40. Columns 15
        // and 45 then stay empty, while a stretched one would reach them.
        EXPECT_EQ(qAlpha(canvas.pixel(15, y)), 0) << "left margin, row " << y;
        EXPECT_EQ(qAlpha(canvas.pixel(45, y)), 0) << "right margin, row " << y;
    }
}

} // namespace
} // namespace vantrel
