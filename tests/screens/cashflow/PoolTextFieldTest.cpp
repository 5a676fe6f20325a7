/*
 * Checks how the stock pool's text field sizes itself and when it submits. The sizing test feeds
 * ever longer lists of codes into a shown field and compares the settled heights with one another,
 * not with pixel counts. The key test types a code and watches the submitted signal and the text.
 */
#include "screens/cashflow/PoolTextField.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

QString codes(int count)
{
    // codes(2) gives "600000.SH, 600001.SH"; the spaces after the commas are places to wrap.
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(600000 + i) + QStringLiteral(".SH");
    return list.join(QStringLiteral(", "));
}

TEST(PoolTextField, GrowsWithItsTextToThreeLinesAndThenScrolls)
{
    PoolTextField field;
    field.resize(300, field.height());
    field.show();
    field.setText(codes(1));
    // Pending layout and resize events run before a height is read, or the old one could be
    // compared.
    QApplication::processEvents();
    EXPECT_EQ(field.shownLines(), 1);
    const int oneLine = field.height();

    field.setText(codes(6));
    QApplication::processEvents();
    EXPECT_EQ(field.shownLines(), 2);
    EXPECT_GT(field.height(), oneLine);
    const int twoLines = field.height();

    field.setText(codes(20));
    QApplication::processEvents();
    EXPECT_EQ(field.shownLines(), 3);
    EXPECT_GT(field.height(), twoLines);
    const int threeLines = field.height();
    // The same twenty codes need more lines at 200 than at 300 pixels, so this width tests the
    // limit.
    field.resize(200, field.height());
    QApplication::processEvents();
    EXPECT_EQ(field.height(), threeLines) << "never taller than three lines";

    field.resize(2000, field.height());
    QApplication::processEvents();
    EXPECT_LT(field.height(), threeLines) << "a wider field needs fewer lines";
}

TEST(PoolTextField, ReturnSubmitsWithoutANewLine)
{
    PoolTextField field;
    QSignalSpy submitted(&field, &PoolTextField::submitted);
    field.show();
    QTest::keyClicks(&field, QStringLiteral("600519"));
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Enter);
    EXPECT_EQ(submitted.count(), 2);
    EXPECT_EQ(field.text(), QStringLiteral("600519"));
}

} // namespace
} // namespace vantrel
