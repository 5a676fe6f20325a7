/*
 * Checks the tooltip card in two stages: the size and row rectangles computed from measured text
 * sizes, then the card's top left corner, computed from its size and the rule it belongs to.
 */
#include "ui/charts/ChartTooltipLayout.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ChartTooltipLayout, PadsTheWiderRowAndStacksRowsTwoPointsApart)
{
    // The wider row plus 8 of padding on both sides gives 60 + 16 = 76; the second row starts at 8
    // + 14 + 2 = 24.
    const auto card = ChartTooltipLayout::compute({{40, 14}, {60, 12}});
    EXPECT_EQ(card.size, QSizeF(76, 14 + 2 + 12 + 16));
    ASSERT_EQ(card.rows.size(), 2u);
    EXPECT_EQ(card.rows[0], QRectF(8, 8, 40, 14));
    EXPECT_EQ(card.rows[1], QRectF(8, 24, 60, 12));

    const auto titleOnly = ChartTooltipLayout::compute({{40, 14}});
    EXPECT_EQ(titleOnly.size, QSizeF(56, 30));

    const auto three = ChartTooltipLayout::compute({{10, 14}, {10, 12}, {10, 12}, {10, 12}});
    EXPECT_DOUBLE_EQ(three.rows[3].top(), 8 + 14 + 2 + 12 + 2 + 12 + 2);
}

TEST(ChartTooltipLayout, NeverGrowsPastOneHundredEightyPoints)
{
    // The cap applies to the whole card, so the row is cut to 180 - 16 = 164.
    const auto card = ChartTooltipLayout::compute({{400, 14}, {20, 12}});
    EXPECT_DOUBLE_EQ(card.size.width(), 180);
    EXPECT_DOUBLE_EQ(card.rows[0].width(), 164);
}

TEST(TooltipPlacement, CentresAboveTheRuleAndStaysWithinTheChartsWidth)
{
    struct Row {
        double ruleX;
        double expectedX;
    };
    const QSizeF card(80, 40);
    // Centring puts the left edge at ruleX - 40: 160 fits, -30 is raised to 0, and 350 is lowered
    // to 400 - 80 = 320.
    for (const Row& row : std::vector<Row>{{200, 160}, {10, 0}, {390, 320}}) {
        const QPointF topLeft = TooltipPlacement::aboveRule(row.ruleX, 30, card, 400);
        EXPECT_DOUBLE_EQ(topLeft.x(), row.expectedX) << row.ruleX;
        EXPECT_DOUBLE_EQ(topLeft.y(), 30 - 2 - 40);
    }
    // Here the right-hand limit, 60 - 80 = -20, lies left of 0; the left edge has to win.
    EXPECT_DOUBLE_EQ(TooltipPlacement::aboveRule(30, 0, card, 60).x(), 0) << "a chart narrower than the card";
}

} // namespace
} // namespace vantrel
