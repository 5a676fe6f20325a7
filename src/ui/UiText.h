#pragma once

#include <QString>

#include <string>

namespace vantrel {

// A text of the core (UTF-8) as shown in a view.
inline QString uiText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace vantrel
