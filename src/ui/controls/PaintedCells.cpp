/*
 * Paints many texts, chips and glyphs inside one widget, while its layout still places each of
 * them as if it were a child widget. Each cell is a layout item: the layout asks for its sizes,
 * hands it a box through setGeometry, and place() turns that box into the rectangle that painting,
 * hover and repaint requests share. Text measures and the fitted line are cached in the cell and
 * dropped when its text changes. The caller must put each new cell into the layout, as a cell
 * without a rectangle is not painted. After a sideways scroll, followPin() has to run for the
 * pinned cells to move.
 */
#include "ui/controls/PaintedCells.h"

#include "ui/layout/HorizontalScroller.h"
#include "ui/style/Glyphs.h"
#include "ui/style/Shapes.h"
#include "ui/text/HoverText.h"
#include "ui/text/TextAdvance.h"
#include "ui/text/TextFit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace vantrel {

namespace {

// A chip's padding around its text, and the radius of its corners.
constexpr int chipPaddingX = 7;
constexpr int chipPaddingY = 3;
constexpr qreal chipRadius = 5;

// The least and the greatest size a layout gives a widget of these hints and this policy, as a
// QWidgetItem works them out.
QSize leastSize(QSize hint, QSize minimumHint, QSize minimum, QSize maximum, QSizePolicy policy)
{
    // A side that may shrink can go down to the minimum hint, any other keeps at least its full
    // hint. A cuttable text may so become 0 wide but never lower than its line.
    QSize s(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag ? minimumHint.width()
                                                                : std::max(hint.width(), minimumHint.width()),
            policy.verticalPolicy() & QSizePolicy::ShrinkFlag ? minimumHint.height()
                                                              : std::max(hint.height(), minimumHint.height()));
    s = s.boundedTo(maximum);
    // An explicit minimum replaces the result instead of only raising it. A text of fixed width 60
    // starts from a minimum hint of 0 and ends at 60.
    if (minimum.width() > 0)
        s.setWidth(minimum.width());
    if (minimum.height() > 0)
        s.setHeight(minimum.height());
    return s.expandedTo(QSize(0, 0));
}

QSize greatestSize(QSize hint, QSize minimum, QSize maximum, QSizePolicy policy, Qt::Alignment alignment)
{
    // An aligned cell accepts a box of any size, because place() then sets it at its preferred
    // size inside that box.
    if (alignment & Qt::AlignHorizontal_Mask && alignment & Qt::AlignVertical_Mask)
        return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
    QSize s = maximum;
    hint = hint.expandedTo(minimum);
    // Without the grow flag a side stops at its hint, but only where no explicit maximum was set.
    // This keeps a chip at its own width and a text at its line height.
    if (s.width() == QWIDGETSIZE_MAX && !(alignment & Qt::AlignHorizontal_Mask) &&
        !(policy.horizontalPolicy() & QSizePolicy::GrowFlag))
        s.setWidth(hint.width());
    if (s.height() == QWIDGETSIZE_MAX && !(alignment & Qt::AlignVertical_Mask) &&
        !(policy.verticalPolicy() & QSizePolicy::GrowFlag))
        s.setHeight(hint.height());
    if (alignment & Qt::AlignHorizontal_Mask)
        s.setWidth(QLAYOUTSIZE_MAX);
    if (alignment & Qt::AlignVertical_Mask)
        s.setHeight(QLAYOUTSIZE_MAX);
    return s;
}

} // namespace

PaintedCells::Cell::Cell(PaintedCells* owner, Kind kind, QString text, QFont font, Tint color, CellFit fit)
    : owner_(owner), kind_(kind), text_(std::move(text)), font_(std::move(font)), color_(color), fit_(fit)
{}

