/*
 * Turns a text style, or a bare pixel size, into a QFont whose family is picked from lists of
 * preferred ones by what is installed. The font() overloads lead down to the one taking a pixel
 * size, which adds the fallback family and records the result in a shared list of distinct fonts.
 * Families are looked up once, on first use, so the application object must exist by then and
 * fonts installed later go unnoticed.
 */
#include "ui/style/TextStyles.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace vantrel {
namespace {

const QStringList interfaceFamilies{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                                    QStringLiteral("DejaVu Sans")};
const QStringList monospacedFamilies{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC"),
                                     QStringLiteral("Noto Sans Mono")};

// The order of the list is the order of preference. With none installed, the system's general
// family is returned for either list.
QString firstInstalled(const QStringList& candidates)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : candidates)
        if (installed.contains(family))
            return family;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

bool hasTabularFigures(const QString& family)
{
    QFont font(family);
    // Measured large so that small differences show: a "1" 50 wide beside a "0" 56 wide differs by
    // 6, far over the tolerance, and rules the family out.
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit)
        if (qAbs(metrics.horizontalAdvance(QLatin1Char(digit)) - zero) > 0.01)
            return false;
    return true;
}

// The list itself lives as long as the program, but adding a font may move its elements, so hold
// no pointer or iterator into it.
std::vector<QFont>& fontsMade()
{
    static std::vector<QFont> fonts;
    return fonts;
}

// Notes the font among those made, once. Fonts are made on the main thread only.
QFont askedFor(QFont font)
{
    std::vector<QFont>& fonts = fontsMade();
    // Every label and chart asks for its fonts: the numbers first, the family's text only for a likely match.
    const auto same = [&font](const QFont& known) {
        return known.pixelSize() == font.pixelSize() && known.weight() == font.weight() &&
            known.styleHint() == font.styleHint() && known.family() == font.family();
    };
    if (std::none_of(fonts.begin(), fonts.end(), same))
        fonts.push_back(font);
    return font;
}

// Keeps CJK text in the interface family when the figures come from another one.
QFont withFamilies(const QString& primary, int pixelSize, QFont::Weight weight)
{
    QFont font(primary);
    // The primary family comes first, so the interface family serves only the characters the
    // primary lacks.
    QStringList families{primary};
    if (primary != TextStyles::family())
        families << TextStyles::family();
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

int TextStyles::pixelSize(TextStyle style)
{
    switch (style) {
    case TextStyle::caption2:
        return 10;
    case TextStyle::caption:
        return 11;
    case TextStyle::callout:
        return 12;
    case TextStyle::body:
    case TextStyle::headline:
        return 13;
    case TextStyle::title3:
        return 15;
    case TextStyle::title2:
        return 17;
    case TextStyle::title:
        return 22;
    }
    // Reached only by a value outside the enum, which gets the body size.
    return 13;
}

QFont::Weight TextStyles::defaultWeight(TextStyle style)
{
    return style == TextStyle::headline ? QFont::DemiBold : QFont::Normal;
}

QFont TextStyles::font(TextStyle style, Digits digits)
{
    // A headline, for example, becomes 13 pixels in demi-bold.
    return font(style, defaultWeight(style), digits);
}

QFont TextStyles::font(TextStyle style, QFont::Weight weight, Digits digits)
{
    return font(pixelSize(style), weight, digits);
}

QFont TextStyles::font(int pixelSize, QFont::Weight weight, Digits digits)
{
    return askedFor(withFamilies(digits == Digits::tabular ? tabularFamily() : family(), pixelSize, weight));
}

const std::vector<QFont>& TextStyles::fontsAskedFor()
{
    return fontsMade();
}

QFont TextStyles::monospaced(int pixelSize)
{
    static const QString family = firstInstalled(monospacedFamilies);
    QFont font = withFamilies(family, pixelSize, QFont::Normal);
    // Set before askedFor(), which compares the hint too, so that the recorded font equals the
    // returned one.
    font.setStyleHint(QFont::Monospace);
    return askedFor(font);
}

QString TextStyles::family()
{
    static const QString family = firstInstalled(interfaceFamilies);
    return family;
}

QString TextStyles::tabularFamily()
{
    static const QString family = [] {
        // The interface family is tried first, and by name, since it may be the system's fallback
        // and stand in neither list. Without any match the figures stay in that family, evenly
        // wide or not.
        QStringList candidates{TextStyles::family()};
        candidates << interfaceFamilies << monospacedFamilies;
        const QStringList installed = QFontDatabase::families();
        for (const QString& candidate : candidates)
            if (installed.contains(candidate) && hasTabularFigures(candidate))
                return candidate;
        return TextStyles::family();
    }();
    return family;
}

QFont TextStyles::applicationFont()
{
    return font(TextStyle::body);
}

// Sets the font explicitly, so the widget no longer takes family, size or weight from its parent.
void TextStyles::apply(QWidget* widget, TextStyle style, QFont::Weight weight, Digits digits)
{
    widget->setFont(font(style, weight, digits));
}

void TextStyles::apply(QWidget* widget, TextStyle style, Digits digits)
{
    widget->setFont(font(style, digits));
}

} // namespace vantrel
