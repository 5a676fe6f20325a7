#include "ui/controls/SegmentedControl.h"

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

    QTest::mouseClick(control.segment(1), Qt::LeftButton);
    EXPECT_TRUE(control.segment(1)->isChecked()) << "clicking the chosen segment does not unchoose it";

    control.setCurrentIndex(7);
    EXPECT_EQ(control.currentIndex(), 1) << "no such segment";
    control.setSegments({"x", "y", "z"});
    EXPECT_EQ(control.segment(0)->text(), QStringLiteral("x"));
    EXPECT_EQ(control.currentIndex(), 1) << "new captions keep the choice";
}

} // namespace
} // namespace vantrel
