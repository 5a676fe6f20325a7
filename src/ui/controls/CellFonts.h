#pragma once

#include <QFont>

namespace vantrel {

// The fonts that painted cells are drawn in, made once for every screen: a font is costly to make.
struct CellFonts {
    QFont name; // callout
    QFont strongName; // callout, medium weight
    QFont caption;
    QFont figures; // caption, tabular digits
    QFont small; // caption2
    QFont smallFigures; // caption2, tabular digits

    static const CellFonts& shared();
};

} // namespace vantrel
