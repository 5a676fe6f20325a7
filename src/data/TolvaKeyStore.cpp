/*
 * Resolves the API key at call time, the stored keychain text first and the default second, and
 * packages that lookup as a callback.
 */
#include "data/TolvaKeyStore.h"

namespace vantrel {

std::optional<std::string> TolvaKeyStore::key(const std::optional<std::string>& defaultKey, std::stop_token stop,
                                              KeychainQueue& keychain)
{
    if (auto stored = keychain.read(account, std::move(stop)).text())
        return stored;
    return defaultKey;
}

TolvaClient::KeyProvider TolvaKeyStore::provider(std::optional<std::string> defaultKey,
                                                 std::shared_ptr<KeychainQueue> keychain)
{
    // The callback owns the default key and shares the queue, so it can outlive the caller's own
    // copies.
    return [defaultKey = std::move(defaultKey), keychain = std::move(keychain)](std::stop_token stop) {
        return key(defaultKey, std::move(stop), *keychain);
    };
}

} // namespace vantrel
