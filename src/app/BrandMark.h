#pragma once

#include <QRectF>
#include <QWidget>

namespace vantrel {

// The program's logo: a rounded square outlined in the accent colour, optionally tinted inside, around a
// taller rising candle on the left and a shorter falling candle on the right.
class BrandMark : public QWidget {
    Q_OBJECT
public:
    struct Candle {
        QRectF body;
        QRectF wick;
    };
    // Where everything lies in a square of side `size`.
    struct Geometry {
        QRectF frame;
        qreal cornerRadius;
        qreal lineWidth;
        Candle rising;
        Candle falling;
    };
    static Geometry geometry(qreal size);
    static void paint(QPainter& painter, qreal size, bool filled);

    BrandMark(qreal size, bool filled, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
    bool filled_;
};

} // namespace vantrel
