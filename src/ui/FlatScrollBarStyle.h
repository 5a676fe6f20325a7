#pragma once

#include <QProxyStyle>

namespace vantrel {

// The application's style over Fusion, with two changes: a scroll bar is drawn flat, a rounded handle
// in the text colour lightly tinted over whatever lies behind it, and the two arrows, at the places
// and sizes Fusion gives them; a bar with nothing to scroll shows nothing. Fusion fills the whole
// groove and handle with gradients, which costs milliseconds on every repaint of a long page's bar
// (each time the page's height changes). And Fusion's own dotted focus frame is left out: the
// application's focus mark is the one mark of the focused control.
class FlatScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes ownership of `base`.
    explicit FlatScrollBarStyle(QStyle* base);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace vantrel
