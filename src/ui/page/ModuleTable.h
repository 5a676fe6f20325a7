#pragma once

#include "models/AgentModule.h"
#include "models/L10nStrings.h"

#include <QString>

#include <string>

namespace vantrel {

// What every view shows of a module: its glyph, and the interface-table fields of its name and
// description. The header, the sidebar, the module grid and the command menu all take it from here.
struct ModuleTableRow {
    AgentModule module;
    const char* icon; // glyph name (Glyphs)
    std::string L10nStrings::*name;
    std::string L10nStrings::*subtitle;
};

const ModuleTableRow& moduleTableRow(AgentModule module);
QString moduleIcon(AgentModule module);
QString moduleName(AgentModule module, const L10nStrings& texts);
QString moduleSubtitle(AgentModule module, const L10nStrings& texts);

} // namespace vantrel
