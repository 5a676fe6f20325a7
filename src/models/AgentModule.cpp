/*
 * Translates analysis modules to and from their persisted names. Encoding uses the switch in
 * rawValue(), while parsing and decoding search allAgentModules, so a new module needs an entry in
 * both.
 */
#include "models/AgentModule.h"

#include "models/RawValueCodec.h"

namespace vantrel {

// The views refer to string literals and stay valid for the whole run.
std::string_view rawValue(AgentModule module)
{
    switch (module) {
    case AgentModule::limitUpPulse:
        return "limitUpPulse";
    case AgentModule::dragonTigerTopology:
        return "dragonTigerTopology";
    case AgentModule::heatRadar:
        return "heatRadar";
    case AgentModule::marketTrend:
        return "marketTrend";
    case AgentModule::dragonTigerWatch:
        return "dragonTigerWatch";
    case AgentModule::industryMatrix:
        return "industryMatrix";
    case AgentModule::cashFlowAudit:
        return "cashFlowAudit";
    case AgentModule::financialHealth:
        return "financialHealth";
    }
    // Reached only by a value that is no enumerator, such as a cast integer; its name is empty.
    return {};
}

std::optional<AgentModule> agentModule(std::string_view raw)
{
    return detail::caseNamed(allAgentModules, raw);
}

void to_json(nlohmann::json& json, AgentModule module)
{
    json = std::string(rawValue(module));
}

void from_json(const nlohmann::json& json, AgentModule& module)
{
    module = detail::decodeCase(json, allAgentModules, "AgentModule");
}

} // namespace vantrel
