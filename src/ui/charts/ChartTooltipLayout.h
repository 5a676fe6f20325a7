#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace vantrel {

// The card of a chart's hover read-out: a title over a few lines, 2 points apart, 8 points of padding,
// at most 180 points wide.
struct ChartTooltipLayout {
    static constexpr double cardPadding = 8.0;
    static constexpr double rowGap = 2.0;
    static constexpr double widestCard = 180.0;

    QSizeF size;
    std::vector<QRectF> rows; // the title's row first, then one per line, in card coordinates

    // `rowSizes`: the natural size of the title's row, then of each line's.
    static ChartTooltipLayout compute(const std::vector<QSizeF>& rowSizes);
};

namespace TooltipPlacement {

// Top-left of a card centred above a vertical rule at `ruleX` whose top is `ruleTop`, 2 points above it,
// moved sideways only as far as needed to stay within a chart `chartWidth` wide.
QPointF aboveRule(double ruleX, double ruleTop, QSizeF card, double chartWidth);

// Top-left of a card at the top of the plot beside a vertical rule at `ruleX`: on its right where the card
// fits there within a chart `chartWidth` wide, otherwise on its left. For a chart with something of its
// own above it, which a card over the rule would cover.
QPointF besideRule(double ruleX, double plotTop, QSizeF card, double chartWidth);

} // namespace TooltipPlacement

} // namespace vantrel
