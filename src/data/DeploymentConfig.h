#pragma once

#include "data/JsonDecoderFwd.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace vantrel {

// A "deployment.json" that is there but was not used: why its read failed, or none when it was read
// but holds no valid deployment object.
struct UnusableDeployment {
    std::filesystem::path file;
    std::optional<std::error_code> readFailure;

    bool operator==(const UnusableDeployment&) const = default;
};

// The deployment's settings, read from "deployment.json" in the settings directory:
// {"apiBaseURL": "...", "defaultAPIKey": "...", "apiKeyPrefix": "...", "downloadCAFile": "..."}. A missing file, a missing or
// empty field gives no value; a file that cannot be read (no permission, no regular file, larger than
// AtomicFile::smallFileLimit) or is damaged (no JSON, not an object, a field that is no text) gives
// no values at all, and names the file in `unusable`. The file is the only place a default key
// comes from.
struct DeploymentConfig {
    static constexpr const char* fileName = "deployment.json";

    std::optional<std::string> apiBaseURL;
    std::optional<std::string> defaultAPIKey;
    std::optional<std::string> apiKeyPrefix; // shown in the key field's placeholder
    // Certificates that the data-pack downloads trust besides the system's (a deployment's own
    // authority); a relative path is taken from the settings directory by load().
    std::optional<std::filesystem::path> downloadCAFile;
    std::optional<UnusableDeployment> unusable; // set by load() for a file that is there but unusable

    static DeploymentConfig load(const std::filesystem::path& settingsDirectory);

    // The deployment's base address, else the one chosen at build time (VANTREL_API_BASE_URL);
    // empty when neither names one, which the client refuses as no address.
    std::string baseURL() const;

    static DeploymentConfig fromJson(const json::JsonNode& node);
};

} // namespace vantrel
