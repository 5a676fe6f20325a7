/*
 * Loads the deployment settings and separates three outcomes: no file gives an empty config, a
 * usable file gives its values, and an unusable one gives only a note naming it. load reads the
 * text, has the JSON decoder build the object through fromJson, then resolves the certificate
 * path.
 */
#include "data/DeploymentConfig.h"

#include "data/AtomicFile.h"
#include "data/JsonDecoder.h"

namespace vantrel {
namespace {

// An empty string becomes absent, so that value_or in baseURL falls back instead of keeping "".
std::optional<std::string> nonEmptyText(const json::JsonNode& node, std::string_view key)
{
    auto text = node.optional<std::string>(key);
    if (text && text->empty())
        return std::nullopt;
    return text;
}

// No values, and the file named as unusable.
DeploymentConfig unusableAt(const std::filesystem::path& file, std::optional<std::error_code> readFailure)
{
    DeploymentConfig config;
    config.unusable = UnusableDeployment{.file = file, .readFailure = readFailure};
    return config;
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
    const std::filesystem::path file = settingsDirectory / fileName;
    std::error_code readFailure;
    const auto text = AtomicFile::read(file, AtomicFile::smallFileLimit, &readFailure);
    if (!text) {
        // symlink_status does not follow links, so a dangling link counts as present and is
        // reported as unusable.
        if (std::error_code missing; !std::filesystem::exists(std::filesystem::symlink_status(file, missing)))
            return {}; // none there, which is no fault
        return unusableAt(file, readFailure);
    }
    try {
        auto config = json::decodeDocument<DeploymentConfig>(*text);
        // Joining keeps an absolute path as it is: "ca.pem" lands in the settings directory,
        // "/etc/ca.pem" stays.
        if (config.downloadCAFile)
            config.downloadCAFile = settingsDirectory / *config.downloadCAFile;
        return config;
    } catch (const json::DecodeError&) {
        // The read succeeded, so there is no error code to pass on.
        return unusableAt(file, std::nullopt);
    }
}

std::string DeploymentConfig::baseURL() const
{
    return apiBaseURL.value_or(VANTREL_API_BASE_URL);
}

} // namespace vantrel
