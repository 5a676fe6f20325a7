#include "ui/layout/HorizontalScroller.h"

#include "ui/controls/PaintedCells.h"
#include "ui/input/ReadingOrder.h"
#include "ui/text/FittedText.h"
#include "ui/text/HoverText.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace vantrel {

namespace {

QPoint turnOf(const QWheelEvent& event)
{
    return event.pixelDelta().isNull() ? event.angleDelta() : event.pixelDelta();
}

bool turnsSideways(const QWheelEvent& event)
{
    const QPoint turn = turnOf(event);
    return std::abs(turn.x()) > std::abs(turn.y());
}

// A sideways turn scrolls the bar by its steps; Shift with the vertical wheel scrolls it as that turn
// would (Shift itself would make the bar jump by pages). The strip takes either, at its ends too, so
// that it never reaches the page as a vertical turn.
void scrollSideways(QScrollBar* bar, QWheelEvent* event)
{
    const bool sideways = turnsSideways(*event);
    QWheelEvent turn(event->position(), event->globalPosition(),
                     sideways ? event->pixelDelta() : event->pixelDelta().transposed(),
                     sideways ? event->angleDelta() : event->angleDelta().transposed(), event->buttons(),
                     event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(), event->source(),
                     event->pointingDevice());
    QCoreApplication::sendEvent(bar, &turn);
    event->accept();
}

// A part of the pinned column: placed where its line's layout puts it, moved right by the sideways
// scroll.
class PinnedWidgetItem : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;

    void setGeometry(const QRect& rect) override
    {
        laidOut_ = rect;
        follow();
    }

    void follow() { QWidgetItem::setGeometry(laidOut_.translated(HorizontalScroller::pinOffset(widget()), 0)); }

private:
    QRect laidOut_;
};

// The parts of a line that are not pinned show nothing, and take no pointer, under the pinned column.
void maskUnderPinned(QWidget* widget)
{
    const QRect band = HorizontalScroller::pinnedBand(widget);
    if (band.contains(widget->rect()))
        // Outside the widget: an empty mask would mean no mask at all.
        widget->setMask(QRegion(-1, -1, 1, 1));
    else if (band.intersects(widget->rect()))
        widget->setMask(QRegion(widget->rect()) - band);
    else if (!widget->mask().isEmpty())
        widget->clearMask();
}

void followPin(QLayout* line)
{
    bool pins = false;
    for (int index = 0; index < line->count(); ++index) {
        if (auto* pinned = dynamic_cast<PinnedWidgetItem*>(line->itemAt(index))) {
            pinned->follow();
            pins = true;
        }
    }
    if (!pins)
        return;
    for (int index = 0; index < line->count(); ++index) {
        QLayoutItem* item = line->itemAt(index);
        if (item->widget() && !dynamic_cast<PinnedWidgetItem*>(item))
            maskUnderPinned(item->widget());
    }
}

QString wholeText(const QWidget* widget)
{
    if (const auto* fitted = qobject_cast<const FittedText*>(widget))
        return fitted->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

} // namespace

HorizontalScroller::HorizontalScroller(QWidget* content, QWidget* parent, Qt::ScrollBarPolicy indicator)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(indicator);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // setWidget turns the content's fill on, which would paint the window's colour over the card.
    content->setAutoFillBackground(false);
    horizontalScrollBar()->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &HorizontalScroller::repin);
}

void HorizontalScroller::pinLeadingColumn(int width)
{
    pinnedWidth_ = width;
    repin();
}

void HorizontalScroller::addPinned(QBoxLayout* line, QWidget* widget)
{
    widget->setParent(line->parentWidget());
    line->addItem(new PinnedWidgetItem(widget));
}

const HorizontalScroller* HorizontalScroller::around(const QWidget* inside)
{
    for (const QWidget* up = inside->parentWidget(); up; up = up->parentWidget())
        if (const auto* scroller = qobject_cast<const HorizontalScroller*>(up))
            return scroller;
    return nullptr;
}

