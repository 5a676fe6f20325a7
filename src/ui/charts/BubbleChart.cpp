/*
 * Draws a bubble scatter and turns pointer and keyboard input into a hovered id and selection
 * requests. `spots_` mirrors `items_` in the same order, so an index from the geometry code also
 * addresses `items_`. Painting, hit testing, key order and the tooltip read one lazily built
 * scene, which is dropped when the items, axis titles or size change and rebuilt at the next read.
 * Selection and hover are kept as ids outside that scene, so changing them needs a repaint but no
 * new layout.
 */
#include "ui/charts/BubbleChart.h"

#include "ui/charts/ChartText.h"
#include "ui/charts/LabelPlacement.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vantrel {

namespace {

// Space between an axis title and the tick labels or plot area beside it.
constexpr double titleGap = 4.0;
// Room between the plot's edge and the axes, so bubbles at the end of a domain are not cut by labels.
constexpr double bubbleMargin = 8.0;
// Bubbles whose centres lie closer in height than this read as one line.
constexpr double readingLine = 12.0;

} // namespace

// A key callback receives a position in `keyOrder()`, not an item index, and maps it through that
// list first. With item 1 unplaced and item 2 left of item 0 on the same line, the order is {2,
// 0}, so key position 0 means `items_[2]`. The list is fetched at each call because it lives in
// the scene, which may have been rebuilt since.
BubbleChart::BubbleChart(std::vector<Item> items, std::optional<QString> selected, QString xLabel, QString yLabel,
                         double height, QWidget* parent)
    : QWidget(parent), selected_(std::move(selected)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)),
      height_(height), popup_(this),
      keys_(
          *this,
          {[this] { return static_cast<int>(keyOrder().size()); },
           [this](int index) {
               return bubbleBounds(items_[static_cast<size_t>(keyOrder()[static_cast<size_t>(index)])]);
           },
           [this](int index) { return helpText(items_[static_cast<size_t>(keyOrder()[static_cast<size_t>(index)])]); },
           [this](int index) {
               emit selectionRequested(items_[static_cast<size_t>(keyOrder()[static_cast<size_t>(index)])].id);
           },
           {},
           [this](std::optional<int> index) {
               // Keyboard steps set the same hovered id as the pointer, so opacity, label and
               // tooltip follow with no code of their own.
               setHovered(index ? std::optional<QString>(
                                      items_[static_cast<size_t>(keyOrder()[static_cast<size_t>(*index)])].id)
                                : std::nullopt);
           },
           [this](int index) {
               return items_[static_cast<size_t>(keyOrder()[static_cast<size_t>(index)])].id == selected_;
           }})
{
    // Without tracking, Qt reports moves only while a button is held, and plain hovering would go
    // unnoticed.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::round(height_)));
    Theme::onAppearanceChanged(this, [this] { update(); });
    // Going through the setter fills `spots_` together with `items_`; the initialiser list leaves
    // both empty.
    setItems(std::move(items));
}

// The hovered id survives the change: if a new item carries it, the tooltip moves to that item,
// otherwise `hoveredItem` finds nothing and the popup hides.
void BubbleChart::setItems(std::vector<Item> items)
{
    items_ = std::move(items);
    spots_.clear();
    spots_.reserve(items_.size());
    for (const Item& item : items_)
        spots_.push_back({item.id, item.x, item.y, item.size});
    keys_.reset();
    invalidate();
}

// Opacity and labels are worked out while painting, so the cached scene stays valid here.
void BubbleChart::setSelected(std::optional<QString> selected)
{
    selected_ = std::move(selected);
    update();
}

void BubbleChart::setXLabel(QString xLabel)
{
    xLabel_ = std::move(xLabel);
    invalidate();
}

void BubbleChart::setYLabel(QString yLabel)
{
    yLabel_ = std::move(yLabel);
    invalidate();
}

void BubbleChart::setChartHeight(double height)
{
    height_ = height;
    setFixedHeight(static_cast<int>(std::round(height_)));
    // `sizeHint` depends on `height_`, so the parent layout has to be told to ask again.
    updateGeometry();
    invalidate();
}

