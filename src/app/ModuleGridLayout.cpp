/*
 * Computes the grid's rectangles from a width and applies them to the layout's items.
 * ModuleGridGeometry works on plain numbers and asks for heights through callbacks;
 * ModuleGridLayout answers these from its items. The height query and setGeometry both go through
 * placement, so the height reported for a width is the one the cards are then laid out to.
 */
#include "app/ModuleGridLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vantrel {

int ModuleGridGeometry::columnCount(qreal innerWidth)
{
    // One spacing is added because n columns have only n - 1 gaps: 554 inside gives 568 / 284 = 2
    // columns, 553 still gives 1.
    return std::max(1, static_cast<int>(std::floor((innerWidth + spacing) / (minimumCardWidth + spacing))));
}

qreal ModuleGridGeometry::innerWidth(qreal areaWidth)
{
    return std::max<qreal>(0, std::min<qreal>(areaWidth, maximumColumnWidth) - 2 * margin);
}

ModuleGridGeometry::Placement ModuleGridGeometry::place(qreal areaWidth,
                                                        const std::function<qreal(qreal)>& headingHeight,
                                                        std::size_t cardCount,
                                                        const std::function<qreal(std::size_t, qreal)>& cardHeight)
{
    Placement placement;
    const qreal inner = innerWidth(areaWidth);
    // An area 1200 wide leaves 100 on each side of the column, so left is 128; at 900 it is just
    // the margin, 28.
    const qreal left = (areaWidth - std::min<qreal>(areaWidth, maximumColumnWidth)) / 2 + margin;
    qreal y = margin;
    const qreal heading = headingHeight(inner);
    placement.heading = QRectF(left, y, inner, heading);
    y += heading + headingSpacing;

    const auto columns = static_cast<std::size_t>(columnCount(inner));
    // The columns share what the gaps leave: 944 inside gives 3 columns of (944 - 28) / 3, about
    // 305.3.
    const qreal cardWidth = (inner - spacing * static_cast<qreal>(columns - 1)) / static_cast<qreal>(columns);
    for (std::size_t rowStart = 0; rowStart < cardCount; rowStart += columns) {
        const std::size_t rowEnd = std::min(cardCount, rowStart + columns);
        std::vector<qreal> heights;
        for (std::size_t index = rowStart; index < rowEnd; ++index)
            heights.push_back(cardHeight(index, cardWidth));
        // A row holds at least one card here, so there is always a maximum to read.
        const qreal rowHeight = *std::max_element(heights.begin(), heights.end());
        // The gap goes before each row but the first, so none is left over above the bottom
        // margin.
        if (rowStart > 0)
            y += spacing;
        for (std::size_t index = rowStart; index < rowEnd; ++index) {
            const qreal x = left + static_cast<qreal>(index - rowStart) * (cardWidth + spacing);
            placement.cards.emplace_back(x, y, cardWidth, heights[index - rowStart]);
        }
        y += rowHeight;
    }
    placement.height = y + margin;
    return placement;
}

namespace {

// The height the item needs at a width, never below its minimum.
int itemHeight(const QLayoutItem& item, qreal width)
{
    // Rounded down, so that wrapped text is measured no wider than the whole-pixel box it gets in
    // setGeometry.
    const int w = static_cast<int>(std::floor(width));
    const int needed = item.hasHeightForWidth() ? item.heightForWidth(w) : item.sizeHint().height();
    return std::max(needed, item.minimumSize().height());
}

} // namespace

ModuleGridLayout::ModuleGridLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

ModuleGridLayout::~ModuleGridLayout()
{
    // The layout owns its items until takeAt hands one to the caller.
    qDeleteAll(items_);
}

void ModuleGridLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    invalidate();
}

QLayoutItem* ModuleGridLayout::itemAt(int index) const
{
    // Gives null outside the range, which is how Qt's walks over a layout's items find the end.
    return items_.value(index);
}

QLayoutItem* ModuleGridLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

ModuleGridGeometry::Placement ModuleGridLayout::placement(int width) const
{
    const auto heading = [this](qreal w) { return items_.isEmpty() ? 0.0 : qreal(itemHeight(*items_.first(), w)); };
    // Without the empty case, -1 would turn into a huge unsigned count.
    const std::size_t cards = items_.isEmpty() ? 0 : static_cast<std::size_t>(items_.size() - 1);
    return ModuleGridGeometry::place(width, heading, cards, [this](std::size_t index, qreal w) {
        return qreal(itemHeight(*items_[static_cast<qsizetype>(index) + 1], w));
    });
}

int ModuleGridLayout::heightForWidth(int width) const
{
    // Rounded up, so that a fraction of a pixel is not cut off the bottom.
    return static_cast<int>(std::ceil(placement(width).height));
}

QSize ModuleGridLayout::sizeHint() const
{
    return {ModuleGridGeometry::maximumColumnWidth, heightForWidth(ModuleGridGeometry::maximumColumnWidth)};
}

QSize ModuleGridLayout::minimumSize() const
{
    // The height never drops below what the full-width column needs; narrower, height-for-width says more.
    return {2 * ModuleGridGeometry::margin + ModuleGridGeometry::minimumCardWidth,
            heightForWidth(ModuleGridGeometry::maximumColumnWidth)};
}

void ModuleGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (items_.isEmpty())
        return;
    const auto placed = placement(rect.width());
    const auto place = [&rect](QLayoutItem* item, const QRectF& box) {
        const QRectF shifted = box.translated(rect.topLeft());
        // Edges are rounded, not widths, so neighbours keep their gap: cards of 305.3 from 128
        // become 305 and 306 wide, still 14 apart. QRect counts its bottom-right corner as inside,
        // hence the - 1.
        item->setGeometry(QRect(QPoint(qRound(shifted.left()), qRound(shifted.top())),
                                QPoint(qRound(shifted.right()) - 1, qRound(shifted.bottom()) - 1)));
    };
    place(items_.first(), placed.heading);
    for (std::size_t index = 0; index < placed.cards.size(); ++index)
        place(items_[static_cast<qsizetype>(index) + 1], placed.cards[index]);
}

} // namespace vantrel
