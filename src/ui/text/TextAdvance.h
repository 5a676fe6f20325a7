#pragma once

#include <QFont>
#include <QString>

namespace vantrel::TextAdvance {

// The advance of `text` in `font` on the screen, as QFontMetricsF gives it. Shaping a text is the
// dearest part of building a row of figures, and a rebuilt card shows mostly the texts it showed
// before (the other language, the other selection), so the widths measured on the main thread are
// kept for the whole program, and forgotten all at once when there are too many.
qreal of(const QFont& font, const QString& text);

} // namespace vantrel::TextAdvance
