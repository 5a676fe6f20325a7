#include "ui/charts/CategoryAxis.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

std::vector<QString> numbered(int count)
{
    std::vector<QString> xs;
    for (int i = 0; i < count; ++i) {
        xs.push_back(QString::number(i));
    }
    return xs;
}

std::vector<QString> texts(std::initializer_list<int> indexes)
{
    std::vector<QString> xs;
    for (const int i : indexes) {
        xs.push_back(QString::number(i));
    }
    return xs;
}

TEST(CategoryAxis, LineTicksThinToAboutFiveAndKeepTheLastPoint)
{
    struct Row {
        int count;
        std::vector<QString> expected;
    };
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
    for (const Row& row : rows) {
        EXPECT_EQ(CategoryAxis::lineTicks(numbered(row.count)), row.expected) << row.count << " points";
    }
}

TEST(CategoryAxis, LineTicksCompareTheLastTextNotItsIndex)
{
    std::vector<QString> xs = numbered(8);
    xs[7] = xs[6];
    EXPECT_EQ(CategoryAxis::lineTicks(xs), texts({0, 2, 4, 6}));
}

TEST(CategoryAxis, LineTickLabelsKeepTheLastFiveCharacters)
{
    struct Row {
        QString text;
        QString expected;
    };
    const std::vector<Row> rows{
        {"2024-03-15", "03-15"},
        {"W12A", "W12A"},
        {"12345", "12345"},
        {"", ""},
        {QString::fromUtf8("2024年第一季度"), QString::fromUtf8("年第一季度")},
        // A flag is one character of two code points each made of two UTF-16 units.
        {QString::fromUtf8("ab🇨🇳cdef"), QString::fromUtf8("🇨🇳cdef")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CategoryAxis::lineTickLabel(row.text), row.expected) << row.text.toStdString();
    }
}

TEST(CategoryAxis, NonOverlappingLabelsUseTheSmallestStrideThatFits)
{
    std::vector<AxisLabelSlot> labelSlots;
    for (int i = 0; i < 7; ++i) {
        labelSlots.push_back({i * 20.0 + 10.0, 30.0});
    }
    EXPECT_EQ(CategoryAxis::nonOverlapping(labelSlots, 4), (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(CategoryAxis::nonOverlapping(labelSlots, 11), (std::vector<int>{0, 3, 6}));

    for (AxisLabelSlot& slot : labelSlots) {
        slot.width = 12;
    }
    EXPECT_EQ(CategoryAxis::nonOverlapping(labelSlots, 4), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CategoryAxis::nonOverlapping({{0, 500}, {10, 500}}, 4), (std::vector<int>{0}));
    EXPECT_TRUE(CategoryAxis::nonOverlapping({}, 4).empty());
}

// Ten points a character.
double tenEach(const QString& text)
{
    return 10.0 * static_cast<double>(text.size());
}

TEST(CategoryLabelRow, EveryColumnKeepsItsLabelOnOneLineTwoLinesOrShortened)
{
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
         {{QString::fromUtf8("竞价一字")}, {QString::fromUtf8("开盘半"), QString::fromUtf8("小时")}, {QString::fromUtf8("午后")}},
         {false, false, false}},
        // A range breaks after its "~", never inside a figure.
        {{"-7~-5", "-5~-3", "-3~-1"}, {{"-7~", "-5"}, {"-5~", "-3"}, {"-3~", "-1"}}, {false, false, false}},
        // No place to break at: one line, shortened, rather than "≤-" over "7%"; a code breaks after a "_".
        {{QString::fromUtf8("≤-7%abc"), "act_cash_flow", "B"}, {{QString::fromUtf8("≤-7…")}, {QString::fromUtf8("act…"), "flow"}, {"B"}},
         {true, true, false}},
        // A word break where one fits, its blank dropped.
        {{"Net cash", "OK", "Fee"}, {{"Net", "cash"}, {"OK"}, {"Fee"}}, {false, false, false}},
        {{"Top 100 turnover", "A", "B"}, {{"Top…", "tur…"}, {"A"}, {"B"}}, {true, false, false}},
        // Words too long even on two lines are shortened at a word break, never cut in two.
        {{"Free cash flow", "A", "B"}, {{"Fre…", "flow"}, {"A"}, {"B"}}, {true, false, false}},
        // A single word is never cut in two: shortened on one line, whole on hover.
        {{"Accruals", "A", "B"}, {{QString::fromUtf8("Acc…")}, {"A"}, {"B"}}, {true, false, false}},
    };
    for (const Row& row : rows) {
        const auto fitted = CategoryLabelRow::fit(row.texts, {25, 75, 125}, 6, tenEach);
        ASSERT_EQ(fitted.labels.size(), row.texts.size());
        for (size_t i = 0; i < row.texts.size(); ++i) {
            EXPECT_EQ(fitted.labels[i].lines, row.lines[i]) << row.texts[i].toStdString();
            EXPECT_EQ(fitted.labels[i].shortened, row.shortened[i]) << row.texts[i].toStdString();
            for (const QString& line : fitted.labels[i].lines)
                if (row.lines[i].size() > 1)
                    EXPECT_LE(tenEach(line), 44) << line.toStdString();
        }
    }
}

TEST(CategoryLabelRow, OnlyAShortenedLabelAnswersHoverWithItsWholeText)
{
    const auto fitted = CategoryLabelRow::fit({"Top 100 turnover", "Net cash", "B"}, {25, 75, 125}, 6, tenEach);
    EXPECT_EQ(fitted.lineCount(), 2);
    EXPECT_EQ(fitted.shortenedAt(25), QString("Top 100 turnover"));
    EXPECT_EQ(fitted.shortenedAt(46), QString("Top 100 turnover"));
    EXPECT_EQ(fitted.shortenedAt(50), std::nullopt) << "between the columns' rooms";
    EXPECT_EQ(fitted.shortenedAt(75), std::nullopt) << "whole on two lines";
    EXPECT_EQ(fitted.shortenedAt(125), std::nullopt);

    EXPECT_EQ(CategoryLabelRow::fit({}, {}, 6, tenEach).lineCount(), 0);
    EXPECT_EQ(CategoryLabelRow::fit({"A very long single label"}, {100}, 6, tenEach).lineCount(), 1)
        << "a lone label has the axis to itself";
}

TEST(CategoryDomain, FoldsRepeatedLabelsIntoTheirFirstSlot)
{
    const CategoryDomain domain = CategoryDomain::of({"B", "A", "B", "C"});
    EXPECT_EQ(domain.labels, (std::vector<QString>{"B", "A", "C"}));
    EXPECT_EQ(domain.indexOf("C"), 2);
    EXPECT_EQ(domain.indexOf("Z"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
