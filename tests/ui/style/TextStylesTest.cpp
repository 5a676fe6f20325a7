/*
 * Tests the text styles' fonts: their order of size, the equal width of tabular digits and the
 * coverage of Chinese text.
 */
#include "ui/style/TextStyles.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(TextStyles, StylesGrowFromCaptionToTitle)
{
    const TextStyle order[] = {TextStyle::caption2, TextStyle::caption, TextStyle::callout, TextStyle::body,
                               TextStyle::title3,   TextStyle::title2,  TextStyle::title};
    // Each style is compared with the one before it, so two neighbours of equal size fail too.
    // Headline is not in the list and is checked by its weight instead.
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_GT(TextStyles::pixelSize(order[i]), TextStyles::pixelSize(order[i - 1]));
    EXPECT_EQ(TextStyles::font(TextStyle::headline).weight(), QFont::DemiBold);
    // QFont::pixelSize() returns -1 for a font sized in points, so this also requires the font to
    // be sized in pixels.
    EXPECT_EQ(TextStyles::font(TextStyle::title2, QFont::DemiBold).pixelSize(),
              TextStyles::pixelSize(TextStyle::title2));
}

TEST(TextStyles, TabularDigitsAreEquallyWide)
{
    const QFontMetricsF metrics(TextStyles::font(TextStyle::title3, Digits::tabular));
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit)
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), zero) << digit;
    // The two strings differ only in their digits, so figures in a column line up whatever their
    // value.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("+1.23%")),
                     metrics.horizontalAdvance(QStringLiteral("+8.88%")));
}

TEST(TextStyles, InterfaceFontsCoverChineseText)
{
    EXPECT_EQ(TextStyles::family(), QStringLiteral("Noto Sans CJK SC"));
    // A QRawFont is one physical font without fallback, so a character that another font would
    // supply counts as missing here.
    const QRawFont raw = QRawFont::fromFont(TextStyles::font(TextStyle::caption));
    ASSERT_TRUE(raw.isValid());
    for (const QChar ch : QStringLiteral("涨停情绪市场脉冲龙虎榜资金流拓扑图亿万—·,:%+-"))
        EXPECT_TRUE(raw.supportsCharacter(ch)) << QString(ch).toStdString();
    // Fonts picked for their figures still fall back to the interface family for Chinese text.
    for (const QFont& font : {TextStyles::font(TextStyle::title2, Digits::tabular), TextStyles::monospaced(10)})
        EXPECT_TRUE(font.families().contains(TextStyles::family())) << font.family().toStdString();
}

} // namespace
} // namespace vantrel
