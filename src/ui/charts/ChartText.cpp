/*
 * Supplies the charts' fonts, text measurements and number texts in one place. Widths and line
 * heights are rounded up to whole units, so a box sized from them is not a fraction too small for
 * its text.
 */
#include "ui/charts/ChartText.h"

#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "ui/text/TextAdvance.h"

#include <QFontMetricsF>

#include <cmath>

namespace vantrel::ChartText {

QFont axis()
{
    return TextStyles::font(TextStyle::caption2);
}

QFont system(int pixelSize, QFont::Weight weight, Digits digits)
{
    return TextStyles::font(pixelSize, weight, digits);
}

std::vector<QFont> nameFonts()
{
    // A font that charts start writing names in has to be added here by hand; nothing collects
    // them.
    return {system(markNamePixels), system(nodeLabelPixels), system(nodeLabelPixels, QFont::Medium)};
}

QSizeF size(const QFont& font, const QString& text)
{
    return QSizeF(width(font, text), lineHeight(font));
}

double width(const QFont& font, const QString& text)
{
    return std::ceil(TextAdvance::of(font, text));
}

double lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

QString number(double value)
{
    return QString::fromStdString(NumberFormat::number(value));
}

QString yuan(double value)
{
    return QString::fromStdString(MoneyFormat::yuan(value));
}

QString percentAxis(double value)
{
    return number(value) + QLatin1Char('%');
}

} // namespace vantrel::ChartText
