#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace vantrel {

// The eight analysis modules, in the order of the sidebar, the module grid and the module menu.
// Persisted by raw value, which is the case name.
enum class AgentModule {
    limitUpPulse,
    dragonTigerTopology,
    heatRadar,
    marketTrend,
    dragonTigerWatch,
    industryMatrix,
    cashFlowAudit,
    financialHealth,
};

inline constexpr std::array<AgentModule, 8> allAgentModules = {
    AgentModule::limitUpPulse,  AgentModule::dragonTigerTopology, AgentModule::heatRadar,
    AgentModule::marketTrend,   AgentModule::dragonTigerWatch,    AgentModule::industryMatrix,
    AgentModule::cashFlowAudit, AgentModule::financialHealth,
};

std::string_view rawValue(AgentModule module);

// The module whose raw value is exactly `raw` (case-sensitive); none for any other text.
std::optional<AgentModule> agentModule(std::string_view raw);

// JSON form: the raw value as a single string; decoding a string that names no module throws.
void to_json(nlohmann::json& json, AgentModule module);
void from_json(const nlohmann::json& json, AgentModule& module);

} // namespace vantrel