QSize PaintedCells::Cell::widgetHint() const
{
    // An invalid hint, as a plain widget without a layout gives. The glyph's size comes from its
    // equal minimum and maximum instead.
    if (kind_ == Kind::glyph)
        return {-1, -1};
    if (!advance_)
        advance_ = TextAdvance::of(font_, text_);
    if (!lineHeight_)
        lineHeight_ = static_cast<int>(std::ceil(QFontMetricsF(font_).height()));
    // Rounded up, so that a text 41.2 wide gets 42 and is not cut by a fraction. A chip around it
    // is 42 + 2 * 7 = 56 wide.
    const QSize line(static_cast<int>(std::ceil(*advance_)), *lineHeight_);
    return kind_ == Kind::chip ? line + QSize(2 * chipPaddingX, 2 * chipPaddingY) : line;
}

QSize PaintedCells::Cell::widgetMinimumHint() const
{
    const QSize hint = widgetHint();
    return kind_ == Kind::text && fit_.cuttable ? QSize(0, hint.height()) : hint;
}

QSize PaintedCells::Cell::widgetMinimum() const
{
    if (kind_ == Kind::glyph)
        return {pixelSize_, pixelSize_};
    // A given width is both the minimum here and the maximum below, which fixes it. 0 means no
    // minimum.
    return {kind_ == Kind::text ? fit_.width.value_or(0) : 0, 0};
}

