/*
 * Checks a segmented control that moves its own selection on a click and reports it, and a switch
 * whose state shows in what it paints.
 */
#include "ui/SegmentedControl.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/Theme.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(SegmentedControl, ClickSelectsOneAndReportsIt)
{
    SegmentedControl control({"收入", "利润", "现金流"});
    QSignalSpy reported(&control, &SegmentedControl::selected);
    control.setSelectedIndex(0);
    EXPECT_EQ(control.selectedIndex(), 0);
    EXPECT_EQ(reported.count(), 0) << "setting the selection reports nothing";

    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    EXPECT_EQ(control.selectedIndex(), 2);
    EXPECT_FALSE(control.segment(0)->isChecked());
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.at(0).at(0).toInt(), 2);

    control.setTitles({"Revenue", "Profit", "Cash flow"});
    EXPECT_EQ(control.segment(1)->text(), QStringLiteral("Profit"));
    EXPECT_EQ(control.selectedIndex(), 2) << "new titles keep the selection";
    // 7 is past the last segment and leaves the selection alone; asking for segment -1 gives null.
    control.setSelectedIndex(7);
    EXPECT_EQ(control.selectedIndex(), 2) << "no such segment";
    EXPECT_EQ(control.segment(-1), nullptr);
}

TEST(ToggleSwitch, TogglesAndShowsItsState)
{
    // Fixes the appearance, so the colour looked up below is the one the switch is painted with.
    testing::ScopedAppearance dark(Appearance::dark);
    ToggleSwitch toggle(QStringLiteral("单季推算"));
    EXPECT_FALSE(toggle.isChecked());
    // The accent colour is in the picture only when the switch is on, so this tests what is drawn
    // and not just the flag.
    EXPECT_FALSE(testing::containsColor(testing::render(toggle), Theme::color(ThemeColor::accent)));
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_TRUE(testing::containsColor(testing::render(toggle), Theme::color(ThemeColor::accent)));
    EXPECT_GT(toggle.sizeHint().width(), ToggleSwitch().sizeHint().width()) << "room for the title";
}

} // namespace
} // namespace vantrel
