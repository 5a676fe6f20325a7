#include "ui/charts/CategoryAxis.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Each label is its own index as text, so the ticks chosen can be read as positions.
std::vector<QString> numbered(int count)
{
    std::vector<QString> xs;
    for (int i = 0; i < count; ++i)
        xs.push_back(QString::number(i));
    return xs;
}

std::vector<QString> texts(std::initializer_list<int> indexes)
{
    std::vector<QString> xs;
    for (const int i : indexes)
        xs.push_back(QString::number(i));
    return xs;
}

TEST(CategoryAxis, LineTicksThinToAboutFiveAndKeepTheLastPoint)
{
    struct Row {
        int count;
        std::vector<QString> expected;
    };
    // The step is a quarter of the count in whole numbers, at least 1, and the last point is added
    // if the steps miss it. 7 points give step 1 and show all; 8 give step 2, so 0, 2, 4, 6 and
    // then 7; 60 give step 15 and then 59.
    const std::vector<Row> rows{
        {0, {}},
        {1, texts({0})},
        {5, texts({0, 1, 2, 3, 4})},
        {6, texts({0, 1, 2, 3, 4, 5})},
        {7, texts({0, 1, 2, 3, 4, 5, 6})},
        {8, texts({0, 2, 4, 6, 7})},
        {9, texts({0, 2, 4, 6, 8})},
        {10, texts({0, 2, 4, 6, 8, 9})},
        {20, texts({0, 5, 10, 15, 19})},
        {60, texts({0, 15, 30, 45, 59})},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CategoryAxis::lineTicks(numbered(row.count)), row.expected) << row.count << " points";
}

TEST(CategoryAxis, LineTicksCompareTheLastTextNotItsIndex)
{
    std::vector<QString> xs = numbered(8);
    // The last point now reads "6" like the tick before it, and adding it would show the same text
    // twice.
    xs[7] = xs[6];
    EXPECT_EQ(CategoryAxis::lineTicks(xs), texts({0, 2, 4, 6}));
}

TEST(CategoryAxis, LineTickLabelsKeepTheLastFiveCharacters)
{
    struct Row {
        QString text;
        QString expected;
    };
    // A full date is cut to month and day; texts of five characters or fewer stay as they are.
    const std::vector<Row> rows{
        {"2024-03-15", "03-15"},
        {"W12A", "W12A"},
        {"12345", "12345"},
        {"", ""},
        {QString::fromUtf8("2024年第一季度"), QString::fromUtf8("年第一季度")},
        // A flag is one character of two code points each made of two UTF-16 units.
        {QString::fromUtf8("ab🇨🇳cdef"), QString::fromUtf8("🇨🇳cdef")},
    };
    // Counted in UTF-16 units, the last five would hold "cdef" and one unit of the flag's four,
    // which is broken text. The cut therefore has to count whole characters.
    for (const Row& row : rows)
        EXPECT_EQ(CategoryAxis::lineTickLabel(row.text), row.expected) << row.text.toStdString();
}

