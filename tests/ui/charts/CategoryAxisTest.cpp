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

TEST(CategoryDomain, FoldsRepeatedLabelsIntoTheirFirstSlot)
{
    const CategoryDomain domain = CategoryDomain::of({"B", "A", "B", "C"});
    EXPECT_EQ(domain.labels, (std::vector<QString>{"B", "A", "C"}));
    EXPECT_EQ(domain.indexOf("C"), 2);
    EXPECT_EQ(domain.indexOf("Z"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
