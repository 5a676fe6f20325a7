#pragma once

#include <QString>

#include <optional>

class QHelpEvent;
class QRect;
class QWidget;

namespace vantrel {

// A press and release on the same item of a chart that draws its items itself, the way a plain button
// takes a click: pressing on one item and releasing on another (or beside every item) is no tap.
class ChartTap {
public:
    void press(std::optional<int> item) { pressed_ = item; }
    // The item tapped by a release over `item`, if the press began on it.
    std::optional<int> release(std::optional<int> item);

private:
    std::optional<int> pressed_;
};

// Shows `text` as the platform's hover tooltip for an item of a chart, always as plain text: names and
// reasons come from outside and are never read as markup. No text hides the tooltip.
void showItemToolTip(QWidget* chart, const QHelpEvent* event, const std::optional<QString>& text);

}  // namespace vantrel
