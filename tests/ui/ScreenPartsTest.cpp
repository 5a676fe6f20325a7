/*
 * Checks three building blocks of a screen: a grid that fits its columns to its width, a row that
 * is one button over its content, and a titled picker that reports choices by value. Showing a
 * value in the picker from code is kept apart from the user choosing one, and only the latter is
 * reported.
 */
#include "ui/AdaptiveGrid.h"
#include "ui/RowButton.h"
#include "ui/ScreenParts.h"
#include "ui/ThemedLabel.h"
#include "ui/TitledPicker.h"

#include "support-qt/QtTestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AdaptiveGrid, AsManyColumnsAsFit)
{
    // n columns need n * minimum + (n - 1) * 10: for 170, two need 350 and four 710, while 1152
    // holds six (1070) but not seven (1250).
    const struct {
        int width;
        int minimum;
        int columns;
    } rows[] = {{100, 150, 1}, {150, 150, 1}, {310, 150, 2}, {949, 150, 5}, {950, 150, 6}, {1052, 150, 6},
                {349, 170, 1}, {350, 170, 2}, {710, 170, 4}, {1152, 170, 6}};
    for (const auto& row : rows)
        EXPECT_EQ(AdaptiveGrid::columnsFor(row.width, row.minimum, 10), row.columns) << row.width;
}

TEST(AdaptiveGrid, RearrangesItsCellsRowByRowOnResize)
{
    std::vector<QWidget*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(new QWidget);
    AdaptiveGrid grid(cells, 170, 10, 1152);
    EXPECT_EQ(grid.columns(), 6) << "as many columns as the width holds, however few the cells";

    grid.show();
    grid.resize(360, 200);
    QApplication::processEvents();
    EXPECT_EQ(grid.columns(), 2);
    auto* layout = static_cast<QGridLayout*>(grid.layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // In two columns index 3 is the second cell of the second row.
    layout->getItemPosition(layout->indexOf(cells[3]), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
}

TEST(RowButton, AClickAnywhereOnTheContentIsTheRowsClick)
{
    auto* content = ScreenParts::hstack({new ThemedLabel(QStringLiteral("甲"), TextStyle::callout, ThemeColor::text),
                                         new ThemedLabel(QStringLiteral("乙"), TextStyle::caption, ThemeColor::muted)},
                                        8, Qt::AlignVCenter, true);
    RowButton row(content);
    row.resize(300, 24);
    row.show();
    QSignalSpy clicks(&row, &QAbstractButton::clicked);
    const auto labels = content->findChildren<ThemedLabel*>();
    ASSERT_EQ(labels.size(), 2);
    // These clicks are sent to the row itself, at the places where the labels lie. The attribute
    // checked at the end is what lets a real click over a label reach the row.
    for (ThemedLabel* label : labels)
        QTest::mouseClick(&row, Qt::LeftButton, {}, label->geometry().center());
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(290, 12)); // the empty end of the line
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(content->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(TitledPicker, ReportsOnlyTheUsersChoice)
{
    TitledPicker picker(QStringLiteral("回看"), {{1, QStringLiteral("1 个交易日")}, {5, QStringLiteral("5 个交易日")}});
    QSignalSpy picks(&picker, &TitledPicker::picked);
    picker.setCurrentValue(5);
    EXPECT_EQ(picker.currentValue(), std::optional<std::int64_t>(5));
    EXPECT_EQ(picker.comboBox()->currentText(), QStringLiteral("5 个交易日"));
    EXPECT_EQ(picks.count(), 0) << "showing a value is no choice";

    // A combo box emits this signal for a user's choice and not for a change made in code. Emitted
    // by hand, it leaves the box's own index where it was, which is why 5 is still shown below.
    emit picker.comboBox()->activated(0);
    ASSERT_EQ(picks.count(), 1);
    // The report carries the option's value, 1, and not its index, 0.
    EXPECT_EQ(picks.at(0).at(0).value<std::int64_t>(), 1);

    picker.retranslate(QStringLiteral("Window"), {{1, QStringLiteral("1 trading days")}, {5, QStringLiteral("5 trading days")}});
    EXPECT_EQ(picker.title()->text(), QStringLiteral("Window"));
    EXPECT_EQ(picker.comboBox()->currentText(), QStringLiteral("5 trading days")) << "the shown value stays";
    EXPECT_EQ(picks.count(), 1);

    // No option has the value 7, so the picker then holds no value at all.
    picker.setCurrentValue(7);
    EXPECT_EQ(picker.currentValue(), std::nullopt);
}

} // namespace
} // namespace vantrel
