/*
 * Checks a segmented control that is clicked by position, and a text limited to a number of lines.
 * A click on another segment is reported without moving the selection, which changes when the
 * owner sets it.
 */
#include "ui/LineLimitedText.h"
#include "ui/SegmentedControl.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(SegmentedControl, OnlyAClickOnAnotherSegmentReportsAChoice)
{
    SegmentedControl control({QStringLiteral("日榜"), QStringLiteral("小时榜")});
    control.setCurrentIndex(0);
    // The control is never shown, so it is given its size by hand for the segments' rectangles to
    // lie within it.
    control.resize(control.sizeHint());
    QSignalSpy chosen(&control, &SegmentedControl::chosen);

    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(0).center());
    EXPECT_EQ(chosen.count(), 0) << "the selected segment";
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 1);
    EXPECT_EQ(control.currentIndex(), 0) << "the owner moves the selection, from its model";

    // Pressed on one segment, released on the other: no choice.
    QTest::mousePress(&control, Qt::LeftButton, {}, control.segmentRect(1).center());
    // The selection is still 0, so a press on 1 that counted by itself would add a report, and so
    // would the right click below.
    QTest::mouseRelease(&control, Qt::LeftButton, {}, control.segmentRect(0).center());
    QTest::mouseClick(&control, Qt::RightButton, {}, control.segmentRect(1).center());
    EXPECT_EQ(chosen.count(), 1);
}

TEST(SegmentedControl, SegmentsSitSideBySideAtTheirTextsWidth)
{
    SegmentedControl control({QStringLiteral("Last 7 days"), QStringLiteral("Last 14 days"), QStringLiteral("Last 30 days")});
    control.resize(control.sizeHint());
    // QRect::right() is the last pixel inside, left + width - 1, so a neighbour that starts at
    // right() + 1 leaves neither gap nor overlap.
    for (int index = 1; index < 3; ++index)
        EXPECT_EQ(control.segmentRect(index).left(), control.segmentRect(index - 1).right() + 1);
    EXPECT_LE(control.segmentRect(2).right(), control.width());
    EXPECT_TRUE(control.segmentRect(3).isNull());
    // An index past the last segment clears the selection to -1.
    control.setCurrentIndex(5);
    EXPECT_EQ(control.currentIndex(), -1);

    control.setSegments({QStringLiteral("A")});
    EXPECT_LT(control.sizeHint().width(), SegmentedControl({QStringLiteral("A"), QStringLiteral("B")}).sizeHint().width());
}

TEST(LineLimitedText, WrapsOntoTheLinesAllowedAndEndsWithAnEllipsis)
{
    const QFont font = TextStyles::font(TextStyle::caption);
    // Twelve characters eight times over, 96 in all, too many for two lines of 160 pixels.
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
    // The text is cut to two lines, so the height stops at two line spacings; the single character
    // below takes one.
    EXPECT_EQ(text.heightForWidth(width), 2 * metrics.lineSpacing());
    EXPECT_EQ(LineLimitedText(QStringLiteral("短"), TextStyle::caption, ThemeColor::muted, 2).heightForWidth(width),
              metrics.lineSpacing());
}

} // namespace
} // namespace vantrel