TEST(CategoryAxis, NonOverlappingLabelsThinTheInnerOnesAndKeepTheFirstAndTheLast)
{
    const auto spaced = [](std::vector<double> centres, double width) {
        std::vector<AxisLabelSlot> labelSlots;
        for (const double centre : centres)
            labelSlots.push_back({centre, width});
        return labelSlots;
    };
    struct Row {
        const char* what;
        std::vector<AxisLabelSlot> labelSlots;
        double gap;
        std::vector<int> expected;
    };
    // Two labels fit when their centres are at least half of both widths plus the gap apart. Width
    // 30 and gap 4 need 34, so labels 20 apart show every second one; gap 11 needs 41, more than
    // 40, so every third. For the ten days the need is 46 and the last two stand 30 apart, so the
    // inner one goes. When just one label fits, the last one wins over the first.
    const std::vector<Row> rows{
        {"seven that all fit", spaced({10, 30, 50, 70, 90, 110, 130}, 12), 4, {0, 1, 2, 3, 4, 5, 6}},
        {"every other one", spaced({10, 30, 50, 70, 90, 110, 130}, 30), 4, {0, 2, 4, 6}},
        {"every third one", spaced({10, 30, 50, 70, 90, 110, 130}, 30), 11, {0, 3, 6}},
        // The ticks of ten days (0, 2, 4, 6, 8, 9): the eighth day gives way to the newest.
        {"ten days", spaced({0, 60, 120, 180, 240, 270}, 40), 6, {0, 1, 2, 3, 5}},
        // The ticks of thirty days (0, 7, 14, 21, 28, 29), ten points a day.
        {"thirty days", spaced({0, 70, 140, 210, 280, 290}, 40), 6, {0, 1, 2, 3, 5}},
        {"ten days, narrow", spaced({0, 30, 60, 90, 120, 135}, 40), 6, {0, 2, 5}},
        {"ten days, narrower", spaced({0, 15, 30, 45, 60, 68}, 40), 6, {0, 5}},
        {"only one fits", spaced({0, 10}, 500), 4, {1}},
        {"one", spaced({5}, 500), 4, {0}},
        {"none", {}, 4, {}},
    };
    for (const Row& row : rows) {
        const std::vector<int> shown = CategoryAxis::nonOverlapping(row.labelSlots, row.gap);
        EXPECT_EQ(shown, row.expected) << row.what;
        // back() must not be called on an empty vector, and no labels give no result.
        if (!row.labelSlots.empty())
            EXPECT_EQ(shown.back(), static_cast<int>(row.labelSlots.size()) - 1) << row.what << ": the last is shown";
    }
}

// Ten points a character.
double tenEach(const QString& text)
{
    // size() counts UTF-16 units. The Chinese characters used here and the "…" are one unit each,
    // so each counts as ten points.
    return 10.0 * static_cast<double>(text.size());
}

TEST(CategoryLabelRow, EveryColumnKeepsItsLabelOnOneLineTwoLinesOrShortened)
{
    // A label may be wider than its 44 points if its neighbours leave space. "ABCDEF" takes 60
    // points, from 45 to 105, between an "A" ending at 30 and a "B" starting at 120, so it stays
    // whole.
    struct Row {
        std::vector<QString> texts;
        std::vector<QStringList> lines;
        std::vector<bool> shortened;
    };
    // Columns 50 apart with a gap of 6 leave 44 points a label.
    const std::vector<Row> rows{
        {{"ABC", "DE", "F"}, {{"ABC"}, {"DE"}, {"F"}}, {false, false, false}},
        // Too wide for its own room, yet clear of its short neighbours: as it was.
        {{"A", "ABCDEF", "B"}, {{"A"}, {"ABCDEF"}, {"B"}}, {false, false, false}},
        {{QString::fromUtf8("竞价一字"), QString::fromUtf8("开盘半小时"), QString::fromUtf8("午后")},
         {{QString::fromUtf8("竞价一字")},
          {QString::fromUtf8("开盘半"), QString::fromUtf8("小时")},
          {QString::fromUtf8("午后")}},
         {false, false, false}},
        // A range breaks after its "~", never inside a figure.
        {{"-7~-5", "-5~-3", "-3~-1"}, {{"-7~", "-5"}, {"-5~", "-3"}, {"-3~", "-1"}}, {false, false, false}},
        // No place to break at: one line, shortened to its first four characters, rather than "≤-" over
        // "7%"; an identifier is one token as well.
        {{QString::fromUtf8("≤-7%abc"), "A", "act_cash_flow"},
         {{QString::fromUtf8("≤-7%…")}, {"A"}, {QString::fromUtf8("act_…")}},
         {true, false, true}},
        // A word break where one fits, its blank dropped.
        {{"Net cash", "OK", "Fee"}, {{"Net", "cash"}, {"OK"}, {"Fee"}}, {false, false, false}},
        {{"Top 100 turnover", "A", "B"}, {{"Top…", "turn…"}, {"A"}, {"B"}}, {true, false, false}},
        // Words too long even on two lines are shortened at a word break, never cut in two.
        {{"Free cash flow", "A", "B"}, {{"Free…", "flow"}, {"A"}, {"B"}}, {true, false, false}},
        // A single word is never cut in two: shortened on one line, whole on hover.
        {{"Accruals", "A", "B"}, {{QString::fromUtf8("Accr…")}, {"A"}, {"B"}}, {true, false, false}},
    };
    for (const Row& row : rows) {
        // In the third case the middle label would run from 50 to 100, only 5 points after its
        // neighbour's end at 45 and short of the gap of 6, so it goes onto two lines.
        const auto fitted = CategoryLabelRow::fit(row.texts, {25, 75, 125}, 6, tenEach);
        ASSERT_EQ(fitted.labels.size(), row.texts.size());
        for (size_t i = 0; i < row.texts.size(); ++i) {
            EXPECT_EQ(fitted.labels[i].lines, row.lines[i]) << row.texts[i].toStdString();
            EXPECT_EQ(fitted.labels[i].shortened, row.shortened[i]) << row.texts[i].toStdString();
            // None of these labels needs staggering, so all start on the first line.
            EXPECT_EQ(fitted.labels[i].firstLine, 0) << row.texts[i].toStdString();
            // Lines of a wrapped label stay within the 50 points of a column. Four characters and
            // the "…" take exactly 50, more than the 44 of the label's own room. A label on one
            // line may be wider still and is not held to this.
            for (const QString& line : fitted.labels[i].lines)
                if (row.lines[i].size() > 1)
                    EXPECT_LE(tenEach(line), 50) << line.toStdString();
        }
    }
}