void BubbleChart::invalidate()
{
    // The scene has to go before the tooltip is refreshed, since the tooltip's place is read from
    // it and would otherwise come from the old layout.
    scene_.reset();
    refreshTooltip();
    update();
}

// Fills the mutable cache on first use, so const readers can call it freely. A returned reference,
// and `keyOrder()` with it, is good only until the next reset.
const BubbleChart::Scene& BubbleChart::scene() const
{
    if (scene_)
        return *scene_;
    const QFont font = ChartText::axis();
    const double line = ChartText::lineHeight(font);
    Scene scene;
    // Tick labels come before the plot because the width of the y labels decides where the plot
    // ends on the right. This works since ticks depend on the spots alone; `BubblePlot::compute`
    // derives the same ticks again for the scales.
    scene.xLabels = ValueAxisLabels::of(BubblePlot::xTicksFor(spots_), ChartText::percentAxis, font, !spots_.empty());
    scene.yLabels = ValueAxisLabels::of(BubblePlot::yTicksFor(spots_), ChartText::percentAxis, font, !spots_.empty());
    // The y title is drawn rotated, so it takes one line height of width, not its text width.
    const double left = yLabel_.isEmpty() ? 0.0 : line + titleGap;
    const double right = scene.yLabels.width + ChartPaint::trailingAxisGap;
    const double bottom = line + ChartPaint::bottomAxisGap + (xLabel_.isEmpty() ? 0.0 : line + titleGap);
    // The area left by the labels is inset by `bubbleMargin` on each side. If a 480 wide chart has
    // no y title and the trailing labels take 40, the area is 440 wide and the scales span 424 of
    // it.
    const QRectF plot =
        QRectF(left, line / 2.0, std::max(width() - left - right, 0.0), std::max(height() - line / 2.0 - bottom, 0.0))
            .adjusted(bubbleMargin, bubbleMargin, -bubbleMargin, -bubbleMargin);
    scene.plot = BubblePlot::compute(spots_, plot);
    scene.hits = BubbleHitIndex(spots_, scene.plot);
    // An unplaced item still gets an empty entry, which keeps these positions equal to item
    // indexes.
    std::vector<std::optional<QPointF>> centres;
    for (const Item& item : items_)
        centres.push_back(scene.plot.position(item.x, item.y));
    scene.reading = BubbleGeometry::readingOrder(centres, readingLine);
    scene_ = std::move(scene);
    return *scene_;
}

QSet<QString> BubbleChart::labeled() const
{
    return BubbleGeometry::labeled(spots_, selected_, hovered_);
}

BubblePlot BubbleChart::currentPlot() const
{
    return scene().plot;
}

std::optional<QPointF> BubbleChart::position(const Item& item) const
{
    return scene().plot.position(item.x, item.y);
}

std::optional<int> BubbleChart::nearest(QPointF point) const
{
    return scene().hits.nearest(point);
}

std::optional<size_t> BubbleChart::hoveredItem() const
{
    if (!hovered_)
        return std::nullopt;
    // The first item with the id is taken if several share it.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].id == *hovered_)
            return i;
    return std::nullopt;
}

// A hovered item without a finite position gives no tooltip; `refreshTooltip` relies on this when
// it dereferences both lookups.
std::optional<ChartTooltip> BubbleChart::shownTooltip() const
{
    const auto index = hoveredItem();
    if (!index || !position(items_[*index]))
        return std::nullopt;
    const Item& item = items_[*index];
    return ChartTooltip{item.label, BubbleGeometry::detailLines(item.detail)};
}

QSize BubbleChart::sizeHint() const
{
    return QSize(480, static_cast<int>(std::round(height_)));
}

