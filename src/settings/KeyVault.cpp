/*
 * Binds the three operations of a KeyVault to one account on a keychain queue. Reads are reduced
 * to a StoredKey, so the caller learns whether a key is there but not its text, while the statuses
 * of saves and removals pass through unchanged. Each closure shares ownership of the queue and so
 * keeps it alive.
 */
#include "settings/KeyVault.h"

#include "data/TolvaKeyStore.h"

namespace vantrel {

namespace {

StoredKey storedKey(const SecretRead& read)
{
    switch (read.outcome) {
    case SecretRead::Outcome::found:
        return StoredKey::present;
    case SecretRead::Outcome::absent:
        return StoredKey::none;
    case SecretRead::Outcome::unreadable:
        break;
    }
    // An unreadable keychain is reported apart from an absent key.
    return StoredKey::unreadable;
}

} // namespace

KeyVault KeyVault::keychain(std::shared_ptr<KeychainQueue> queue)
{
    const std::string account = TolvaKeyStore::account;
    return {
        .read =
            [queue, account](std::function<void(StoredKey)> done) {
                queue->requestRead(account,
                                   [done = std::move(done)](const SecretRead& read) { done(storedKey(read)); });
            },
        .store =
            [queue, account](const std::string& key, std::function<void(std::int32_t)> done) {
                queue->requestStore(key, account, std::move(done));
            },
        .remove = [queue,
                   account](std::function<void(std::int32_t)> done) { queue->requestRemove(account, std::move(done)); },
    };
}

} // namespace vantrel
