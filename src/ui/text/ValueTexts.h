#pragma once

#include "ui/text/FittedText.h"

#include <optional>

namespace vantrel {

// The text and colour a value text shows.
struct ValuePresentation {
    QString text;
    Tint color;
    bool operator==(const ValuePresentation&) const = default;
};

// "—" for every missing number or text, in both languages.
inline const QString missingValueText = QStringLiteral("\u2014");

// Single-line value texts with tabular digits, in the font set on or around them, coloured by the
// A-share convention (rising red, falling green). Narrowed, they truncate; they never wrap.

// A change: a percentage (`isPercent`) or a fraction shown as one.
class ChangeText : public FittedText {
    Q_OBJECT
public:
    static ValuePresentation present(std::optional<double> value, bool isPercent);

    ChangeText(std::optional<double> value, bool isPercent, QWidget* parent = nullptr);
    void setValue(std::optional<double> value, bool isPercent);
};

// An amount in yuan with the 万 and 亿 units; `signed` adds "+" and the sign's colour.
class MoneyText : public FittedText {
    Q_OBJECT
public:
    static ValuePresentation present(std::optional<double> value, bool isSigned);

    MoneyText(std::optional<double> value, bool isSigned, QWidget* parent = nullptr);
    void setValue(std::optional<double> value, bool isSigned);
};

// A ready display text, or the dash in the disabled colour when there is none.
class ValueText : public FittedText {
    Q_OBJECT
public:
    static ValuePresentation present(const std::optional<QString>& text, Tint color);

    ValueText(std::optional<QString> text, Tint color, QWidget* parent = nullptr);
    void setValue(const std::optional<QString>& text, Tint color);
};

} // namespace vantrel
