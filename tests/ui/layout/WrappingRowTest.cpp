/*
 * Checks how a row places two widgets: side by side while the width allows it, otherwise one above
 * the other with the same gap between them. The tests build fresh fixtures, give the layout a
 * width together with the height it asks for at that width, and read the widgets' geometry back.
 * No window is shown and no event loop runs.
 */
#include "ui/layout/WrappingRow.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A tall leading widget of at least 300 points and a short trailing one that wants 200, 14 apart.
struct RowFixture {
    explicit RowFixture(Qt::Alignment vertical, WrappingRow::Wrapped wrapped = WrappingRow::Wrapped::atTrailingEdge)
    {
        leading->setMinimumSize(300, 400);
        // A minimum size leaves the trailing widget free to stretch over a line of its own; a
        // fixed size would hold it at 200 even there.
        if (wrapped == WrappingRow::Wrapped::fullWidth)
            trailing->setMinimumSize(200, 100);
        else
            trailing->setFixedSize(200, 100);
        layout = new WrappingRow(&owner, leading, trailing, 14, vertical, wrapped);
    }

    void layOut(int width)
    {
        // The owner is never shown, so resizing it does not run its layout; setting the layout's
        // geometry by hand does.
        owner.resize(width, layout->heightForWidth(width));
        layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width)));
    }

    QWidget owner;
    QWidget* leading = new QWidget;
    QWidget* trailing = new QWidget;
    WrappingRow* layout = nullptr;
};

TEST(WrappingRow, StacksWhereTheLeadingWidgetWouldGetLessThanItsLeastWidth)
{
    // 300 + 14 + 200 = 514 is the least width for one line. At 800 the leading widget takes the
    // surplus, 800 - 214 = 586. At 513 the trailing one drops to y = 400 + 14 = 414 and ends at
    // the right edge, x = 513 - 200 = 313, for a height of 414 + 100 = 514.
    const struct {
        int width;
        bool oneLine;
        QRect leading;
        QRect trailing;
    } rows[] = {
        {514, true, {0, 0, 300, 400}, {314, 0, 200, 100}},
        {800, true, {0, 0, 586, 400}, {600, 0, 200, 100}},
        {513, false, {0, 0, 513, 400}, {313, 414, 200, 100}},
    };
    for (const auto& row : rows) {
        RowFixture fixture(Qt::AlignTop);
        EXPECT_EQ(fixture.layout->fitsOneLine(row.width), row.oneLine) << row.width;
        fixture.layOut(row.width);
        EXPECT_EQ(fixture.leading->geometry(), row.leading) << row.width;
        EXPECT_EQ(fixture.trailing->geometry(), row.trailing) << row.width;
        EXPECT_EQ(fixture.layout->heightForWidth(row.width), row.oneLine ? 400 : 514) << row.width;
    }
}

TEST(WrappingRow, AcrossTheWholeWidthTheSecondStandsBesideAtItsLeastWidth)
{
    // On one line the trailing widget keeps its 200 even with room to spare, as at 800; at 513 it
    // has its own line and takes the whole width.
    const struct {
        int width;
        QRect trailing;
    } rows[] = {{800, {600, 0, 200, 100}}, {514, {314, 0, 200, 100}}, {513, {0, 414, 513, 100}}};
    for (const auto& row : rows) {
        RowFixture fixture(Qt::AlignTop, WrappingRow::Wrapped::fullWidth);
        fixture.layOut(row.width);
        EXPECT_EQ(fixture.trailing->geometry(), row.trailing) << row.width;
    }
}

TEST(WrappingRow, OnOneLineCentresTheShorterWidgetUnlessTopAligned)
{
    RowFixture centred(Qt::AlignVCenter);
    centred.layOut(800);
    // The line is 400 high and the trailing widget 100, so centring leaves (400 - 100) / 2 = 150
    // above it.
    EXPECT_EQ(centred.trailing->y(), 150);
    RowFixture top(Qt::AlignTop);
    top.layOut(800);
    EXPECT_EQ(top.trailing->y(), 0);
    EXPECT_EQ(top.leading->y(), 0);
}

} // namespace
} // namespace vantrel
