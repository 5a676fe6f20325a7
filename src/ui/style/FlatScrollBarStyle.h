#pragma once

#include <QProxyStyle>

namespace vantrel {

// The application's style over Fusion. A scroll bar is drawn flat, a rounded handle
// in the text colour lightly tinted over whatever lies behind it, and the two arrows, at the places
// and sizes Fusion gives them; a bar with nothing to scroll shows nothing. Fusion fills the whole
// groove and handle with gradients, which costs milliseconds on every repaint of a long page's bar
// (each time the page's height changes). And Fusion's own dotted focus frame and its highlighted outline
// of the default button are left out: the application's focus mark is the one mark of the focused
// control. The menu bar, reached from the keyboard, lights its current item and underlines its
// mnemonics, which it hides while it is not in use.
class FlatScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes ownership of `base`.
    explicit FlatScrollBarStyle(QStyle* base);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace vantrel
