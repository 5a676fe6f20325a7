#include "ui/charts/ChartTooltipLayout.h"

#include <algorithm>

namespace vantrel {

ChartTooltipLayout ChartTooltipLayout::compute(const std::vector<QSizeF>& rowSizes)
{
    ChartTooltipLayout layout;
    const double innerMax = kMaxWidth - 2.0 * kPadding;
    double widest = 0.0;
    double y = kPadding;
    for (size_t i = 0; i < rowSizes.size(); ++i) {
        if (i > 0) {
            y += kRowGap;
        }
        const double width = std::min(rowSizes[i].width(), innerMax);
        layout.rows.emplace_back(kPadding, y, width, rowSizes[i].height());
        widest = std::max(widest, width);
        y += rowSizes[i].height();
    }
    layout.size = QSizeF(widest + 2.0 * kPadding, y + kPadding);
    return layout;
}

namespace TooltipPlacement {

QPointF aboveRule(double ruleX, double ruleTop, QSizeF card, double chartWidth)
{
    constexpr double kGap = 2.0;
    const double centred = ruleX - card.width() / 2.0;
    const double x = std::max(std::min(centred, chartWidth - card.width()), 0.0);
    return QPointF(x, ruleTop - kGap - card.height());
}

QPointF besideRule(double ruleX, double plotTop, QSizeF card, double chartWidth)
{
    constexpr double kGap = 6.0;
    const double right = ruleX + kGap;
    const double x = right + card.width() <= chartWidth ? right : std::max(ruleX - kGap - card.width(), 0.0);
    return QPointF(x, plotTop);
}

}  // namespace TooltipPlacement

}  // namespace vantrel