void BubbleChart::paintAxes(QPainter& painter, const Scene& current) const
{
    const BubblePlot& plot = current.plot;
    // Adds back the margin taken off in `scene()`, so grid and rules reach the edge of the area
    // while bubbles keep clear of it.
    const QRectF area = plot.plot.adjusted(-bubbleMargin, -bubbleMargin, bubbleMargin, bubbleMargin);
    const QColor grid = Theme::color(Tint(ThemeColor::border, 0.6));
    const QColor muted = Theme::color(ThemeColor::muted);
    const QFont font = ChartText::axis();
    const double line = ChartText::lineHeight(font);
    ChartPaint::horizontalGrid(painter, area, current.yLabels.values, plot.y, grid);
    ChartPaint::verticalGrid(painter, area, current.xLabels.values, plot.x, grid);
    ChartPaint::trailingLabels(painter, area, current.yLabels, plot.y, font, muted);
    std::vector<CategoryLabel> xLabels;
    for (size_t i = 0; i < current.xLabels.values.size(); ++i)
        xLabels.push_back({plot.x.map(current.xLabels.values[i]), current.xLabels.texts[static_cast<int>(i)], muted});
    const double labelTop = area.bottom() + ChartPaint::bottomAxisGap;
    ChartPaint::categoryLabels(painter, xLabels, labelTop, width(), 0.0, width(), font);

    painter.setFont(font);
    painter.setPen(muted);
    if (!xLabel_.isEmpty()) {
        const QRectF title(area.left(), labelTop + line + titleGap, area.width(), line);
        painter.drawText(title, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, xLabel_);
    }
    if (!yLabel_.isEmpty()) {
        painter.save();
        // With the origin at the middle of the title's strip and a quarter turn anticlockwise, the
        // text runs upwards, so the rectangle's width is the area's height.
        painter.translate(line / 2.0, area.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-area.height() / 2.0, -line / 2.0, area.height(), line),
                         Qt::AlignCenter | Qt::TextSingleLine, yLabel_);
        painter.restore();
    }
    const QColor rule = Theme::color(ThemeColor::border);
    painter.setPen(QPen(rule, 1, Qt::SolidLine, Qt::FlatCap));
    // Both domains take in zero, so the two rules fall inside the plot.
    const double zeroX = plot.x.map(0.0);
    const double zeroY = plot.y.map(0.0);
    ChartPaint::verticalLine(painter, zeroX, area.top(), area.bottom());
    painter.drawLine(QPointF(area.left(), zeroY), QPointF(area.right(), zeroY));
}

void BubbleChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Scene& current = scene();
    paintAxes(painter, current);

    // Bubbles are painted in item order, later ones over earlier ones, and all labels follow so
    // that no disc covers a text.
    for (const Item& item : items_) {
        if (const auto centre = current.plot.position(item.x, item.y)) {
            // The item's own opacity is scaled, not replaced: a colour at 0.8 is drawn at 0.4
            // normally and at 0.76 when selected or hovered.
            const QColor fill = Theme::color(
                Tint(item.color.color, item.color.opacity * BubbleGeometry::opacity(item.id, selected_, hovered_)));
            ChartPaint::disc(painter, *centre, diameter(item), fill);
        }
    }
    const QFont font = ChartText::system(ChartText::markNamePixels);
    const QColor text = Theme::color(ThemeColor::text);
    const QColor muted = Theme::color(ThemeColor::muted);
    for (const auto& [index, box] : labelBoxes()) {
        const Item& item = items_[index];
        ChartPaint::textAbove(painter, LabelPlacement::textBottom(box), item.label, font,
                              selected_ == item.id ? text : muted);
    }
    keys_.paintMark(painter);
}

// Size sets the area rather than the diameter: size 3 covers 200 square points against about 93
// for size 1.
double BubbleChart::diameter(const Item& item)
{
    return circleDiameterForArea(BubbleGeometry::area(item.size));
}

QRectF BubbleChart::bubbleBounds(const Item& item) const
{
    // The fallback to the origin is not reached from the key callbacks, as `keyOrder()` lists
    // placed bubbles only.
    const QPointF centre = position(item).value_or(QPointF());
    const double half = diameter(item) / 2.0;
    return QRectF(centre.x() - half, centre.y() - half, 2.0 * half, 2.0 * half);
}

