/*
 * Works out a segment's fill, caption colour and font from its state, and provides the heavier
 * font used for measuring.
 */
#include "ui/controls/SegmentLook.h"

namespace vantrel {

SegmentLook SegmentLook::of(const QFont& base, ThemeColor resting, bool selected, bool enabled, bool pressed)
{
    SegmentLook look;
    // The selected caption is drawn in the very font that segments are measured in, so it fits the
    // measured width.
    look.font = selected ? measuringFont(base) : base;
    if (selected) {
        look.fill = Theme::color(enabled ? ThemeColor::text : ThemeColor::disabled);
        look.caption = Theme::color(ThemeColor::background);
    } else {
        look.fill = Qt::transparent;
        look.caption = Theme::color(enabled ? resting : ThemeColor::disabled);
    }
    if (pressed)
        look.caption.setAlphaF(look.caption.alphaF() * 0.55f);
    return look;
}

QFont SegmentLook::measuringFont(const QFont& base)
{
    QFont font = base;
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace vantrel
