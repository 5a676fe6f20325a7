#include "ui/text/ShapedLine.h"

#include "ui/style/TextStyles.h"
#include "ui/text/ThemedLabel.h"

#include <QImage>
#include <QLabel>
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
    const QStringList texts{"+1.23%",          "-0.50%",      "贵州茅台", "中国平安…",
                            "Kweichow Moutai", "AI算力 (12)", " padded ", "two\nlines\tand a tab"};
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
                            painter.setFont(font);
                            painter.setPen(Qt::white);
                            painter.drawText(rect, static_cast<int>(horizontal | vertical) | Qt::TextSingleLine, text);
                        }
                        {
                            QPainter painter(&drawn);
                            painter.setPen(Qt::white);
                            line.draw(painter, rect, horizontal | vertical);
                        }
                        ASSERT_EQ(drawn, expected)
                            << text.toStdString() << " in " << font.pixelSize() << " px, " << box.width() << "×"
                            << box.height() << ", alignment " << static_cast<int>(horizontal | vertical);
                    }
                }
            }
        }
    }
}

// A themed label paints one plain line from its kept glyphs: the same pixels as the label it is,
// through every change that a screen makes to it (text, alignment, size, colour, margin), and when
// it falls back to the label's own painting (several lines, disabled). Wrapping, it paints the lines
// it broke the text into as the label paints those lines.
TEST(ShapedLine, AThemedLabelPaintsWhatItsLabelWould)
{
    ThemedLabel themed(TextStyle::callout, ThemeColor::muted);
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    const auto expectSame = [&](const char* step) {
        plain.setFont(themed.font());
        plain.setPalette(themed.palette());
        plain.setAlignment(themed.alignment());
        plain.setMargin(themed.margin());
        plain.setEnabled(themed.isEnabled());
        plain.setText(themed.wordWrap() ? themed.shownLines().join(u'\n') : themed.text());
        plain.resize(themed.size());
        QImage expected(themed.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::darkBlue);
        QImage drawn = expected;
        plain.render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
        themed.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(drawn, expected) << step;
    };
    themed.resize(160, 28);
    themed.setText(QStringLiteral("热度共振 · 12"));
    expectSame("left");
    themed.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    expectSame("right, bottom");
    themed.setText(QStringLiteral("Resonance across both lists, far too long"));
    themed.setAlignment(Qt::AlignCenter);
    expectSame("a longer text, centred and overflowing");
    themed.setColor(ThemeColor::accent);
    themed.setMargin(3);
    themed.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    expectSame("recoloured, with a margin, top left");
    themed.setFont(TextStyles::font(TextStyle::title2, Digits::tabular));
    themed.setText(QStringLiteral("+12.34%"));
    expectSame("another font");
    themed.setText(QStringLiteral("two\nlines"));
    expectSame("several lines");
    themed.setWrapping(true);
    themed.setText(QStringLiteral("a wrapped reason that takes more than one line at this width"));
    expectSame("wrapping");
    themed.setWrapping(false);
    themed.setEnabled(false);
    expectSame("disabled");
}

} // namespace
} // namespace vantrel
