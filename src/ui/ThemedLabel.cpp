#include "ui/ThemedLabel.h"

namespace vantrel {

ThemedLabel::ThemedLabel(TextStyle style, Tint color, QWidget* parent) : ThemedLabel(QString(), style, color, parent) {}

ThemedLabel::ThemedLabel(const QString& text, TextStyle style, Tint color, QWidget* parent)
    : QLabel(parent), color_(color)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    TextStyles::apply(this, style);
    applyColor();
    Theme::onAppearanceChanged(this, [this] { applyColor(); });
}

void ThemedLabel::setColor(Tint color)
{
    if (color_ == color)
        return;
    color_ = color;
    applyColor();
}

void ThemedLabel::setWrapping(bool wrapping)
{
    setWordWrap(wrapping);
    // A wrapping label takes the width it is offered and grows in height; it is never cut.
    setSizePolicy(wrapping ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ThemedLabel::applyColor()
{
    QPalette own = palette();
    own.setColor(QPalette::WindowText, Theme::color(color_));
    own.setColor(QPalette::Text, Theme::color(color_));
    setPalette(own);
}

} // namespace vantrel
