#include "ui/text/TextAdvance.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <vector>

namespace vantrel::TextAdvance {

namespace {

constexpr qsizetype keptWidths = 20'000;

struct FontWidths {
    QFont font;
    QHash<QString, qreal> widths;
};

// The fallback families decide the widths of CJK texts, so two fonts are the same only with them.
bool sameFont(const QFont& a, const QFont& b)
{
    return a == b && a.families() == b.families();
}

} // namespace

qreal of(const QFont& font, const QString& text)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return QFontMetricsF(font).horizontalAdvance(text);
    // A screen uses a handful of fonts: a short list beats hashing a font's description.
    static std::vector<FontWidths> byFont;
    static qsizetype kept = 0;
    auto entry =
        std::find_if(byFont.begin(), byFont.end(), [&](const FontWidths& e) { return sameFont(e.font, font); });
    if (entry == byFont.end())
        entry = byFont.insert(byFont.end(), FontWidths{font, {}});
    if (const auto found = entry->widths.constFind(text); found != entry->widths.cend())
        return *found;
    if (kept >= keptWidths) {
        byFont.clear();
        kept = 0;
        return of(font, text);
    }
    ++kept;
    return entry->widths.insert(text, QFontMetricsF(font).horizontalAdvance(text)).value();
}

} // namespace vantrel::TextAdvance
