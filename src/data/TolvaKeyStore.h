#pragma once

#include "data/TolvaClient.h"

#include <optional>
#include <string>

namespace vantrel {

// Picks the API key the client sends: the user's key from the keychain, otherwise the deployment's
// default key (DeploymentConfig::defaultAPIKey). No key is built into the program.
struct TolvaKeyStore {
    static constexpr const char* account = "tolva.apikey";

    // The keychain item of `account` when present and not empty, otherwise `defaultKey`.
    static std::optional<std::string> key(const std::optional<std::string>& defaultKey);

    // The client's key provider: key(defaultKey), read anew at every request.
    static TolvaClient::KeyProvider provider(std::optional<std::string> defaultKey);
};

} // namespace vantrel
