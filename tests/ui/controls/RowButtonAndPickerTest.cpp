/*
 * Covers a row that acts as one button over its content, and a titled combo box that reports what
 * the user picks. The row tests send mouse events to the button at places where its content lies,
 * and check that neither the content nor the focus mark gets in the way. The picker test keeps
 * setting a value in code apart from choosing one by hand, since only the latter may emit picked.
 */
#include "ui/controls/RowButton.h"
#include "ui/controls/TitledPicker.h"
#include "ui/input/FocusMark.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include "support-qt/QtTestHelpers.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(RowButton, AClickAnywhereOnTheContentIsTheRowsClick)
{
    auto* content =
        ScreenWidgets::hstack({new ThemedLabel(QStringLiteral("甲"), TextStyle::callout, ThemeColor::text),
                               new ThemedLabel(QStringLiteral("乙"), TextStyle::caption, ThemeColor::muted)},
                              8, Qt::AlignVCenter, true);
    RowButton row(content);
    row.resize(300, 24);
    row.show();
    QSignalSpy clicks(&row, &QAbstractButton::clicked);
    const auto labels = content->findChildren<ThemedLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (ThemedLabel* label : labels)
        QTest::mouseClick(&row, Qt::LeftButton, {}, label->geometry().center());
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(290, 12)); // the empty end of the line
    EXPECT_EQ(clicks.count(), 3);
    // The clicks above are sent straight to the row, so they don't prove that the content lets the
    // mouse through; this attribute does.
    EXPECT_TRUE(content->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The focus mark lies over the whole row; a hover still reaches the shortened text under it.
TEST(RowButton, AShortenedTextShowsWholeOnHoverWhileTheRowHasTheKeyboardsMark)
{
    QWidget window;
    auto* text = new FittedText(ThemeColor::text);
    text->setText(QStringLiteral("日涨幅偏离值达7%的证券"));
    auto* row = new RowButton(ScreenWidgets::hstack({text}, 8, Qt::AlignVCenter, true), &window);
    // 80 is too narrow for the text, and the test needs it shortened; the assertion on isShortened
    // below confirms that before hovering.
    row->setGeometry(0, 0, 80, 24);
    window.resize(120, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget gets the keyboard focus only in an active window, so the focus steps below depend
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(text->isShortened());
    const QPoint overText = text->mapTo(row, text->rect().center());
    EXPECT_EQ(testing::windowHoverText(*row, overText), text->text());

    row->clearFocus(); // the window gave it the focus as it came up
    // Setting the focus on a widget that already has it does nothing, so without the clearFocus
    // above the Tab reason would never arrive.
    row->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(FocusMark::markedWidget(), row);
    EXPECT_EQ(testing::windowHoverText(*row, overText), text->text());
}

TEST(TitledPicker, ReportsOnlyTheUsersChoice)
{
    TitledPicker picker(QStringLiteral("回看"), {{1, QStringLiteral("1 个交易日")}, {5, QStringLiteral("5 个交易日")}});
    QSignalSpy picks(&picker, &TitledPicker::picked);
    picker.setCurrentValue(5);
    EXPECT_EQ(picker.currentValue(), std::optional<std::int64_t>(5));
    EXPECT_EQ(picker.comboBox()->currentText(), QStringLiteral("5 个交易日"));
    EXPECT_EQ(picks.count(), 0) << "showing a value is no choice";

    // activated is the signal a combo box sends for a user's choice. It carries index 0, while
    // picked has to carry the value of that entry, 1.
    emit picker.comboBox()->activated(0);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).value<std::int64_t>(), 1);

    // Emitting the signal by hand did not move the combo box, so 5 is still the value to be kept
    // under its new caption.
    picker.retranslate(QStringLiteral("Window"),
                       {{1, QStringLiteral("1 trading days")}, {5, QStringLiteral("5 trading days")}});
    EXPECT_EQ(picker.title()->text(), QStringLiteral("Window"));
    EXPECT_EQ(picker.comboBox()->currentText(), QStringLiteral("5 trading days")) << "the shown value stays";
    EXPECT_EQ(picks.count(), 1);

    // No entry has the value 7, so the picker ends up with no value instead of staying at 5.
    picker.setCurrentValue(7);
    EXPECT_EQ(picker.currentValue(), std::nullopt);
}

} // namespace
} // namespace vantrel
