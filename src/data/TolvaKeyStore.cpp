#include "data/TolvaKeyStore.h"

#include "data/KeychainStore.h"

namespace vantrel {

std::optional<std::string> TolvaKeyStore::key(const std::optional<std::string>& defaultKey)
{
    if (auto stored = KeychainStore::secret(account))
        return stored;
    return defaultKey;
}

TolvaClient::KeyProvider TolvaKeyStore::provider(std::optional<std::string> defaultKey)
{
    return [defaultKey = std::move(defaultKey)] { return key(defaultKey); };
}

} // namespace vantrel
