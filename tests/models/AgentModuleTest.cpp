/*
 * Pins the names by which modules and languages are stored and parsed. Lookups go from enum to
 * text and back, both directly and through JSON, and the two paths differ in how they refuse: a
 * direct lookup returns nullopt, while JSON decoding throws.
 */
#include "models/AgentModule.h"
#include "models/AppLanguage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AgentModule, RawValuesAreTheCaseNamesInCatalogOrder)
{
    // Order matters as well as content, so a module moved within the catalog fails here even if
    // its name stays the same.
    std::vector<std::string_view> raws;
    for (const auto module : allAgentModules)
        raws.push_back(rawValue(module));
    EXPECT_EQ(
        raws,
        (std::vector<std::string_view>{"limitUpPulse", "dragonTigerTopology", "heatRadar", "marketTrend",
                                       "dragonTigerWatch", "industryMatrix", "cashFlowAudit", "financialHealth"}));
    // The way back: each name must lead to the module it came from, which also rules out two
    // modules sharing one name.
    for (const auto module : allAgentModules)
        EXPECT_EQ(agentModule(rawValue(module)), module) << rawValue(module);
}

TEST(AgentModule, OnlyTheExactRawValueNamesAModule)
{
    for (const char* raw : {"LimitUpPulse", "limit_up_pulse", "", " heatRadar", "heatradar"})
        EXPECT_EQ(agentModule(raw), std::nullopt) << '"' << raw << '"';
}

TEST(AgentModule, JsonIsTheRawValueAndUnknownNamesAreRejected)
{
    EXPECT_EQ(nlohmann::json(AgentModule::dragonTigerWatch).dump(), "\"dragonTigerWatch\"");
    EXPECT_EQ(nlohmann::json::parse("\"dragonTigerWatch\"").get<AgentModule>(), AgentModule::dragonTigerWatch);
    // These texts are all valid JSON, so parse succeeds and it is get that throws, for a wrong
    // case, a number and null alike.
    for (const char* text : {"\"DragonTigerWatch\"", "3", "null"})
        EXPECT_THROW(nlohmann::json::parse(text).get<AgentModule>(), nlohmann::json::exception) << text;
}

TEST(AppLanguage, ChineseComesFirstAndOnlyExactRawValuesDecode)
{
    EXPECT_EQ(allAppLanguages[0], AppLanguage::zh);
    EXPECT_EQ(allAppLanguages[1], AppLanguage::en);
    EXPECT_EQ(appLanguage("en"), AppLanguage::en);
    EXPECT_EQ(appLanguage("zh"), AppLanguage::zh);
    EXPECT_EQ(appLanguage("EN"), std::nullopt);
    EXPECT_EQ(nlohmann::json(AppLanguage::en).dump(), "\"en\"");
    EXPECT_EQ(nlohmann::json::parse("\"zh\"").get<AppLanguage>(), AppLanguage::zh);
    EXPECT_THROW(nlohmann::json::parse("\"fr\"").get<AppLanguage>(), nlohmann::json::exception);
}

} // namespace
} // namespace vantrel
