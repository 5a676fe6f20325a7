/*
 * Clicks a switch and checks that the accent colour shows up in its rendering once it is on and
 * not before, and that a title widens its size hint.
 */
#include "ui/controls/ToggleSwitch.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/style/Theme.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ToggleSwitch, TogglesAndShowsItsState)
{
    // Set before both renderings, so they are compared with the same accent colour.
    testing::ScopedAppearance dark(Appearance::dark);
    ToggleSwitch toggle(QStringLiteral("单季推算"));
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_FALSE(testing::containsColor(testing::render(toggle), Theme::color(ThemeColor::accent)));
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_TRUE(testing::containsColor(testing::render(toggle), Theme::color(ThemeColor::accent)));
    EXPECT_GT(toggle.sizeHint().width(), ToggleSwitch().sizeHint().width()) << "room for the title";
}

} // namespace
} // namespace vantrel