QString BubbleChart::helpText(const Item& item)
{
    return (QStringList{item.label} + BubbleGeometry::detailLines(item.detail)).join(QStringLiteral(" · "));
}

bool BubbleChart::event(QEvent* event)
{
    // The key handler sees each event first; what it does not consume goes on to the normal widget
    // dispatch.
    return keys_.handle(event) || QWidget::event(event);
}

// Depends on selection and hover, so it is computed per call and not cached in the scene. The font
// must match the one in `paintEvent`, or the boxes would not fit the drawn text.
std::vector<std::pair<size_t, QRectF>> BubbleChart::labelBoxes() const
{
    const BubblePlot& plot = scene().plot;
    const QFont font = ChartText::system(ChartText::markNamePixels);
    std::vector<LabelObstacle> bubbles;
    // Maps an item index to its obstacle index, since unplaced items add no obstacle: with item 1
    // of three unplaced it holds 0, none, 1.
    std::vector<std::optional<size_t>> bubbleOf(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        if (const auto centre = plot.position(items_[i].x, items_[i].y)) {
            bubbleOf[i] = bubbles.size();
            bubbles.push_back(LabelObstacle::circle(*centre, diameter(items_[i])));
        }
    }
    // `wanted[k]` is the item behind `labels[k]`, which leads a placement result back to its item.
    std::vector<size_t> wanted;
    std::vector<ChartLabel> labels;
    for (const int index : BubbleGeometry::labelOrder(spots_, selected_, hovered_)) {
        const auto i = static_cast<size_t>(index);
        if (const auto bubble = bubbleOf[i]) {
            wanted.push_back(i);
            const QRectF& box = bubbles[*bubble].box;
            labels.push_back(LabelPlacement::above(QPointF(box.center().x(), box.top()),
                                                   ChartText::size(font, items_[i].label), bubble));
        }
    }
    const auto placed = LabelPlacement::place(labels, bubbles, QRectF(rect()), 2.0 * ChartText::lineHeight(font));
    std::vector<std::pair<size_t, QRectF>> boxes;
    // A label that found no room is left out, while its bubble is still drawn.
    for (size_t k = 0; k < placed.size(); ++k)
        if (placed[k])
            boxes.emplace_back(wanted[k], placed[k]->box);
    return boxes;
}

void BubbleChart::mouseMoveEvent(QMouseEvent* event)
{
    const auto index = nearest(event->position());
    setHovered(index ? std::optional<QString>(items_[static_cast<size_t>(*index)].id) : std::nullopt);
}

// Acts on where the button is released. A release away from all bubbles requests an empty
// selection; `selected_` itself changes only when the owner calls `setSelected`.
void BubbleChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto index = nearest(event->position());
    emit selectionRequested(index ? std::optional<QString>(items_[static_cast<size_t>(*index)].id) : std::nullopt);
}

void BubbleChart::leaveEvent(QEvent*)
{
    setHovered(std::nullopt);
}

// A widget can be hidden under a resting pointer, so the hover and its popup are cleared here too.
void BubbleChart::hideEvent(QHideEvent*)
{
    setHovered(std::nullopt);
}

void BubbleChart::resizeEvent(QResizeEvent*)
{
    // No `update()` is needed, as Qt repaints a resized widget.
    scene_.reset();
    refreshTooltip();
}

void BubbleChart::setHovered(std::optional<QString> hovered)
{
    // Moves within one bubble's reach end here, which spares a repaint and tooltip refresh for
    // each mouse event.
    if (hovered == hovered_)
        return;
    hovered_ = std::move(hovered);
    refreshTooltip();
    update();
}

void BubbleChart::refreshTooltip()
{
    const auto tooltip = shownTooltip();
    if (!tooltip) {
        popup_.hide();
        return;
    }
    // Both dereferences hold because a tooltip exists only for a hovered item that was found and
    // has a position.
    const QPointF centre = *position(items_[*hoveredItem()]);
    popup_.show(*tooltip, BubbleGeometry::tooltipTopLeft(centre, QSizeF(size())));
}

} // namespace vantrel
