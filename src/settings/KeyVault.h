#pragma once

#include "data/KeychainQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vantrel {

// What the vault could tell of the user's own key.
enum class StoredKey {
    none, // no key of the user's own (or one that is empty or no text)
    present, // a key the requests send
    unreadable, // the keychain is locked or cannot be reached: whatever is stored cannot be read
};

// Where the data tab keeps the user's own API key. The program's vault is the keychain item that the
// market-data client reads for every request, through the same serialised, bounded queue; tests hand
// in one of their own. Every operation returns at once; its `done` may come on any thread, even
// before the operation returns.
struct KeyVault {
    std::function<void(std::function<void(StoredKey)> done)> read;
    // Replaces the stored key; the keychain status, KeychainStore::success meaning stored.
    std::function<void(const std::string& key, std::function<void(std::int32_t)> done)> store;
    // Deletes the stored key; the keychain status, KeychainStore::success meaning none is left.
    std::function<void(std::function<void(std::int32_t)> done)> remove;

    // The keychain item of TolvaKeyStore::account, through `queue`.
    static KeyVault keychain(std::shared_ptr<KeychainQueue> queue = KeychainQueue::system());
};

} // namespace vantrel
