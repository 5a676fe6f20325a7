#include "ui/text/HoverText.h"

#include "ui/input/FocusMark.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QWidget>

namespace vantrel::HoverText {
namespace {

// The deepest widget under `pos` inside the part of `row` that takes no mouse events: what the pointer
// rests on, though Qt only tells the row. The keyboard's focus ring lies over it all and is passed by.
QWidget* contentAt(QWidget* row, QPoint pos)
{
    QWidget* at = row;
    bool transparent = false;
    for (;;) {
        QWidget* next = nullptr;
        const QPoint local = at->mapFrom(row, pos);
        const QObjectList& children = at->children();
        for (auto child = children.rbegin(); child != children.rend() && !next; ++child) {
            auto* widget = qobject_cast<QWidget*>(*child);
            if (widget && !widget->isWindow() && widget->isVisible() && !FocusMark::isRing(widget) &&
                widget->geometry().contains(local) &&
                (transparent || widget->testAttribute(Qt::WA_TransparentForMouseEvents)))
                next = widget;
        }
        if (!next)
            return at;
        at = next;
        transparent = true;
    }
}

class ContentHover : public QObject {
public:
    explicit ContentHover(QWidget* row) : QObject(row), row_(row) { row->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != row_ || event->type() != QEvent::ToolTip || forwarding_)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        QWidget* target = contentAt(row_, help->pos());
        if (target == row_)
            return false;
        QHelpEvent forwarded(QEvent::ToolTip, target->mapFrom(row_, help->pos()), help->globalPos());
        {
            const QScopedValueRollback guard(forwarding_, true);
            QCoreApplication::sendEvent(target, &forwarded);
        }
        // Moves inside the row never reach the content, so a tip shown for another part is put away here.
        if (!forwarded.isAccepted())
            QToolTip::hideText();
        help->accept();
        return true;
    }

private:
    QWidget* row_;
    bool forwarding_ = false;
};

} // namespace

bool answer(const QEvent* event, QWidget* widget, const QString& fullText)
{
    return answer(event, widget, fullText, widget->rect());
}

bool answer(const QEvent* event, QWidget* widget, const QString& fullText, const QRect& area)
{
    if (event->type() != QEvent::ToolTip || fullText.isEmpty())
        return false;
    QToolTip::showText(static_cast<const QHelpEvent*>(event)->globalPos(), fullText, widget, area);
    return true;
}

void reachContent(QWidget* row)
{
    new ContentHover(row);
}

} // namespace vantrel::HoverText
