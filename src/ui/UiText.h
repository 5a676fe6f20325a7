#pragma once

#include "data/UnicodeText.h"

#include <QString>

#include <string>

namespace vantrel {

// A text of the core (UTF-8) as shown in a view. Names, reasons and messages from the market-data
// service are shown as text: the controls and bidirectional overrides they may carry are left out.
inline QString uiText(const std::string& text)
{
    return QString::fromStdString(UnicodeText::withoutHiddenControls(text));
}

// A text of several lines (a report), shown as uiText does but with its line breaks.
inline QString uiLines(const std::string& text)
{
    return QString::fromStdString(UnicodeText::withoutHiddenControls(text, true));
}

// "—" for every missing number or text, in both languages.
inline const QString missingValueText = QStringLiteral("\u2014");

// A name from the service (a stock's, a sector's, a trader's) as uiText shows it, or "—" when nothing
// of it is left to see: an empty name, or one made only of controls, shows no empty cell.
inline QString uiName(const std::string& name)
{
    const QString shown = uiText(name);
    return shown.isEmpty() ? missingValueText : shown;
}

// What the user typed, put back into the field it was typed in exactly as it is.
inline QString typedText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace vantrel
