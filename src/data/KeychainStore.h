#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace vantrel {

// What a read of one account's item found.
struct SecretRead {
    enum class Outcome {
        found, // `secret` holds the stored text
        absent, // no item, or one whose content is empty or no plain UTF-8 text
        unreadable, // the service could not be asked, gave no answer in time, or keeps the item locked
    };
    Outcome outcome = Outcome::absent;
    std::string secret;

    static SecretRead found(std::string text) { return {Outcome::found, std::move(text)}; }
    static SecretRead absent() { return {Outcome::absent, {}}; }
    static SecretRead unreadable() { return {Outcome::unreadable, {}}; }
    std::optional<std::string> text() const { return outcome == Outcome::found ? std::optional(secret) : std::nullopt; }
    friend bool operator==(const SecretRead&, const SecretRead&) = default;
};

// Text secrets of the user's account in the Secret Service (libsecret), one item per account,
// identified by the attributes service = "io.vantrel.Vantrel" and account. Nothing is kept in memory:
// every call goes to the service. The calls block (an unlock prompt may come up) and may run on any
// thread but the main one; a requested `stop` cancels the call under way, which then ends as the
// service's failure does.
struct KeychainStore {
    static constexpr std::string_view service = "io.vantrel.Vantrel";

    // Statuses of setSecret and deleteSecret.
    static constexpr std::int32_t success = 0;
    static constexpr std::int32_t invalidParameter = -50;
    static constexpr std::int32_t notAvailable = -25291; // no Secret Service, locked, or the store refused

    // The account's item, told apart: found (returned untrimmed), absent, or unreadable. A lookup that
    // gives nothing is followed by a search that unlocks nothing, so a locked item is told from none.
    static SecretRead read(const std::string& account, std::stop_token stop = {});

    // The text of read() when found; none otherwise.
    static std::optional<std::string> secret(const std::string& account);

    // Replaces the account's item with `secret` in one step of the service, so a failed save keeps the
    // old item. An empty secret, or one that is no UTF-8 text without NUL, returns invalidParameter and
    // changes nothing; a failure of the service returns notAvailable.
    static std::int32_t setSecret(const std::string& secret, const std::string& account, std::stop_token stop = {});

    // Deletes the account's item. Returns success once the service holds no item of the account (a
    // missing item included), read back after the deletion; notAvailable when the service cannot be
    // reached or still holds the item (a locked keyring keeps its items).
    static std::int32_t deleteSecret(const std::string& account, std::stop_token stop = {});
};

} // namespace vantrel
