/*
 * Maps each module to its glyph name and to the fields of the text table that hold its name and
 * description. The rows are constant and hold member pointers rather than texts, so one table
 * serves every language: the caller passes the strings in force, and the lookups read the field
 * from those.
 */
#include "ui/page/ModuleTable.h"

#include "ui/UiText.h"

#include <array>

namespace vantrel {
namespace {

// In AgentModule order.
const std::array<ModuleTableRow, 8> rows{{
    {AgentModule::limitUpPulse, "waveform.path.ecg", &L10nStrings::limitUpPulseName,
     &L10nStrings::limitUpPulseSubtitle},
    {AgentModule::dragonTigerTopology, "point.3.connected.trianglepath.dotted", &L10nStrings::dragonTigerTopologyName,
     &L10nStrings::dragonTigerTopologySubtitle},
    {AgentModule::heatRadar, "dot.radiowaves.left.and.right", &L10nStrings::heatRadarName,
     &L10nStrings::heatRadarSubtitle},
    {AgentModule::marketTrend, "chart.xyaxis.line", &L10nStrings::marketTrendName, &L10nStrings::marketTrendSubtitle},
    {AgentModule::dragonTigerWatch, "eye.trianglebadge.exclamationmark", &L10nStrings::dragonTigerWatchName,
     &L10nStrings::dragonTigerWatchSubtitle},
    {AgentModule::industryMatrix, "circle.hexagongrid", &L10nStrings::industryMatrixName,
     &L10nStrings::industryMatrixSubtitle},
    {AgentModule::cashFlowAudit, "banknote", &L10nStrings::cashFlowAuditName, &L10nStrings::cashFlowAuditSubtitle},
    {AgentModule::financialHealth, "stethoscope", &L10nStrings::financialHealthName,
     &L10nStrings::financialHealthSubtitle},
}};

} // namespace

const ModuleTableRow& moduleTableRow(AgentModule module)
{
    // The enumerator's value is the index, so value 2 gets the third row, `heatRadar`. Nothing
    // compares the row's own `module` with the argument: a module added or moved in the
    // enumeration needs its row at the same position.
    return rows[static_cast<std::size_t>(module)];
}

QString moduleIcon(AgentModule module)
{
    return QString::fromLatin1(moduleTableRow(module).icon);
}

QString moduleName(AgentModule module, const L10nStrings& texts)
{
    // Member access binds tighter than `.*`, so the row's pointer is fetched first and then
    // applied to `texts`.
    return uiText(texts.*moduleTableRow(module).name);
}

QString moduleSubtitle(AgentModule module, const L10nStrings& texts)
{
    return uiText(texts.*moduleTableRow(module).subtitle);
}

} // namespace vantrel
