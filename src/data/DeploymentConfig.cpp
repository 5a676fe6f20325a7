#include "data/DeploymentConfig.h"

#include "data/AtomicFile.h"

namespace vantrel {
namespace {

std::optional<std::string> nonEmptyText(const json::JsonNode& node, std::string_view key)
{
    auto text = node.optional<std::string>(key);
    if (text && text->empty())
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
    if (auto caFile = nonEmptyText(node, "downloadCAFile"))
        config.downloadCAFile = std::filesystem::path(std::move(*caFile));
    return config;
}

DeploymentConfig DeploymentConfig::load(const std::filesystem::path& settingsDirectory)
{
    const auto text = AtomicFile::read(settingsDirectory / fileName, AtomicFile::smallFileLimit);
    if (!text)
        return {};
    try {
        auto config = json::decodeDocument<DeploymentConfig>(*text);
        if (config.downloadCAFile)
            config.downloadCAFile = settingsDirectory / *config.downloadCAFile;
        return config;
    } catch (const json::DecodeError&) {
        return {};
    }
}

std::string DeploymentConfig::baseURL() const { return apiBaseURL.value_or(VANTREL_API_BASE_URL); }

} // namespace vantrel