// Labels whose first four characters do not fit their columns stand in turns on staggered rows, each
// then clear of its row's neighbours; no label is cut below four characters or so far that two read alike.
TEST(CategoryLabelRow, CrowdedLabelsStaggerAndNeverReadAlike)
{
    // The columns lie side by side from zero, each label in the middle of its own: a pitch of 30
    // gives 15, 45, 75.
    const auto columns = [](int count, double pitch) {
        std::vector<double> centres;
        for (int i = 0; i < count; ++i)
            centres.push_back(pitch / 2 + i * pitch);
        return centres;
    };
    const auto words = [](std::initializer_list<const char*> texts) {
        std::vector<QString> result;
        for (const char* text : texts) {
            result.push_back(QString::fromUtf8(text));
        }
        return result;
    };
    struct Row {
        const char* what;
        std::vector<QString> texts;
        std::vector<double> centres;
        int rows; // the staggered rows the labels take
    };
    // Tags 40 wide with a gap of 6 need 46 points between centres. At 30 apart every second tag is
    // 60 away, so two rows do; at 20 apart that is only 40, so three are needed. Cutting the two
    // long words to "Accr…" would make them alike, so they take two rows. At 56 apart "Accr…",
    // "Acco…" and "Acce…" are 50 wide, differ, and fit on one row.
    const std::vector<Row> rows{
        {"eight tags of four characters, 30 apart",
         words({"急速拉升", "快速跳水", "大单买入", "大单卖出", "封涨停板", "打开涨停", "60日新高", "放量异动"}),
         columns(8, 30), 2},
        {"eight tags, 20 apart",
         words({"急速拉升", "快速跳水", "大单买入", "大单卖出", "封涨停板", "打开涨停", "60日新高", "放量异动"}),
         columns(8, 20), 3},
        {"two words alike in their first eight letters", words({"AccrualsX", "AccrualsY", "B"}), columns(3, 50), 2},
        {"room for four letters", words({"Accruals", "Accounts", "Access"}), columns(3, 56), 1},
    };
    for (const Row& row : rows) {
        const auto fitted = CategoryLabelRow::fit(row.texts, row.centres, 6, tenEach);
        ASSERT_EQ(fitted.labels.size(), row.texts.size()) << row.what;
        // The label with the most lines sets the height of each staggered row, so rows never run
        // into one another.
        int linesEach = 0;
        for (const auto& label : fitted.labels)
            linesEach = std::max(linesEach, static_cast<int>(label.lines.size()));
        EXPECT_EQ(fitted.lineCount(), row.rows * linesEach) << row.what;
        for (size_t i = 0; i < fitted.labels.size(); ++i) {
            const auto& label = fitted.labels[i];
            // Labels take the rows in turn: with three rows of one line, label 4 goes to 4 % 3 =
            // 1.
            EXPECT_EQ(label.firstLine, static_cast<int>(i) % row.rows * linesEach) << row.what << " " << i;
            for (const QString& line : label.lines) {
                // The "…" is taken out of a copy so that only the label's own characters count.
                // The floor is four, or the whole text where it is shorter, as with "B".
                const QString kept = QString(line).remove(QChar(0x2026));
                EXPECT_GE(kept.size(), std::min<qsizetype>(4, row.texts[i].size()))
                    << row.what << ": " << line.toStdString();
            }
            // Each pair is compared once, and k is the later column, so its label lies to the
            // right.
            for (size_t k = i + 1; k < fitted.labels.size(); ++k) {
                EXPECT_NE(label.lines, fitted.labels[k].lines)
                    << row.what << ": " << label.lines.join('|').toStdString();
                // Only labels that start on the same line can collide; labels on other rows may
                // overlap sideways.
                if (fitted.labels[k].firstLine == label.firstLine) {
                    EXPECT_LE(row.centres[i] + tenEach(label.lines.front()) / 2 + 6,
                              row.centres[k] - tenEach(fitted.labels[k].lines.front()) / 2)
                        << row.what << ": " << i << " and " << k << " on one row";
                }
            }
        }
    }
    // The tags 30 apart must come out uncut: staggering is used before any shortening.
    const auto tags = CategoryLabelRow::fit(rows[0].texts, rows[0].centres, 6, tenEach);
    for (size_t i = 0; i < tags.labels.size(); ++i)
        EXPECT_EQ(tags.labels[i].lines, QStringList{rows[0].texts[i]}) << "each tag whole";
}

