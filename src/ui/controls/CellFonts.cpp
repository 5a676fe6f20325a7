/*
 * Builds the fonts on the first call and hands every caller the same set.
 */
#include "ui/controls/CellFonts.h"

#include "ui/style/TextStyles.h"

namespace vantrel {

const CellFonts& CellFonts::shared()
{
    // The initialisers follow the order of the struct's fields.
    static const CellFonts fonts{
        TextStyles::font(TextStyle::callout),  TextStyles::font(TextStyle::callout, QFont::Medium),
        TextStyles::font(TextStyle::caption),  TextStyles::font(TextStyle::caption, Digits::tabular),
        TextStyles::font(TextStyle::caption2), TextStyles::font(TextStyle::caption2, Digits::tabular),
    };
    return fonts;
}

} // namespace vantrel
