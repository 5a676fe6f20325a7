#pragma once

#include "data/KeychainQueue.h"
#include "data/TolvaClient.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace vantrel {

// Picks the API key the client sends: the user's key from the keychain, otherwise the deployment's
// default key (DeploymentConfig::defaultAPIKey). No key is built into the program.
struct TolvaKeyStore {
    static constexpr const char* account = "tolva.apikey";

    // The keychain item of `account` when present and not empty, otherwise `defaultKey`: also when
    // the keychain is locked, unreachable or gives no answer within the queue's bound, and when
    // `stop` is requested while waiting. Concurrent calls share one read of the keychain.
    static std::optional<std::string> key(const std::optional<std::string>& defaultKey, std::stop_token stop = {},
                                          KeychainQueue& keychain = *KeychainQueue::system());

    // The client's key provider: key(defaultKey, stop, keychain), read anew at every request.
    static TolvaClient::KeyProvider provider(std::optional<std::string> defaultKey,
                                             std::shared_ptr<KeychainQueue> keychain = KeychainQueue::system());
};

} // namespace vantrel
