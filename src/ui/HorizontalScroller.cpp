/*
 * Derives the area's size from its content: the height follows the content's hint, while the width
 * may shrink to nothing and scrolling covers the difference.
 */
#include "ui/HorizontalScroller.h"

#include <QEvent>
#include <QScrollBar>

namespace vantrel {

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
}

QSize HorizontalScroller::sizeHint() const
{
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    // The bar's height counts whatever its policy: content of 600 by 80 with a bar 12 high asks
    // for 600 by 92.
    return {content.width(), content.height() + horizontalScrollBar()->sizeHint().height()};
}

bool HorizontalScroller::eventFilter(QObject* watched, QEvent* event)
{
    // QScrollArea filters its content's events once setWidget has run, which is how the request
    // arrives here.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

QSize HorizontalScroller::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

} // namespace vantrel