int HorizontalScroller::pinOffset(const QWidget* inside)
{
    const HorizontalScroller* scroller = around(inside);
    return scroller && scroller->pinnedWidth_ > 0 ? scroller->horizontalScrollBar()->value() : 0;
}

QRect HorizontalScroller::pinnedBand(const QWidget* inside)
{
    const HorizontalScroller* scroller = around(inside);
    const int offset = pinOffset(inside);
    if (offset == 0 || !scroller->widget() || !scroller->widget()->isAncestorOf(inside))
        return {};
    const QPoint origin = inside->mapFrom(scroller->widget(), QPoint(offset, 0));
    return {origin.x(), 0, scroller->pinnedWidth_, inside->height()};
}

bool HorizontalScroller::scrollByKey(QWidget* inside, const QKeyEvent& key)
{
    const HorizontalScroller* scroller = around(inside);
    if (!scroller || key.modifiers() != Qt::NoModifier)
        return false;
    QScrollBar* bar = scroller->horizontalScrollBar();
    const int step = std::max(bar->singleStep(), scroller->viewport()->width() / 4);
    switch (key.key()) {
    case Qt::Key_Left:
        bar->setValue(bar->value() - step);
        return true;
    case Qt::Key_Right:
        bar->setValue(bar->value() + step);
        return true;
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        return true;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        return true;
    default:
        return false;
    }
}

bool HorizontalScroller::focusNextPrevChild(bool next)
{
    if (!QWidget::focusNextPrevChild(next))
        return false;
    if (QWidget* focused = focusWidget())
        ReadingOrder::showIn(*this, *focused);
    return true;
}

QSize HorizontalScroller::sizeHint() const
{
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width(), content.height() + horizontalScrollBar()->sizeHint().height()};
}

bool HorizontalScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalScrollBar() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (turnsSideways(*wheel))
            return false;
        wheelEvent(wheel);
        return true;
    }
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        scheduleRepin();
    }
    return QScrollArea::eventFilter(watched, event);
}

QSize HorizontalScroller::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool HorizontalScroller::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && showCutText(*static_cast<QHelpEvent*>(event)))
        return true;
    return QScrollArea::viewportEvent(event);
}

void HorizontalScroller::wheelEvent(QWheelEvent* event)
{
    if (turnsSideways(*event) || (event->modifiers() & Qt::ShiftModifier))
        scrollSideways(horizontalScrollBar(), event);
    else
        event->ignore(); // on to the page
}

void HorizontalScroller::scheduleRepin()
{
    if (pinnedWidth_ == 0 || repinScheduled_)
        return;
    // After the lines' layouts have placed what the content's new layout asked for.
    repinScheduled_ = true;
    QMetaObject::invokeMethod(this, &HorizontalScroller::repin, Qt::QueuedConnection);
}

void HorizontalScroller::repin()
{
    repinScheduled_ = false;
    if (pinnedWidth_ == 0 || !widget())
        return;
    for (PaintedCells* cells : widget()->findChildren<PaintedCells*>())
        cells->followPin();
    for (QLayout* line : widget()->findChildren<QLayout*>())
        followPin(line);
}

// Whatever the pinned column or the strip's edge hides of a caption, hovering the rest of it shows it
// whole; a text that shortens itself has already answered.
bool HorizontalScroller::showCutText(const QHelpEvent& help)
{
    QWidget* under = viewport()->childAt(help.pos());
    const QString text = under ? wholeText(under) : QString();
    if (text.isEmpty())
        return false;
    const QRect placed(under->mapTo(viewport(), QPoint(0, 0)), under->size());
    QRegion shown = QRegion(placed) & viewport()->rect();
    if (!under->mask().isEmpty())
        shown &= under->mask().translated(placed.topLeft());
    if (shown == QRegion(placed))
        return false;
    return HoverText::answer(&help, under, text);
}

} // namespace vantrel
