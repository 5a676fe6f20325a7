#include "data/KeychainStore.h"

#include <libsecret/secret.h>

namespace vantrel {
namespace {

// Items match on service and account alone, whatever schema name wrote them.
const SecretSchema* schema()
{
    static const SecretSchema* const instance =
        secret_schema_new("io.vantrel.Vantrel.Secret", SECRET_SCHEMA_DONT_MATCH_NAME, "service",
                          SECRET_SCHEMA_ATTRIBUTE_STRING, "account", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
    return instance;
}

const std::string& serviceName()
{
    static const std::string name(KeychainStore::service);
    return name;
}

// Text libsecret can carry: valid UTF-8 without NUL bytes.
bool isPlainUtf8(std::string_view text) { return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr); }

} // namespace

std::optional<std::string> KeychainStore::secret(const std::string& account)
{
    if (!isPlainUtf8(account))
        return std::nullopt;
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(schema(), nullptr, &error, "service",
                                                            serviceName().c_str(), "account", account.c_str(), nullptr);
    g_clear_error(&error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::optional<std::string> text;
    if (bytes && length > 0 && isPlainUtf8(std::string_view(bytes, length)))
        text.emplace(bytes, length);
    secret_value_unref(value);
    return text;
}

std::int32_t KeychainStore::setSecret(const std::string& secret, const std::string& account)
{
    if (secret.empty() || !isPlainUtf8(secret) || !isPlainUtf8(account))
        return invalidParameter;
    const std::string label = "Vantrel " + account;
    GError* error = nullptr;
    const gboolean stored =
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
                                   "service", serviceName().c_str(), "account", account.c_str(), nullptr);
    g_clear_error(&error);
    return stored ? success : notAvailable;
}

std::int32_t KeychainStore::deleteSecret(const std::string& account)
{
    if (!isPlainUtf8(account))
        return invalidParameter;
    GError* error = nullptr;
    // Clearing answers "nothing deleted" alike for a missing item and for one a locked keyring keeps.
    secret_password_clear_sync(schema(), nullptr, &error, "service", serviceName().c_str(), "account",
                               account.c_str(), nullptr);
    if (error) {
        g_clear_error(&error);
        return notAvailable;
    }
    GList* left = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error, "service",
                                              serviceName().c_str(), "account", account.c_str(), nullptr);
    const bool gone = !error && !left;
    g_list_free_full(left, g_object_unref);
    g_clear_error(&error);
    return gone ? success : notAvailable;
}

} // namespace vantrel
