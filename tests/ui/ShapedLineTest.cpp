#include "ui/ShapedLine.h"

#include "ui/TextStyles.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A text drawn from its kept glyphs must be pixel for pixel what drawText lays out on every paint,
// in every alignment, where the box is roomy and where the text overflows it (centred overflow is
// where a position cut differently lands a glyph on the next pixel).
TEST(ShapedLine, DrawsTheSamePixelsAsDrawText)
{
    const std::vector<QFont> fonts{TextStyles::font(TextStyle::caption2, Digits::tabular),
                                   TextStyles::font(TextStyle::callout, QFont::Medium),
                                   TextStyles::font(TextStyle::title2, Digits::tabular)};
    const QStringList texts{"+1.23%", "-0.50%", "贵州茅台", "中国平安…", "Kweichow Moutai", "AI算力 (12)",
                            " padded ", "two\nlines\tand a tab"};
    const Qt::Alignment horizontals[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment verticals[] = {Qt::Alignment(), Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const QSize boxes[] = {{140, 34}, {61, 20}, {33, 17}, {12, 9}};
    const QPoint origin(3, 2);
    for (const QFont& font : fonts) {
        for (const QString& text : texts) {
            const ShapedLine line(text, font);
            for (const Qt::Alignment horizontal : horizontals) {
                for (const Qt::Alignment vertical : verticals) {
                    for (const QSize box : boxes) {
                        const QRect rect(origin, box);
                        QImage expected(box + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
                        expected.fill(Qt::darkBlue);
                        QImage drawn = expected;
                        {
                            QPainter painter(&expected);
                            painter.setClipRect(rect);
                            painter.setFont(font);
                            painter.setPen(Qt::white);
                            painter.drawText(rect, static_cast<int>(horizontal | vertical) | Qt::TextSingleLine, text);
                        }
                        {
                            QPainter painter(&drawn);
                            painter.setClipRect(rect);
                            painter.setPen(Qt::white);
                            line.draw(painter, rect, horizontal | vertical);
                        }
                        ASSERT_EQ(drawn, expected) << text.toStdString() << " in " << font.pixelSize() << " px, "
                                                   << box.width() << "×" << box.height() << ", alignment "
                                                   << static_cast<int>(horizontal | vertical);
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace vantrel
