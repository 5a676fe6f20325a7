/*
 * Fits a line to a width by trying the given font, then smaller pixel sizes, then an ellipsis at
 * the smallest.
 */
#include "ui/text/TextFit.h"

#include "ui/text/TextAdvance.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace vantrel::TextFit {

Line oneLine(const QFont& font, const QString& text, qreal advance, int width, qreal minimumScale)
{
    if (advance <= width)
        return {font, text};
    if (advance <= 0 || minimumScale >= 1.0)
        return {font, elided(font, text, width)};
    QFont scaled = font;
    const int base = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Rounded up so that no size falls below the scale: a base of 13 at 0.8 gives 10.4, so 12 and
    // 11 are tried and 11 is the cut size.
    const int smallest = std::max(1, static_cast<int>(std::ceil(base * minimumScale)));
    for (int size = base - 1; size >= smallest; --size) {
        scaled.setPixelSize(size);
        if (TextAdvance::of(scaled, text) <= width)
            return {scaled, text};
    }
    scaled.setPixelSize(smallest);
    return {scaled, elided(scaled, text, width)};
}

QString elided(const QFont& font, const QString& text, qreal width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

} // namespace vantrel::TextFit
