#include "ui/input/FocusMark.h"

#include "ui/style/Theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace vantrel {
namespace {

constexpr qreal ringRadius = 5;

// Paints the ring over its parent, the marked control, and lets every mouse event through to it.
class Ring : public QWidget {
public:
    explicit Ring(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        Theme::onAppearanceChanged(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FocusMark::paint(painter, rect());
    }
};

constexpr const char* drawnByControlProperty = "vantrelDrawsFocusMark";

bool drawsOwnMark(const QWidget* widget)
{
    return widget->property(drawnByControlProperty).toBool();
}

bool isKeyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// A page's scroll area takes the focus only to hold it while no control does: it is no control.
bool takesMark(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->inherits("QScrollArea") && !widget->isWindow();
}

// The control that stands for `widget`: a field that is the focus proxy of its spin box or combo box
// is marked as that box.
QWidget* proxyOwner(QWidget* widget)
{
    while (widget->parentWidget() && widget->parentWidget()->focusProxy() == widget)
        widget = widget->parentWidget();
    return widget;
}

// The part of `widget` that its scroll areas show, in its own coordinates: a line of a table wider than
// its strip is ringed where it shows, so that the ring is whole.
QRect ringedPart(const QWidget& widget)
{
    QRect shown = widget.rect();
    for (const QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
            area && area->viewport()->isAncestorOf(&widget))
            shown &= QRect(widget.mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    return shown.isEmpty() ? widget.rect() : shown;
}

// The tab bar of a tab bar or of a tab widget.
QTabBar* tabBarOf(QWidget& widget)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget))
        return tabs->tabBar();
    return qobject_cast<QTabBar*>(&widget);
}

// Where the ring stands on `widget`: round the current tab of a tab bar or tab widget (which span the
// whole window), round what shows of any other control.
QRect ringBounds(QWidget& widget)
{
    if (const QTabBar* bar = tabBarOf(widget); bar && bar->currentIndex() >= 0)
        return bar->tabRect(bar->currentIndex()).translated(bar->mapTo(&widget, QPoint(0, 0)));
    return ringedPart(widget);
}

} // namespace

FocusMark* FocusMark::instance_ = nullptr;

void FocusMark::install(QApplication& application)
{
    if (instance_)
        return;
    instance_ = new FocusMark(&application);
    application.installEventFilter(instance_);
}

QWidget* FocusMark::markedWidget()
{
    return instance_ ? instance_->marked_.data() : nullptr;
}

bool FocusMark::isRing(const QWidget* widget)
{
    return widget && instance_ && instance_->ring_ == widget;
}

void FocusMark::drawnByControl(QWidget* control)
{
    control->setProperty(drawnByControlProperty, true);
}

void FocusMark::paint(QPainter& painter, const QRectF& bounds)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::color(ThemeColor::accent), ringWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal half = ringWidth / 2.0;
    const QRectF inside = bounds.adjusted(half, half, -half, -half);
    const qreal radius = std::min({ringRadius, inside.width() / 2, inside.height() / 2});
    painter.drawRoundedRect(inside, radius, radius);
    painter.restore();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        fromKeyboard_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        fromKeyboard_ = false;
        unmark();
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            focusArrived(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched->isWidgetType() && proxyOwner(static_cast<QWidget*>(watched)) == marked_ &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            unmark();
        break;
    }
    case QEvent::Show:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            freshWindow_ = static_cast<QWidget*>(watched);
        break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::LayoutRequest:
        // The marked control, or what scrolls it, has changed: the ring follows what shows of it.
        if (marked_ && ring_ && ring_->parentWidget() == marked_ && watched->isWidgetType() &&
            (watched == marked_ || static_cast<QWidget*>(watched)->isAncestorOf(marked_)))
            ring_->setGeometry(ringBounds(*marked_));
        break;
    default:
        break;
    }
    return false;
}

void FocusMark::focusArrived(QWidget* focused, Qt::FocusReason reason)
{
    QWidget* widget = proxyOwner(focused);
    if (reason == Qt::MouseFocusReason)
        fromKeyboard_ = false;
    // A window opened from the keyboard marks the control its first focus goes to.
    const bool opened = reason == Qt::ActiveWindowFocusReason && freshWindow_ && freshWindow_ == widget->window();
    if (opened) {
        freshWindow_ = nullptr;
        if (fromKeyboard_ && takesMark(widget)) {
            mark(widget);
            return;
        }
    }
    // Back from another window or a pop-up, the control keeps the mark it had.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        if (widget != marked_)
            unmark();
        return;
    }
    if (focused == QApplication::focusWidget() && takesMark(widget) && (isKeyboardReason(reason) || fromKeyboard_))
        mark(widget);
    else
        unmark();
}

void FocusMark::mark(QWidget* widget)
{
    if (marked_ && marked_ != widget)
        unmark();
    marked_ = widget;
    if (drawsOwnMark(widget)) {
        repaint(widget);
        return;
    }
    if (!ring_)
        ring_ = new Ring(widget);
    else if (ring_->parentWidget() != widget)
        ring_->setParent(widget);
    ring_->setGeometry(ringBounds(*widget));
    ring_->raise();
    ring_->show();
    disconnect(followTab_);
    if (QTabBar* bar = tabBarOf(*widget))
        followTab_ =
            connect(bar, &QTabBar::currentChanged, ring_, [this, widget] { ring_->setGeometry(ringBounds(*widget)); });
}

void FocusMark::unmark()
{
    disconnect(followTab_);
    if (ring_)
        ring_->hide();
    if (marked_ && drawsOwnMark(marked_))
        repaint(marked_);
    marked_ = nullptr;
}

void FocusMark::repaint(QWidget* widget)
{
    widget->update();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->update();
}

} // namespace vantrel
