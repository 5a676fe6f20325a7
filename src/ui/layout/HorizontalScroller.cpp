#include "ui/layout/HorizontalScroller.h"

#include "ui/controls/PaintedCells.h"
#include "ui/input/ReadingOrder.h"
#include "ui/style/Glyphs.h"
#include "ui/text/FittedText.h"
#include "ui/text/HoverText.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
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

// The mark over an edge of the strip that more columns follow that way: the card's colour fading in
// towards the edge over the columns cut there, with a chevron pointing on every so often down its height.
// The mouse's alone: the keyboard scrolls a focused line with its arrows.
class MoreCue : public QWidget {
public:
    static constexpr int width = 22;
    static constexpr int chevronEvery = 160;
    static constexpr int chevronSize = 14;

    MoreCue(HorizontalScroller* strip, HorizontalScroller::Edge edge) : QWidget(strip), strip_(strip), edge_(edge)
    {
        setObjectName(edge == HorizontalScroller::Edge::leading ? QStringLiteral("moreLeading")
                                                                : QStringLiteral("moreTrailing"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        Theme::onAppearanceChanged(this, [this] { update(); });
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool leading = edge_ == HorizontalScroller::Edge::leading;
        QColor clear = Theme::color(ThemeColor::surface);
        clear.setAlphaF(0);
        QLinearGradient fade(leading ? rect().topRight() : rect().topLeft(),
                             leading ? rect().topLeft() : rect().topRight());
        fade.setColorAt(0, clear);
        fade.setColorAt(0.6, Theme::color(ThemeColor::surface));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), fade);
        const QString glyph = leading ? QStringLiteral("chevron.left") : QStringLiteral("chevron.right");
        const int count = std::max(1, height() / chevronEvery);
        for (int i = 0; i < count; ++i) {
            const double middle = (i + 0.5) * height() / count;
            const QRectF box((width - chevronSize) / 2.0, middle - chevronSize / 2.0, chevronSize, chevronSize);
            Glyphs::paint(painter, glyph, box, Theme::color(ThemeColor::muted));
        }
    }

    // A caption cut under the cue shows its whole text on hover as it would beside it.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        QWidget* viewport = strip_->viewport();
        QHelpEvent under(QEvent::ToolTip, mapTo(strip_, help->pos()) - viewport->pos(), help->globalPos());
        return QCoreApplication::sendEvent(viewport, &under);
    }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            strip_->scrollTowards(edge_);
        event->accept();
    }

private:
    HorizontalScroller* strip_;
    HorizontalScroller::Edge edge_;
};

} // namespace

HorizontalScroller::HorizontalScroller(QWidget* content, QWidget* parent, Qt::ScrollBarPolicy indicator)
    : QScrollArea(parent), leadingCue_(new MoreCue(this, Edge::leading)),
      trailingCue_(new MoreCue(this, Edge::trailing))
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
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &HorizontalScroller::placeCues);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &HorizontalScroller::placeCues);
}

void HorizontalScroller::pinLeadingColumn(int width)
{
    pinnedWidth_ = width;
    repin();
    placeCues();
}

void HorizontalScroller::scrollTowards(Edge edge)
{
    QScrollBar* bar = horizontalScrollBar();
    const int page = std::max(bar->singleStep(), viewport()->width() - pinnedWidth_ - MoreCue::width);
    bar->setValue(bar->value() + (edge == Edge::leading ? -page : page));
}

void HorizontalScroller::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeCues();
}

// Over the viewport's edges, the leading one beside the pinned column; each shown while the content
// goes on beyond it.
void HorizontalScroller::placeCues()
{
    const QScrollBar* bar = horizontalScrollBar();
    const QRect shown = viewport()->geometry();
    leadingCue_->setGeometry(shown.left() + pinnedWidth_, shown.top(), MoreCue::width, shown.height());
    trailingCue_->setGeometry(shown.right() + 1 - MoreCue::width, shown.top(), MoreCue::width, shown.height());
    leadingCue_->setVisible(bar->value() > bar->minimum());
    trailingCue_->setVisible(bar->value() < bar->maximum());
    leadingCue_->raise();
    trailingCue_->raise();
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
