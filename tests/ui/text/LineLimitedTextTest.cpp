#include "ui/text/LineLimitedText.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/text/FittedText.h"

#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(LineLimitedText, WrapsOntoTheLinesAllowedAndEndsWithAnEllipsis)
{
    const QFont font = TextStyles::font(TextStyle::caption);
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
    EXPECT_EQ(text.heightForWidth(width), 2 * metrics.lineSpacing());
    EXPECT_EQ(LineLimitedText(QStringLiteral("短"), TextStyle::caption, ThemeColor::muted, 2).heightForWidth(width),
              metrics.lineSpacing());
}

TEST(LineLimitedText, AskedAtWidthAfterWidthItBreaksAsAFreshLayoutWouldAndFollowsItsTextAndFont)
{
    const QString mixed = QStringLiteral("算力订单落地带动板块走强 AI servers ship ahead of plan, 光模块 800G 放量");
    LineLimitedText text(mixed, TextStyle::caption, ThemeColor::muted, LineLimitedText::unlimited);
    const auto expectLinesOfAFreshLayout = [&](const char* after) {
        for (const int width : {60, 160, 400, 60, 1}) {
            text.resize(width, text.heightForWidth(width));
            EXPECT_EQ(text.shownLines(),
                      LineLimitedText::layoutLines(text.text(), text.font(), width, LineLimitedText::unlimited))
                << after << ", at " << width;
        }
    };
    expectLinesOfAFreshLayout("first");
    text.setText(mixed.repeated(2));
    expectLinesOfAFreshLayout("a new text");
    text.setFont(TextStyles::font(TextStyle::title));
    expectLinesOfAFreshLayout("a new font");
}

// A line ends where a token ends whenever the line has such a place; one with none still breaks at the edge.
TEST(LineLimitedText, BreaksBetweenTokensNeverInsideOne)
{
    const QFont font = TextStyles::font(TextStyle::caption2, Digits::tabular);
    const QFontMetricsF metrics(font);
    struct Case {
        QString text;
        QString firstLine; // at the width of the text up to two characters past it
    };
    const Case cases[] = {
        {QString::fromUtf8("同比 -12.3% · 环比上期 -83.9%"), QString::fromUtf8("同比 -12.3% ·")},
        // An identifier is one token: its line ends after it, not at an underscore inside it.
        {QString::fromUtf8("act_cash_flow_net · cashflow"), QString::fromUtf8("act_cash_flow_net ·")},
        {QString::fromUtf8("accounts_receivable · balance"), QString::fromUtf8("accounts_receivable ·")},
    };
    for (const Case& row : cases) {
        const qsizetype cutAt = row.text.indexOf(row.firstLine) + row.firstLine.size() + 2;
        const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(row.text.left(cutAt))));
        const QStringList lines = LineLimitedText::layoutLines(row.text, font, width, LineLimitedText::unlimited);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front(), row.firstLine) << lines.join(u'|').toStdString();
        EXPECT_EQ(lines.join(QString()).remove(u' '), QString(row.text).remove(u' '));
    }
    const QString unbroken(40, u'x');
    const QStringList edge = LineLimitedText::layoutLines(unbroken, font, 60, LineLimitedText::unlimited);
    EXPECT_GT(edge.size(), 1);
    EXPECT_EQ(edge.join(QString()), unbroken) << "a token longer than the line";
}

// A text of facts joined with " · " ends its lines between facts: a figure stays with its label and its
// unit, and a label of a few words with its figure, wherever the line could break inside the fact.
TEST(LineLimitedText, EndsALineBetweenFactsNeverInsideOne)
{
    const QFont font = TextStyles::font(TextStyle::caption2, Digits::tabular);
    const QFontMetricsF metrics(font);
    struct Case {
        QString text;
        QString reach; // the line is as wide as this beginning of the text
        QStringList lines;
    };
    const Case cases[] = {
        {QString::fromUtf8("同比 12.29% · 环比上期 48.4%"),
         QString::fromUtf8("同比 12.29% · 环比上期 4"),
         {QString::fromUtf8("同比 12.29% ·"), QString::fromUtf8("环比上期 48.4%")}},
        {QString::fromUtf8("同比 3% · 环比上期 +0.2429 pp"),
         QString::fromUtf8("同比 3% · 环比上期 +0.2429 p"),
         {QString::fromUtf8("同比 3% ·"), QString::fromUtf8("环比上期 +0.2429 pp")}},
        {QString::fromUtf8("YoY 12.34% · vs prior period -3.5%"),
         QString::fromUtf8("YoY 12.34% · vs prior period"),
         {QString::fromUtf8("YoY 12.34% ·"), QString::fromUtf8("vs prior period -3.5%")}},
        // A fact longer than the line breaks between its words, never between a figure and its unit.
        {QString::fromUtf8("vs prior period +0.2429 pp"),
         QString::fromUtf8("vs prior period +0.2429 p"),
         {QString::fromUtf8("vs prior"), QString::fromUtf8("period +0.2429 pp")}},
    };
    for (const Case& row : cases) {
        const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(row.reach)));
        EXPECT_EQ(LineLimitedText::layoutLines(row.text, font, width, LineLimitedText::unlimited), row.lines)
            << row.text.toStdString();
    }
}

// A text cut short answers hover with its whole text; one shown whole leaves hover to what lies under it.
TEST(ShortenedText, ShowsItsWholeTextOnHover)
{
    const QString whole = QString::fromUtf8("日涨幅偏离值达到7%的证券,连续三个交易日内收盘价格涨幅偏离值累计达到20%");
    QWidget parent;
    parent.setToolTip(QStringLiteral("row help"));
    auto* wrapped = new LineLimitedText(whole, TextStyle::caption, ThemeColor::muted, 2, &parent);
    auto* fitted = new FittedText(ThemeColor::muted, &parent);
    fitted->setText(whole);
    parent.show();
    for (QWidget* text : std::initializer_list<QWidget*>{wrapped, fitted}) {
        text->resize(120, 40);
        EXPECT_EQ(testing::hoverText(*text), whole) << text->metaObject()->className();
        text->resize(2000, 40);
        EXPECT_EQ(testing::hoverText(*text), QStringLiteral("row help")) << text->metaObject()->className();
    }
    EXPECT_FALSE(wrapped->isShortened());
    EXPECT_FALSE(fitted->isShortened());
}

} // namespace
} // namespace vantrel
