#pragma once

#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"

#include <QAbstractButton>

namespace vantrel {

// A button without a bezel: only its glyph or its text, in a theme colour, dimmed while pressed.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    // A glyph button, `glyphSize` pixels square.
    PlainButton(QString glyph, Tint color, int glyphSize, QWidget* parent = nullptr);
    // A text button in the given style.
    PlainButton(TextStyle style, Tint color, QWidget* parent = nullptr);

    void setColor(Tint color);
    Tint color() const { return color_; }
    const QString& glyph() const { return glyph_; }
    void setGlyph(const QString& glyph);
    // Room round the glyph on every side, inside the button: its focus ring then stands clear of it.
    void setGlyphMargin(int margin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString glyph_;
    int glyphSize_ = 0;
    int glyphMargin_ = 0;
    Tint color_;
};

} // namespace vantrel
