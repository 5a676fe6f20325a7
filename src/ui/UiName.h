#pragma once

#include "ui/UiText.h"
#include "ui/text/ValueTexts.h"

namespace vantrel {

// A name from the service (a stock's, a sector's, a trader's) as uiText shows it, or "—" when nothing
// of it is left to see: an empty name, or one made only of controls, leaves no empty cell.
inline QString uiName(const std::string& name)
{
    const QString shown = uiText(name);
    return shown.isEmpty() ? missingValueText : shown;
}

} // namespace vantrel
