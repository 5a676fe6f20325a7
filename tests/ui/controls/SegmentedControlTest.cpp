/*
 * Pins down the split of work between the segmented control and its owner: a click only emits
 * picked with the segment's index, and the checked segment moves only through setCurrentIndex. The
 * first test uses the default mode, where an index out of range is ignored; the second uses
 * noneAllowed, where it clears the choice. The last one checks that the segments grow with their
 * captions inside a layout.
 */
#include "ui/controls/SegmentedControl.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(SegmentedControl, AClickReportsTheSegmentAndTheCallerKeepsTheChoice)
{
    SegmentedControl control;
    control.setSegments({"A", "B", "C"});
    control.setCurrentIndex(1);
    QSignalSpy picked(&control, &SegmentedControl::picked);
    control.show();

    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(control.currentIndex(), 1) << "only the caller moves the choice";
    EXPECT_TRUE(control.segment(1)->isChecked());
    EXPECT_FALSE(control.segment(2)->isChecked());

    // A checkable button can switch itself off when clicked, so the control has to hold the chosen
    // segment down.
    QTest::mouseClick(control.segment(1), Qt::LeftButton);
    EXPECT_TRUE(control.segment(1)->isChecked()) << "clicking the chosen segment does not unchoose it";

    // Valid indexes are 0 to 2. In this mode 7 changes nothing, whereas noneAllowed in the next
    // test answers such an index with -1.
    control.setCurrentIndex(7);
    EXPECT_EQ(control.currentIndex(), 1) << "no such segment";
    control.setSegments({"x", "y", "z"});
    EXPECT_EQ(control.segment(0)->text(), QStringLiteral("x"));
    EXPECT_EQ(control.currentIndex(), 1) << "new captions keep the choice";
}

TEST(SegmentedControl, ReportsPicksAndShowsOnlyWhatItsOwnerSelects)
{
    SegmentedControl picker(SegmentedControl::Look::callout, SegmentedControl::Choice::noneAllowed);
    picker.setSegments({QStringLiteral("行业"), QStringLiteral("概念")});
    QSignalSpy picks(&picker, &SegmentedControl::picked);
    picker.setCurrentIndex(0);
    picker.show();

    QTest::mouseClick(picker.segment(1), Qt::LeftButton);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.at(0).at(0).toInt(), 1);
    EXPECT_EQ(picker.currentIndex(), 0) << "the click alone selects nothing";
    EXPECT_TRUE(picker.segment(0)->isChecked());
    EXPECT_FALSE(picker.segment(1)->isChecked());

    // A pick can repeat the current index, so an owner has to cope with being told what it already
    // shows.
    picker.segment(0)->click();
    EXPECT_EQ(picks.size(), 2) << "the selected segment reports its pick too";

    picker.setCurrentIndex(1);
    EXPECT_FALSE(picker.segment(0)->isChecked());
    EXPECT_TRUE(picker.segment(1)->isChecked());
    EXPECT_EQ(picks.size(), 2) << "selecting from the model reports nothing";
    // With two segments 5 is out of range, which here means no choice: the index becomes -1 and
    // the segment checked before is released.
    picker.setCurrentIndex(5);
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_FALSE(picker.segment(1)->isChecked());
}

TEST(SegmentedControl, LongerTitlesWidenTheSegmentsInTheirRow)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* picker = new SegmentedControl(SegmentedControl::Look::callout, SegmentedControl::Choice::noneAllowed);
    picker->setSegments({QStringLiteral("行业"), QStringLiteral("概念")});
    layout->addWidget(picker);
    layout->addStretch(1);
    row.resize(600, 40);
    row.show();
    QApplication::processEvents();

    // The row has already been laid out for the short captions, so the control must ask for a new
    // layout by itself; the processEvents after it lets that request take effect.
    picker->setSegments({QStringLiteral("Industries"), QStringLiteral("Concepts")});
    QApplication::processEvents();
    for (int index = 0; index < picker->count(); ++index) {
        const QAbstractButton* segment = picker->segment(index);
        // The bare text width is the least a segment needs for its caption to fit.
        EXPECT_GE(segment->width(), QFontMetrics(segment->font()).horizontalAdvance(segment->text())) << index;
    }
    // QRect::right is left + width - 1, so a strictly greater left edge means the segments don't
    // overlap, even by a pixel.
    EXPECT_GT(picker->segment(1)->geometry().left(), picker->segment(0)->geometry().right());
}

} // namespace
} // namespace vantrel
