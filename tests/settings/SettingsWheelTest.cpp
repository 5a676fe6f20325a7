// The wheel over the settings window's closed pickers scrolls the form and changes no saved choice.

#include "SettingsFixture.h"

#include "settings/GeneralSettingsView.h"
#include "support-qt/WheelTurns.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

namespace vantrel::testing {
namespace {

using SettingsWheelTest = SettingsTest;

TEST_F(SettingsWheelTest, AClosedPickerLetsTheWheelScrollTheForm)
{
    // 5 days is an inner row of the picker, so a wheel turn in either direction could change it if
    // the picker took the wheel.
    writeSettings({{"watchDays", 5}, {"sectorTag", "industry"}});
    GeneralSettingsView* tab = view().generalTab();
    view().resize(520, 300);
    // Shown and laid out first, because the resize below is worked out from the viewport's real
    // height.
    view().show();
    QApplication::processEvents();
    QScrollArea* area = tab->findChild<QScrollArea*>();
    QScrollBar* form = area->verticalScrollBar();
    // As short as it goes, so that the form scrolls either way from each picker.
    view().resize(520, view().height() - area->viewport()->height() + tab->watchDaysPicker()->height());
    QApplication::processEvents();
    for (QComboBox* picker : {tab->sectorScopePicker(), tab->watchDaysPicker()}) {
        SCOPED_TRACE(picker == tab->watchDaysPicker() ? "look-back days" : "sector scope");
        const QString shown = picker->currentText();
        const nlohmann::json saved = savedSettings();
        for (const WheelTurn& turn : {wheelDown, wheelUp}) {
            // Puts the picker's centre in the middle of the viewport, anew for each turn because
            // the one before moved the form. With the centre at 300 and a viewport 40 high, the
            // form goes to 280.
            form->setValue(picker->mapTo(area->widget(), picker->rect().center()).y() - area->viewport()->height() / 2);
            QApplication::processEvents();
            const int before = form->value();
            // At either end of the range a turn might have no room to move the form, and the check
            // for scrolling would then fail for a reason unrelated to the picker.
            ASSERT_TRUE(before > 0 && before < form->maximum())
                << "room to scroll " << before << " " << form->maximum() << " " << area->viewport()->height() << " "
                << view().height() << " " << picker->mapTo(area->widget(), QPoint(0, 0)).y();
            turnWheel(*picker, turn);
            QApplication::processEvents();
            EXPECT_NE(form->value(), before) << "the form scrolled";
            EXPECT_EQ(picker->currentText(), shown);
            // Compares the whole file, so a save of any other changed setting would show as well.
            EXPECT_EQ(savedSettings(), saved);
        }
    }
    EXPECT_EQ(savedSettings()["watchDays"], 5);
}

} // namespace
} // namespace vantrel::testing
