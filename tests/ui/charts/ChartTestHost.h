#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

namespace vantrel::testing {

// A shown window holding one chart with room above it, so a tooltip that rises above the chart has
// somewhere to go.
class ChartHost {
public:
    static constexpr int roomAbove = 80;

    explicit ChartHost(QWidget* chart, int width = 600)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, roomAbove, 20, 20);
        layout->addWidget(chart);
        window.resize(width + 40, chart->sizeHint().height() + roomAbove + 20);
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
};

// What a shown window holds now, as its backing store has it.
inline QImage shownPixels(QWidget& window)
{
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// The bounds of what differs between two shots of a window within `area` of `chart`, in the chart's
// coordinates: what a change of the chart drew there.
inline QRect changedPixels(const QImage& before, const QImage& after, QWidget* chart, const QRect& area)
{
    const QPoint offset = chart->mapTo(chart->window(), QPoint(0, 0));
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint at = QPoint(x, y) + offset;
            if (after.rect().contains(at) && before.rect().contains(at) && after.pixel(at) != before.pixel(at))
                changed |= QRect(x, y, 1, 1);
        }
    return changed;
}

inline void hover(QWidget* chart, QPointF position)
{
    QTest::mouseMove(chart, position.toPoint());
    QApplication::processEvents();
}

inline void leave(QWidget* chart)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(chart, &event);
    QApplication::processEvents();
}

inline void click(QWidget* chart, QPointF position)
{
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, position.toPoint());
    QApplication::processEvents();
}

} // namespace vantrel::testing
