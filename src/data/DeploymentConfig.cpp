#include "data/DeploymentConfig.h"

#include <fstream>
#include <iterator>

namespace vantrel {
namespace {

std::optional<std::string> nonEmptyText(const json::JsonNode& node, std::string_view key)
{
    auto text = node.optional<std::string>(key);
    if (text && text->empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return std::nullopt;
    return text;
}

} // namespace

DeploymentConfig DeploymentConfig::fromJson(const json::JsonNode& node)
{
    DeploymentConfig config;
    config.apiBaseURL = nonEmptyText(node, "apiBaseURL");
    config.defaultAPIKey = nonEmptyText(node, "defaultAPIKey");
    config.apiKeyPrefix = nonEmptyText(node, "apiKeyPrefix");
    return config;
}

DeploymentConfig DeploymentConfig::load(const std::filesystem::path& settingsDirectory)
{
    const auto text = readWholeFile(settingsDirectory / fileName);
    if (!text)
        return {};
    try {
        return json::decodeDocument<DeploymentConfig>(*text);
    } catch (const json::DecodeError&) {
        return {};
    }
}

std::string DeploymentConfig::baseURL() const { return apiBaseURL.value_or(VANTREL_API_BASE_URL); }

} // namespace vantrel