TEST(CategoryLabelRow, OnlyAShortenedLabelAnswersHoverWithItsWholeText)
{
    const auto fitted = CategoryLabelRow::fit({"Top 100 turnover", "B", "Net cash"}, {25, 75, 125}, 6, tenEach);
    EXPECT_EQ(fitted.lineCount(), 2);
    EXPECT_EQ(fitted.shortenedAt(25), QString("Top 100 turnover"));
    // The first column's room is 44 points around 25, so from 3 to 47, and the whole of it
    // answers, not just its centre. 50 lies in the gap before the next room starts at 53.
    EXPECT_EQ(fitted.shortenedAt(46), QString("Top 100 turnover"));
    EXPECT_EQ(fitted.shortenedAt(50), std::nullopt) << "between the columns' rooms";
    EXPECT_EQ(fitted.shortenedAt(75), std::nullopt);
    EXPECT_EQ(fitted.shortenedAt(125), std::nullopt) << "whole on two lines";

    // Without labels no line is reserved at all.
    EXPECT_EQ(CategoryLabelRow::fit({}, {}, 6, tenEach).lineCount(), 0);
    // The label is 240 points wide, far more than a usual column, yet has no neighbour to collide
    // with and so needs no second line.
    EXPECT_EQ(CategoryLabelRow::fit({"A very long single label"}, {100}, 6, tenEach).lineCount(), 1)
        << "a lone label has the axis to itself";
}

TEST(CategoryDomain, FoldsRepeatedLabelsIntoTheirFirstSlot)
{
    const CategoryDomain domain = CategoryDomain::of({"B", "A", "B", "C"});
    EXPECT_EQ(domain.labels, (std::vector<QString>{"B", "A", "C"}));
    // The second "B" shares slot 0 and takes none of its own, so "C" is at 2 rather than 3.
    EXPECT_EQ(domain.indexOf("C"), 2);
    EXPECT_EQ(domain.indexOf("Z"), std::nullopt);
}

} // namespace
} // namespace vantrel
