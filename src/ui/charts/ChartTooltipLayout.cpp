/*
 * Does the hover card's arithmetic without drawing anything: one step stacks the rows into a card
 * size, the other turns that size into a top-left corner.
 */
#include "ui/charts/ChartTooltipLayout.h"

#include <algorithm>

namespace vantrel {

ChartTooltipLayout ChartTooltipLayout::compute(const std::vector<QSizeF>& rowSizes)
{
    ChartTooltipLayout layout;
    const double innerMax = widestCard - 2.0 * cardPadding;
    double widest = 0.0;
    double y = cardPadding;
    for (size_t i = 0; i < rowSizes.size(); ++i) {
        if (i > 0)
            y += rowGap;
        const double width = std::min(rowSizes[i].width(), innerMax);
        layout.rows.emplace_back(cardPadding, y, width, rowSizes[i].height());
        widest = std::max(widest, width);
        y += rowSizes[i].height();
    }
    // Rows of 200 by 12 and 50 by 10 give a card 180 wide and 8 + 12 + 2 + 10 + 8 = 40 high.
    layout.size = QSizeF(widest + 2.0 * cardPadding, y + cardPadding);
    return layout;
}

namespace TooltipPlacement {

QPointF aboveRule(double ruleX, double ruleTop, QSizeF card, double chartWidth)
{
    constexpr double cardGap = 2.0;
    const double centred = ruleX - card.width() / 2.0;
    // The outer max wins, so a card wider than the chart starts at 0 and sticks out on the right.
    const double x = std::max(std::min(centred, chartWidth - card.width()), 0.0);
    return QPointF(x, ruleTop - cardGap - card.height());
}

QPointF besideRule(double ruleX, double plotTop, QSizeF card, double chartWidth)
{
    constexpr double cardGap = 6.0;
    const double right = ruleX + cardGap;
    // With a rule at 150, a card 60 wide and a chart of 200, 156 + 60 does not fit, so x is 84.
    const double x = right + card.width() <= chartWidth ? right : std::max(ruleX - cardGap - card.width(), 0.0);
    return QPointF(x, plotTop);
}

} // namespace TooltipPlacement

} // namespace vantrel
