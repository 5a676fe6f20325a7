#include "settings/KeyVault.h"

#include "data/KeychainStore.h"
#include "data/TolvaKeyStore.h"

namespace vantrel {

KeyVault KeyVault::keychain()
{
    const std::string account = TolvaKeyStore::account;
    return {
        .read = [account] { return KeychainStore::secret(account); },
        .store = [account](const std::string& key) { return KeychainStore::setSecret(key, account); },
        .remove = [account] { return KeychainStore::deleteSecret(account); },
    };
}

} // namespace vantrel