QSize PaintedCells::Cell::widgetMaximum() const
{
    if (kind_ == Kind::glyph)
        return {pixelSize_, pixelSize_};
    return {kind_ == Kind::text ? fit_.width.value_or(QWIDGETSIZE_MAX) : QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
}

QSizePolicy PaintedCells::Cell::policy() const
{
    switch (kind_) {
    case Kind::text:
        return {QSizePolicy::Preferred, QSizePolicy::Fixed};
    case Kind::chip:
        // Maximum forbids growing, and a chip's minimum hint equals its hint, so it does not
        // shrink either.
        return {QSizePolicy::Maximum, QSizePolicy::Fixed};
    case Kind::glyph:
        break;
    }
    return {QSizePolicy::Preferred, QSizePolicy::Preferred};
}

QSize PaintedCells::Cell::sizeHint() const
{
    // The minimum comes last and wins. For a glyph of 16 the hint stays -1 through the first steps
    // and becomes 16 here.
    return widgetHint().expandedTo(widgetMinimumHint()).boundedTo(widgetMaximum()).expandedTo(widgetMinimum());
}

QSize PaintedCells::Cell::minimumSize() const
{
    return leastSize(widgetHint(), widgetMinimumHint(), widgetMinimum(), widgetMaximum(), policy());
}

QSize PaintedCells::Cell::maximumSize() const
{
    return greatestSize(widgetHint().expandedTo(widgetMinimumHint()), widgetMinimum(), widgetMaximum(), policy(),
                        alignment());
}

Qt::Orientations PaintedCells::Cell::expandingDirections() const
{
    // None of the policies above has the expand flag, so no cell claims spare room.
    Qt::Orientations expanding = policy().expandingDirections();
    if (alignment() & Qt::AlignHorizontal_Mask)
        expanding &= ~Qt::Horizontal;
    if (alignment() & Qt::AlignVertical_Mask)
        expanding &= ~Qt::Vertical;
    return expanding;
}

void PaintedCells::Cell::setGeometry(const QRect& rect)
{
    // The layout's own box is kept, so that each later offset starts from it and offsets never add
    // up over repeated scrolling.
    laidOut_ = rect;
    place(fit_.pinned ? HorizontalScroller::pinOffset(owner_) : 0);
}

void PaintedCells::Cell::place(int offset)
{
    // Where a widget item would put its widget in the box.
    const QRect rect = laidOut_.translated(offset, 0);
    QSize s = rect.size().boundedTo(maximumSize());
    // This is the item's alignment in the layout. The one in fit_ only sets the text inside the
    // finished rectangle.
    const Qt::Alignment align = alignment();
    const QSize preferred = sizeHint();
    if (align & Qt::AlignHorizontal_Mask)
        s.setWidth(std::min(s.width(), preferred.width()));
    if (align & Qt::AlignVertical_Mask)
        s.setHeight(std::min(s.height(), preferred.height()));
    // Right-aligned, a cell 42 wide in a box of 100 moves by 58. With no horizontal alignment, a
    // text fixed at 60 is centred and moves by 20.
    int x = rect.x();
    if (align & Qt::AlignRight)
        x += rect.width() - s.width();
    else if (!(align & Qt::AlignLeft))
        x += (rect.width() - s.width()) / 2;
    int y = rect.y();
    if (align & Qt::AlignBottom)
        y += rect.height() - s.height();
    else if (!(align & Qt::AlignTop))
        y += (rect.height() - s.height()) / 2;
    // The cell's own limits hold even against the box: in a box smaller than its minimum it keeps
    // its size and reaches beyond the edge.
    const QRect placed(QPoint(x, y), s.expandedTo(widgetMinimum()).boundedTo(widgetMaximum()));
    if (placed == placed_)
        return;
    // A moved widget is repainted where it was and where it is.
    owner_->update(placed_.united(placed));
    placed_ = placed;
}

QRect PaintedCells::Cell::textRect() const
{
    if (kind_ == Kind::chip)
        return placed_.adjusted(chipPaddingX, chipPaddingY, -chipPaddingX, -chipPaddingY);
    return placed_;
}

const PaintedCells::Cell::Fit& PaintedCells::Cell::fitted() const
{
    const int width = textRect().width();
    // The fit depends on the width alone, so moving a cell or changing its height keeps it.
    if (!fitted_ || fitted_->width != width) {
        // Called for its side effect: it fills advance_, which is read on the next line and is
        // empty after a text change. It does not do so for a glyph, so fitted() must not be called
        // for one.
        widgetHint(); // the advance measured
        TextFit::Line line = TextFit::oneLine(font_, text_, *advance_, width, 1.0); // cut, never set smaller
        fitted_ = Fit{width, std::move(line.font), std::move(line.shown)};
    }
    return *fitted_;
}

void PaintedCells::Cell::paint(QPainter& painter) const
{
    // Each cell in a fresh state, moved to its place and clipped to its box, as the widget it stands for
    // is painted: glyphs and rounded shapes drawn at an offset of their own land on other subpixels.
    painter.save();
    painter.translate(placed_.topLeft());
    if (kind_ == Kind::glyph) {
        // Drawn inside its box: unclipped, as a clip would draw its edges otherwise.
        Glyphs::paint(painter, text_, QRectF(QPointF(0, 0), placed_.size()), Theme::color(color_));
        painter.restore();
        return;
    }
    // Set after the translation, so the box starts at 0, 0. Intersecting keeps the clip paintEvent
    // sets around the pinned column.
    painter.setClipRect(QRect(QPoint(0, 0), placed_.size()), Qt::IntersectClip);
    const QRect text = textRect();
    if (kind_ == Kind::chip) {
        // The inner save confines antialiasing to the fill, so the caption is drawn with the same
        // hints as a plain text.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(QRectF(QPointF(0, 0), placed_.size()), chipRadius), Theme::color(fill_));
        painter.restore();
        // Moves the origin on to the caption's box, as the text below is drawn from 0, 0 for both
        // kinds.
        painter.translate(text.topLeft() - placed_.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), text.size()), Qt::IntersectClip);
    }
    painter.setPen(Theme::color(color_));
    const Fit& fit = fitted();
    ShapedLine::reuse(line_, fit.shown, fit.font)
        .draw(painter, QRectF(QPointF(0, 0), text.size()), fit_.alignment | Qt::AlignVCenter);
    painter.restore();
}

void PaintedCells::Cell::textChanged()
{
    // lineHeight_ stays, since it depends only on the font, which is set once in the constructor.
    advance_.reset();
    fitted_.reset();
    line_.reset();
}

