/*
 * Draws a push button whose size comes from its own fixed measures and the widest title it may
 * show, not from the style. A new glyph or a theme change goes through applyIcon, which makes the
 * icon again in the current colours and has the layout ask for sizeHint anew.
 */
#include "ui/controls/SmallButton.h"

#include "ui/input/AccessibleNames.h"
#include "ui/style/Glyphs.h"
#include "ui/style/TextStyles.h"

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

void SmallButton::setOtherTitles(QStringList titles)
{
    otherTitles_ = std::move(titles);
    updateGeometry();
}

QSize SmallButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const auto titleWidth = [&](const QString& title) {
        return title.isEmpty() ? 0 : metrics.horizontalAdvance(title) + (glyph_.isEmpty() ? 0 : 5);
    };
    int widest = titleWidth(text());
    for (const QString& title : otherTitles_)
        widest = std::max(widest, titleWidth(title));
    // With a glyph and a title 40 wide this is 16 + 12 + (40 + 5) = 73. With neither glyph nor
    // title it is 16, which the minimum below raises to 26.
    const int width = 2 * sidePadding + (glyph_.isEmpty() ? 0 : glyphSize) + widest;
    return {std::max(width, buttonHeight + 4), buttonHeight};
}

void SmallButton::applyIcon()
{
    setIcon(glyph_.isEmpty() ? QIcon() : Glyphs::icon(glyph_, ThemeColor::text, glyphSize));
    updateGeometry();
}

} // namespace vantrel
