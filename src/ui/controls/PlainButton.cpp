/*
 * Draws a button as a bare glyph or a bare text and sizes it to match. An empty glyph name selects
 * the text form, both in sizeHint() and in painting.
 */
#include "ui/controls/PlainButton.h"

#include "ui/input/AccessibleNames.h"
#include "ui/style/Glyphs.h"

#include <QPainter>

namespace vantrel {

PlainButton::PlainButton(QString glyph, Tint color, int glyphSize, QWidget* parent)
    : QAbstractButton(parent), glyph_(std::move(glyph)), glyphSize_(glyphSize), color_(color)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

PlainButton::PlainButton(TextStyle style, Tint color, QWidget* parent) : PlainButton(QString(), color, 0, parent)
{
    // The font set here is the one sizeHint() measures and paintEvent() draws with.
    TextStyles::apply(this, style);
}

void PlainButton::setColor(Tint color)
{
    color_ = color;
    update();
}

void PlainButton::setGlyph(const QString& glyph)
{
    glyph_ = glyph;
    // Swapping one glyph name for another needs no new layout, as the size comes from glyphSize_
    // and the margin.
    update();
}

void PlainButton::setGlyphMargin(int margin)
{
    glyphMargin_ = margin;
    // The margin counts twice in the size hint: a glyph of 16 with margin 4 asks for 24.
    updateGeometry();
    update();
}

bool PlainButton::event(QEvent* event)
{
    AccessibleNames::followToolTip(*this, *event);
    return QAbstractButton::event(event);
}

QSize PlainButton::sizeHint() const
{
    if (!glyph_.isEmpty())
        return {glyphSize_ + 2 * glyphMargin_, glyphSize_ + 2 * glyphMargin_};
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

void PlainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor color = Theme::color(isEnabled() ? color_ : Tint(ThemeColor::disabled));
    // Scales the colour's own alpha, so an opaque colour drops to 0.55 and a translucent one dims
    // in proportion.
    if (isDown())
        color.setAlphaF(color.alphaF() * 0.55f);
    if (!glyph_.isEmpty()) {
        Glyphs::paint(painter, glyph_, rect().adjusted(glyphMargin_, glyphMargin_, -glyphMargin_, -glyphMargin_),
                      color);
        return;
    }
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace vantrel
