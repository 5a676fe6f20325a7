#pragma once

#include <QApplication>
#include <QMouseEvent>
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
