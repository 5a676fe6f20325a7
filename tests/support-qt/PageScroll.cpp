/*
 * Finds a screen's page and reads its scrolling in the coordinates of the page's content. The
 * other functions go through pageOf, except pageAtRest, which watches the property animations
 * below the screen.
 */
#include "support-qt/PageScroll.h"

#include "support-qt/QtTestHelpers.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

namespace vantrel::testing {

QScrollArea* pageOf(const QWidget& screen)
{
    // Scroll areas deeper in the screen are passed over. Without a direct one this is null, which
    // pagePosition and topShows do not accept.
    return screen.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

int pagePosition(const QWidget& screen)
{
    return pageOf(screen)->verticalScrollBar()->value();
}

bool topShows(const QWidget& screen, const QWidget& widget)
{
    const QScrollArea* page = pageOf(screen);
    const int top = widget.mapTo(page->widget(), QPoint(0, 0)).y();
    const int position = page->verticalScrollBar()->value();
    // At position 200 with a viewport 400 high, tops from 200 to 599 count.
    return widget.isVisible() && top >= position && top < position + page->viewport()->height();
}

bool pageAtRest(const QWidget& screen)
{
    const auto scrolling = [&screen] {
        for (const QPropertyAnimation* animation : screen.findChildren<QPropertyAnimation*>())
            if (animation->state() == QAbstractAnimation::Running)
                return true;
        return false;
    };
    // A reveal waits a turn or two of the event loop for the page's layout before it starts.
    for (int turn = 0; turn < 4; ++turn)
        QApplication::processEvents();
    // The animations are looked up anew on each check, so one created meanwhile counts too.
    return waitUntil([&] { return !scrolling(); });
}

} // namespace vantrel::testing
