#include "ui/LineLimitedText.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(LineLimitedText, WrapsOntoTheLinesAllowedAndEndsWithAnEllipsis)
{
    const QFont font = TextStyles::font(TextStyle::caption);
    const QString longText = QString(QStringLiteral("算力订单落地带动板块走强")).repeated(8);
    const int width = 160;
    const QStringList two = LineLimitedText::layoutLines(longText, font, width, 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two[1].endsWith(QChar(0x2026))) << two[1].toStdString();
    EXPECT_FALSE(two[0].endsWith(QChar(0x2026)));
    const QFontMetrics metrics(font);
    for (const QString& line : two)
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();

    EXPECT_EQ(LineLimitedText::layoutLines(QStringLiteral("短"), font, width, 2), QStringList{QStringLiteral("短")});
    EXPECT_TRUE(LineLimitedText::layoutLines(QString(), font, width, 2).isEmpty());

    LineLimitedText text(longText, TextStyle::caption, ThemeColor::muted, 2);
    EXPECT_EQ(text.heightForWidth(width), 2 * metrics.lineSpacing());
    EXPECT_EQ(LineLimitedText(QStringLiteral("短"), TextStyle::caption, ThemeColor::muted, 2).heightForWidth(width),
              metrics.lineSpacing());
}

} // namespace
} // namespace vantrel
