/*
 * Checks the preparation of text drawing ahead of use: which characters are chosen, how the
 * interface texts are reduced to distinct characters, and how GlyphWarmer works through its jobs
 * in slices. Each job pairs a font with characters, and warmFor() is called repeatedly until it
 * returns false. The last test covers the list of fonts that TextStyles keeps of those it has
 * handed out.
 */
#include "app/GlyphWarmer.h"

#include "models/L10nStrings.h"
#include "ui/style/TextStyles.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace vantrel {
namespace {

using std::chrono::microseconds;

// A set drops repeats, so a smaller set than the string means that some character occurs twice.
bool hasDuplicates(const QString& characters)
{
    return QSet<QChar>(characters.begin(), characters.end()).size() != characters.size();
}

TEST(GlyphWarmer, WarmsTheCharactersOfChineseNames)
{
    const QString hanzi = commonHanzi();
    EXPECT_EQ(hanzi.size(), 3755) << "the first level of GB 2312";
    EXPECT_FALSE(hasDuplicates(hanzi));
    for (QChar c : hanzi)
        ASSERT_EQ(c.script(), QChar::Script_Han) << QString(c).toStdString();
    for (QChar c : QStringLiteral("贵州茅台宁德时代中国平安招商银行半导体新能源汽车"))
        EXPECT_TRUE(hanzi.contains(c)) << QString(c).toStdString();

    const QString symbols = commonSymbols();
    for (QChar c : QStringLiteral("AZaz09%+-.,:()，。：；（）、《》“”—…％＋－０９"))
        EXPECT_TRUE(symbols.contains(c)) << QString(c).toStdString();
    // U+FFFD is Unicode's replacement character and 0x1A the ASCII substitute control; either one
    // would mean that a cell without a character had got into the list.
    EXPECT_FALSE(symbols.contains(QChar(0xFFFD))) << "no unassigned cell";
    EXPECT_FALSE(symbols.contains(QChar(0x1A)));
}

TEST(GlyphWarmer, TakesEachCharacterOfTheInterfaceTextsOnce)
{
    const struct {
        // Characters keep the order in which they first appear, and blanks, tabs and newlines are
        // dropped: the second case keeps 涨停池, the dot and 3, and skips the repeated 涨停.
        QString texts;
        QString distinct;
    } cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("涨停池 · 3 涨停"), QStringLiteral("涨停池·3")},
        {QStringLiteral("a\tb\na"), QStringLiteral("ab")},
    };
    for (const auto& row : cases)
        EXPECT_EQ(distinctCharacters(row.texts), row.distinct) << row.texts.toStdString();

    const QString interface = allTexts(L10nStrings::zh());
    EXPECT_TRUE(interface.contains(QStringLiteral("涨停情绪"))) << "the first rows of the table";
    EXPECT_TRUE(interface.contains(QStringLiteral("复制报告")));
}

TEST(GlyphWarmer, WarmsASliceAtATimeUntilEveryJobIsDone)
{
    const QFont caption = TextStyles::font(TextStyle::caption);
    // The middle job has no characters and must not cost a slice. The 100 characters of the first
    // take five runs and the last job takes one, so the sixth call finishes the work and returns
    // false, which leaves the counter at 5.
    GlyphWarmer warmer({{caption, commonHanzi().left(100)},
                        {caption, {}},
                        {TextStyles::font(TextStyle::title), QStringLiteral("涨停")}},
                       1.0);
    int slices = 0;
    // A budget of zero still has to draw one run, or this loop would make no progress; the limit
    // of 100 ends it in that case.
    while (warmer.warmFor(microseconds(0)))
        ASSERT_LT(++slices, 100) << "every slice draws a run of characters";
    EXPECT_TRUE(warmer.done());
    EXPECT_EQ(slices, 5) << "a slice of no time draws one run: the first job's five, then the last job's one ends it";
    // Once the work is done, having time left changes nothing. A warmer made without jobs is in
    // this state from the start.
    EXPECT_FALSE(warmer.warmFor(microseconds(1000)));

    GlyphWarmer nothing({}, 2.0);
    EXPECT_TRUE(nothing.done());
    EXPECT_FALSE(nothing.warmFor(microseconds(1000)));
}

TEST(TextStyles, ListsEveryFontItMadeOnce)
{
    const QFont chart = TextStyles::font(9, QFont::Medium);
    const QFont mono = TextStyles::monospaced(10);
    // Asks for the same font a second time; the count of 1 below shows that it isn't listed again.
    TextStyles::font(9, QFont::Medium);
    const auto count = [](const QFont& font) {
        // begin() and end() come from separate calls, so fontsAskedFor() has to return the same
        // container both times and not a fresh copy. The list is shared by the whole process,
        // which is why single fonts are counted and not the list's size.
        return std::count(TextStyles::fontsAskedFor().begin(), TextStyles::fontsAskedFor().end(), font);
    };
    EXPECT_EQ(count(chart), 1);
    EXPECT_EQ(count(mono), 1) << "with its monospaced hint, the font its labels draw in";
    EXPECT_EQ(TextStyles::font(TextStyles::pixelSize(TextStyle::caption), QFont::Normal),
              TextStyles::font(TextStyle::caption));
}

} // namespace
} // namespace vantrel
