/*
 * Keeps a push button's icon and fixed size in step with its glyph and title. The icon is made in
 * a theme colour, so applyIcon runs again when the glyph or the appearance changes.
 */
#include "ui/SmallButton.h"

#include "ui/AccessibleNames.h"
#include "ui/Glyphs.h"
#include "ui/TextStyles.h"

namespace vantrel {
namespace {
constexpr int glyphSize = 12;
constexpr int buttonHeight = 22;
constexpr int sidePadding = 8;
} // namespace

SmallButton::SmallButton(QString glyph, QWidget* parent) : QPushButton(parent), glyph_(std::move(glyph))
{
    TextStyles::apply(this, TextStyle::callout);
    setIconSize(QSize(glyphSize, glyphSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyIcon();
    Theme::onAppearanceChanged(this, [this] { applyIcon(); });
}

void SmallButton::setGlyph(const QString& glyph)
{
    if (glyph_ == glyph)
        return;
    glyph_ = glyph;
    applyIcon();
}

bool SmallButton::event(QEvent* event)
{
    AccessibleNames::followToolTip(*this, *event);
    return QPushButton::event(event);
}

QSize SmallButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 2 * sidePadding;
    if (!glyph_.isEmpty())
        width += glyphSize;
    // The gap of 5 is added only between a glyph and a title: with a title 30 wide the sum is 16 +
    // 12 + 30 + 5 = 63.
    if (!text().isEmpty())
        width += metrics.horizontalAdvance(text()) + (glyph_.isEmpty() ? 0 : 5);
    return {std::max(width, buttonHeight + 4), buttonHeight};
}

void SmallButton::applyIcon()
{
    setIcon(glyph_.isEmpty() ? QIcon() : Glyphs::icon(glyph_, ThemeColor::text, glyphSize));
    // Gaining or losing the glyph changes the size hint.
    updateGeometry();
}

} // namespace vantrel
