/*
 * Checks how a text is broken into lines for a width and cut with an ellipsis when it needs more
 * lines than allowed. The static layout gives the lines directly, while the widget turns them into
 * a height and, asked at one width after another, must still agree with it.
 */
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
    // The measured lines include the ellipsis, so it has to fit within the width as well.
    for (const QString& line : two)
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();

    EXPECT_EQ(LineLimitedText::layoutLines(QStringLiteral("短"), font, width, 2), QStringList{QStringLiteral("短")});
    EXPECT_TRUE(LineLimitedText::layoutLines(QString(), font, width, 2).isEmpty());

    LineLimitedText text(longText, TextStyle::caption, ThemeColor::muted, 2);
    EXPECT_EQ(text.heightForWidth(width), 2 * metrics.lineSpacing());
    EXPECT_EQ(LineLimitedText(QStringLiteral("短"), TextStyle::caption, ThemeColor::muted, 2).heightForWidth(width),
              metrics.lineSpacing());
}

TEST(LineLimitedText, AskedAtWidthAfterWidthItBreaksAsAFreshLayoutWouldAndFollowsItsTextAndFont)
{
    const QString mixed = QStringLiteral("算力订单落地带动板块走强 AI servers ship ahead of plan, 光模块 800G 放量");
    LineLimitedText text(mixed, TextStyle::caption, ThemeColor::muted, LineLimitedText::unlimited);
    const auto expectLinesOfAFreshLayout = [&](const char* after) {
        // 60 comes back after wider widths, so lines wrongly kept from another width would show,
        // and 1 is narrower than a glyph, where the breaking must still come to an end.
        for (const int width : {60, 160, 400, 60, 1}) {
            text.resize(width, text.heightForWidth(width));
            EXPECT_EQ(text.shownLines(), LineLimitedText::layoutLines(text.text(), text.font(), width, LineLimitedText::unlimited))
                << after << ", at " << width;
        }
    };
    expectLinesOfAFreshLayout("first");
    // The same widths are asked again, so lines kept from the old text would now be wrong.
    text.setText(mixed.repeated(2));
    expectLinesOfAFreshLayout("a new text");
    text.setFont(TextStyles::font(TextStyle::title));
    expectLinesOfAFreshLayout("a new font");
}

} // namespace
} // namespace vantrel
