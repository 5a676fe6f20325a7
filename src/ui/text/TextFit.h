#pragma once

#include <QFont>
#include <QString>

namespace vantrel::TextFit {

// A one-line text as it is shown in a width: the font it is drawn in and what is left of it.
struct Line {
    QFont font;
    QString shown;
};

// `text`, whose advance in `font` is `advance`, fitted to `width`: whole in `font` where it fits, else
// whole in the largest pixel size down to `minimumScale` of the font's at which it fits, else in that
// least size and cut with an ellipsis.
Line oneLine(const QFont& font, const QString& text, qreal advance, int width, qreal minimumScale);

// `text` cut at its end with an ellipsis to what fits `width` in `font`; the whole text where it fits.
QString elided(const QFont& font, const QString& text, qreal width);

} // namespace vantrel::TextFit
