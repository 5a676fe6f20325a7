#include "ui/layout/PageReveal.h"

#include "ui/input/ReadingOrder.h"
#include "ui/page/ScreenWidgets.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace vantrel {
namespace {

constexpr int animationMs = 180;

// The page's scroll area: the outermost one around `widget` (a sideways strip may sit inside it).
QScrollArea* pageAround(QWidget* widget)
{
    QScrollArea* page = nullptr;
    for (QWidget* level = widget->parentWidget(); level; level = level->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(level);
            area && area->widget() && area->widget()->isAncestorOf(widget))
            page = area;
    return page;
}

// The page the owner shows on, found from the owner or its children.
QScrollArea* pageOf(QObject* owner)
{
    auto* widget = qobject_cast<QWidget*>(owner);
    if (!widget)
        return nullptr;
    if (auto* direct = widget->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        return direct;
    return pageAround(widget);
}

} // namespace

PageReveal::PageReveal(QObject* owner) : QObject(owner) {}

int PageReveal::target(int position, int viewport, int top)
{
    // Whatever the card's height now: a card still loading grows downwards into the room kept below.
    const int opening = std::clamp(openingHeight, 0, std::max(viewport - 2 * edgeMargin, 0));
    if (top < position)
        return top - edgeMargin; // above the view: the page goes up to its top
    if (top + opening > position + viewport)
        return top + opening + edgeMargin - viewport; // below: down until its opening shows
    return position;
}

void PageReveal::expect()
{
    page_ = pageOf(parent());
    if (animation_)
        animation_->stop();
    forget();
    if (!page_)
        return;
    expected_ = page_->verticalScrollBar()->value();
    ++click_;
    // Every later press, wherever it lands, is the user going on to something else.
    watchPresses();
}

void PageReveal::forget()
{
    expected_.reset();
    watchPresses();
}

bool PageReveal::isMoving() const
{
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void PageReveal::watchPresses()
{
    const bool needed = expected_ || isMoving();
    if (needed == watching_)
        return;
    watching_ = needed;
    if (needed)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PageReveal::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // What stands under the pointer now is not what the user aimed at when the press set off.
    if (isMoving() && widget && page_ && page_->isAncestorOf(widget))
        return true;
    if (type == QEvent::MouseButtonPress)
        forget();
    return QObject::eventFilter(watched, event);
}

void PageReveal::reveal(QWidget* card)
{
    if (!expected_ || !card)
        return;
    // After what is queued for the page: the card's layout and every level above it.
    QTimer::singleShot(0, this, [this, card = QPointer<QWidget>(card), click = click_] {
        if (!expected_ || click != click_)
            return; // a later click awaits its own card, or none does
        const int expected = *expected_;
        forget();
        if (!card || !page_ || !card->isVisible() || page_->verticalScrollBar()->value() != expected)
            return; // the user has scrolled since the click
        ScreenWidgets::settlePage(card);
        scrollTo(*page_, *card);
    });
}

void PageReveal::afterClick(std::function<QWidget*()> card)
{
    expect();
    if (!expected_)
        return;
    // The card is named once the click's change has been shown.
    QTimer::singleShot(0, this, [this, card = std::move(card)] { reveal(card()); });
}

void PageReveal::scrollTo(QScrollArea& page, QWidget& card)
{
    QScrollBar* bar = page.verticalScrollBar();
    const int top = card.mapTo(page.widget(), QPoint(0, 0)).y();
    const int goal = std::clamp(target(bar->value(), page.viewport()->height(), top), bar->minimum(), bar->maximum());
    if (goal == bar->value())
        return;
    auto* animation = new QPropertyAnimation(bar, "value", this);
    connect(
        animation, &QAbstractAnimation::finished, this,
        [this, page = QPointer<QScrollArea>(&page), card = QPointer<QWidget>(&card)] {
            if (page && card)
                followWithFocus(*page, *card);
        });
    connect(animation, &QAbstractAnimation::stateChanged, this, [this] { watchPresses(); });
    animation->setDuration(animationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(goal);
    // The user's own scrolling takes over at once.
    connect(bar, &QScrollBar::valueChanged, animation, [animation](int value) {
        if (value != animation->currentValue().toInt())
            animation->stop();
    });
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    watchPresses();
}

void PageReveal::followWithFocus(QScrollArea& page, QWidget& card)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !page.widget()->isAncestorOf(focused) || card.isAncestorOf(focused) || &card == focused)
        return;
    const auto inView = [&page](const QWidget& widget) {
        const QRect shown(widget.mapTo(page.viewport(), QPoint(0, 0)), widget.size());
        return page.viewport()->rect().intersects(shown);
    };
    if (inView(*focused))
        return;
    for (QWidget* control : ReadingOrder::controls(card))
        if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) && inView(*control)) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    card.setFocus(Qt::OtherFocusReason);
}

} // namespace vantrel
