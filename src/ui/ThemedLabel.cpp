/*
 * Shows plain text in a theme colour, drawing a simple single line itself and leaving every other
 * case to QLabel. Both ways of painting take the colour from the widget's palette, which
 * applyColor refreshes when the tint or the appearance changes.
 */
#include "ui/ThemedLabel.h"

#include <QPainter>

namespace vantrel {

ThemedLabel::ThemedLabel(TextStyle style, Tint color, QWidget* parent) : ThemedLabel(QString(), style, color, parent) {}

ThemedLabel::ThemedLabel(const QString& text, TextStyle style, Tint color, QWidget* parent)
    : QLabel(parent), color_(color)
{
    // Set before the text, because QLabel's default format guesses whether a text is markup.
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

bool ThemedLabel::isOneLine() const
{
    // An indent of -1 is QLabel's default and amounts to none as long as there is no frame, so
    // both are tested together.
    return !wordWrap() && isEnabled() && frameWidth() == 0 && indent() <= 0 &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) &&
           layoutDirection() == Qt::LeftToRight &&
           !text().contains(u'\n') && !text().isRightToLeft();
}

void ThemedLabel::paintEvent(QPaintEvent* event)
{
    if (!isOneLine()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    const int m = margin();
    // QLabel's margin is not part of contentsRect, so it is taken off here.
    ShapedLine::reuse(line_, text(), font()).draw(painter, contentsRect().adjusted(m, m, -m, -m), alignment());
}

} // namespace vantrel
