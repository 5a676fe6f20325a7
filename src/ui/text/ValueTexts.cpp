/*
 * Turns an optional number or text into the text and colour of a one-line display. Construction
 * and later updates take the same route: a static function works out the pair without needing a
 * widget, and a helper writes it to the view. A value therefore looks the same whichever way it
 * arrives.
 */
#include "ui/text/ValueTexts.h"

#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "ui/style/SignColor.h"

namespace vantrel {
namespace {

void display(FittedText& view, const ValuePresentation& shown)
{
    view.setText(shown.text);
    view.setColor(shown.color);
}

void prepare(FittedText& view)
{
    view.setDigits(Digits::tabular);
}

} // namespace

ValuePresentation ChangeText::present(std::optional<double> value, bool isPercent)
{
    if (!value)
        return {missingValueText, ThemeColor::text};
    // The caller says which scale it holds: 0.05 as a fraction and 5 as a percentage both become 5
    // here.
    const double percent = isPercent ? *value : *value * 100;
    return {QString::fromStdString(NumberFormat::percent(percent)), signColor(percent, NaNColor::down)};
}

ChangeText::ChangeText(std::optional<double> value, bool isPercent, QWidget* parent)
    : FittedText(ThemeColor::text, parent)
{
    prepare(*this);
    setValue(value, isPercent);
}

void ChangeText::setValue(std::optional<double> value, bool isPercent)
{
    display(*this, present(value, isPercent));
}

ValuePresentation MoneyText::present(std::optional<double> value, bool isSigned)
{
    if (!value)
        return {missingValueText, ThemeColor::text};
    QString text = QString::fromStdString(MoneyFormat::yuan(*value));
    // Zero gets no plus, and neither does NaN, as comparing it gives false.
    if (isSigned && *value > 0)
        text.prepend(QLatin1Char('+'));
    return {text, isSigned ? signColor(*value, NaNColor::down) : ThemeColor::text};
}

MoneyText::MoneyText(std::optional<double> value, bool isSigned, QWidget* parent) : FittedText(ThemeColor::text, parent)
{
    prepare(*this);
    setValue(value, isSigned);
}

void MoneyText::setValue(std::optional<double> value, bool isSigned)
{
    display(*this, present(value, isSigned));
}

ValuePresentation ValueText::present(const std::optional<QString>& text, Tint color)
{
    // A missing text becomes the dash; an empty one is shown as it is, in the caller's colour.
    if (!text)
        return {missingValueText, ThemeColor::disabled};
    return {*text, color};
}

ValueText::ValueText(std::optional<QString> text, Tint color, QWidget* parent) : FittedText(color, parent)
{
    prepare(*this);
    setValue(text, color);
}

void ValueText::setValue(const std::optional<QString>& text, Tint color)
{
    display(*this, present(text, color));
}

} // namespace vantrel
