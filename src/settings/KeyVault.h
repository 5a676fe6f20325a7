#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantrel {

// Where the data tab keeps the user's own API key. The program's vault is the keychain item that the
// market-data client reads for every request; tests hand in one of their own.
struct KeyVault {
    // The stored key; none when there is none, it cannot be read, or it is empty.
    std::function<std::optional<std::string>()> read;
    // Replaces the stored key; the keychain status, KeychainStore::success meaning stored.
    std::function<std::int32_t(const std::string& key)> store;
    // Deletes the stored key; the keychain status, KeychainStore::success meaning none is left.
    std::function<std::int32_t()> remove;

    // The keychain item of TolvaKeyStore::account.
    static KeyVault keychain();
};

} // namespace vantrel
