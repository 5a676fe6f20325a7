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

// What the user typed, put back into the field it was typed in exactly as it is.
inline QString typedText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace vantrel
