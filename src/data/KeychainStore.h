#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Text secrets of the user's account in the Secret Service (libsecret), one item per account,
// identified by the attributes service = "io.vantrel.Vantrel" and account. Nothing is kept in memory:
// every call goes to the service. The calls block and may run on any thread.
struct KeychainStore {
    static constexpr std::string_view service = "io.vantrel.Vantrel";

    // Statuses of setSecret and deleteSecret.
    static constexpr std::int32_t success = 0;
    static constexpr std::int32_t invalidParameter = -50;
    static constexpr std::int32_t notAvailable = -25291; // no Secret Service, locked, or the store refused

    // The stored text; none when there is no item, the service cannot be read, the bytes are not
    // valid UTF-8 (or hold a NUL), or the text is empty. Returned untrimmed.
    static std::optional<std::string> secret(const std::string& account);

    // Replaces the account's item with `secret` in one step of the service, so a failed save keeps the
    // old item. An empty secret, or one that is no UTF-8 text without NUL, returns invalidParameter and
    // changes nothing; a failure of the service returns notAvailable.
    static std::int32_t setSecret(const std::string& secret, const std::string& account);

    // Deletes the account's item. Returns success once the service holds no item of the account (a
    // missing item included), read back after the deletion; notAvailable when the service cannot be
    // reached or still holds the item (a locked keyring keeps its items).
    static std::int32_t deleteSecret(const std::string& account);
};

} // namespace vantrel