PaintedCells::PaintedCells(QWidget* parent) : QWidget(parent)
{
    Theme::onAppearanceChanged(
        this, [this] { update(); });
}

PaintedCells::Cell* PaintedCells::keep(Cell* cell)
{
    // Creation order is also the order of painting and of the hover search. Nothing takes a cell
    // out again, so it must live as long as this widget uses the list.
    cells_.push_back(cell);
    return cell;
}

PaintedCells::Cell* PaintedCells::text(const QString& text, const QFont& font, Tint color, CellFit fit)
{
    return keep(new Cell(this, Cell::Kind::text, text, font, color, fit));
}

PaintedCells::Cell* PaintedCells::chip(const QString& text, Tint fill, Tint foreground)
{
    // Worked out at the first chip and shared by all later ones.
    static const QFont font = TextStyles::font(TextStyle::caption);
    auto* cell = new Cell(this, Cell::Kind::chip, text, font, foreground, {.width = std::nullopt, .cuttable = false});
    cell->fill_ = fill;
    return keep(cell);
}

PaintedCells::Cell* PaintedCells::glyph(const QString& name, Tint color, int pixelSize)
{
    auto* cell = new Cell(this, Cell::Kind::glyph, name, {}, color, {});
    cell->pixelSize_ = pixelSize;
    return keep(cell);
}

void PaintedCells::setText(Cell* cell, const QString& text)
{
    // An equal text keeps the caches and spares a layout pass.
    if (cell->text_ == text)
        return;
    cell->text_ = text;
    cell->textChanged();
    // As a child widget's new size hint would: the layout measures its cells again.
    if (QLayout* own = layout())
        own->invalidate();
    // Needed besides the layout pass: when the new text leaves the rectangle unchanged, place()
    // asks for no repaint.
    update();
}

void PaintedCells::setColor(Cell* cell, Tint color)
{
    // Colours are looked up while painting and affect no size, so a repaint is enough.
    cell->color_ = color;
    update();
}

std::vector<PaintedCells::ShownCell> PaintedCells::shownCells() const
{
    std::vector<ShownCell> shown;
    for (const Cell* cell : cells_) {
        // Glyphs are left out: their text is only a name, and shownText() would need an advance
        // they never have.
        if (cell->kind_ != Cell::Kind::glyph)
            shown.push_back({cell->text_, cell->shownText(), cell->placed_, cell->kind_ == Cell::Kind::chip,
                             cell->fit_.digits, cell->color_});
    }
    return shown;
}

void PaintedCells::followPin()
{
    const int offset = HorizontalScroller::pinOffset(this);
    for (Cell* cell : cells_)
        if (cell->fit_.pinned)
            cell->place(offset);
}

void PaintedCells::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect pinned = HorizontalScroller::pinnedBand(this);
    for (const Cell* cell : cells_) {
        if (!cell->placed_.intersects(event->rect()))
            continue;
        // Pinned cells and those clear of the band are painted whole. With a band from 0 to 100,
        // an unpinned cell from 80 to 140 shows only its part beyond the band, and one from 20 to
        // 60 is skipped.
        if (cell->fit_.pinned || !cell->placed_.intersects(pinned)) {
            cell->paint(painter);
        } else if (!pinned.contains(cell->placed_)) {
            // Scrolling under the pinned column.
            painter.save();
            painter.setClipRegion(QRegion(rect()) - pinned);
            cell->paint(painter);
            painter.restore();
        }
    }
}

bool PaintedCells::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // A cell hidden under the pinned column must not answer for the pinned one seen there.
        const bool underPinned = HorizontalScroller::pinnedBand(this).contains(help->pos());
        for (const Cell* cell : cells_)
            if (cell->placed_.contains(help->pos()) && (cell->fit_.pinned || !underPinned) && cell->isShortened() &&
                HoverText::answer(event, this, cell->text_, cell->placed_))
                return true;
    }
    return QWidget::event(event);
}

} // namespace vantrel
