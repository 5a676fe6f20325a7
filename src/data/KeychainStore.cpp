/*
 * Reads, stores and deletes secrets through libsecret's blocking calls, each item found by the
 * service name and an account. Every operation first refuses text libsecret cannot carry, then
 * ties the stop token to a GCancellable for the length of the call. Since libsecret reports a
 * missing item and a locked one alike, reading and deleting follow up with a search that tells
 * them apart. Errors are reduced to an outcome or a status code; their text is dropped.
 */
#include "data/KeychainStore.h"

#include <libsecret/secret.h>

namespace vantrel {
namespace {

// Items match on service and account alone, whatever schema name wrote them.
const SecretSchema* schema()
{
    // Built once, on first use, and kept to the end of the process, so it is never unreferenced.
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
bool isPlainUtf8(std::string_view text)
{
    // With an explicit length, GLib also rejects a NUL inside the text: "ab", NUL, "c" fails,
    // where c_str() would silently pass on "ab". Empty text passes, so callers that mind must
    // check for it.
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// A GCancellable that a stop request cancels, from whichever thread asks.
class Cancellation {
public:
    // The cancellable is made first because the link may use it at once: if stop was already
    // requested, the callback runs during construction and the keychain call starts out cancelled.
    explicit Cancellation(const std::stop_token& stop)
        : cancellable_(g_cancellable_new()), link_(stop, Cancel{cancellable_})
    {}
    ~Cancellation() { g_object_unref(cancellable_); }
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    GCancellable* get() const { return cancellable_; }

private:
    struct Cancel {
        GCancellable* cancellable;
        void operator()() const { g_cancellable_cancel(cancellable); }
    };
    GCancellable* cancellable_;
    std::stop_callback<Cancel> link_;
};

// Whether the service holds an item of the account, locked or not; none when it cannot be asked.
std::optional<bool> hasItem(const std::string& account, GCancellable* cancellable)
{
    GError* error = nullptr;
    // Searches without the unlock flag, so it raises no prompt of its own; locked items are still
    // listed.
    GList* items = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, cancellable, &error, "service",
                                               serviceName().c_str(), "account", account.c_str(), nullptr);
    // The error must be looked at first, because an empty result is a null list as well. An error
    // gives none, a null list false, one item or more true.
    const std::optional<bool> found = error ? std::nullopt : std::optional(items != nullptr);
    g_list_free_full(items, g_object_unref);
    g_clear_error(&error);
    return found;
}

} // namespace

SecretRead KeychainStore::read(const std::string& account, std::stop_token stop)
{
    // setSecret refuses such an account, so no item of it can have been stored here.
    if (!isPlainUtf8(account))
        return SecretRead::absent();
    const Cancellation cancellation(stop);
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(schema(), cancellation.get(), &error, "service",
                                                            serviceName().c_str(), "account", account.c_str(), nullptr);
    const bool failed = error != nullptr;
    g_clear_error(&error);
    if (!value) {
        // Nothing came: no item, or one that a locked keyring (its unlock prompt dismissed) keeps.
        if (failed)
            return SecretRead::unreadable();
        const std::optional<bool> held = hasItem(account, cancellation.get());
        // Only a definite false means absent. An empty optional does not equal false, so a failed
        // search counts as unreadable and is not mistaken for a missing secret.
        return held == false ? SecretRead::absent() : SecretRead::unreadable();
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // An item that is empty or not plain UTF-8 also reads as absent.
    SecretRead read = SecretRead::absent();
    if (bytes && length > 0 && isPlainUtf8(std::string_view(bytes, length)))
        read = SecretRead::found(std::string(bytes, length));
    // Released only after the copy above, since `bytes` points into the value.
    secret_value_unref(value);
    return read;
}

std::optional<std::string> KeychainStore::secret(const std::string& account)
{
    return read(account).text();
}

std::int32_t KeychainStore::setSecret(const std::string& secret, const std::string& account, std::stop_token stop)
{
    // An empty secret is refused because read() would report it as absent even though storing it
    // had succeeded.
    if (secret.empty() || !isPlainUtf8(secret) || !isPlainUtf8(account))
        return invalidParameter;
    const std::string label = "Vantrel " + account;
    const Cancellation cancellation(stop);
    GError* error = nullptr;
    // An item with the same service and account in the default collection is updated, not doubled.
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       secret.c_str(), cancellation.get(), &error, "service",
                                                       serviceName().c_str(), "account", account.c_str(), nullptr);
    g_clear_error(&error);
    return stored ? success : notAvailable;
}

std::int32_t KeychainStore::deleteSecret(const std::string& account, std::stop_token stop)
{
    if (!isPlainUtf8(account))
        return invalidParameter;
    const Cancellation cancellation(stop);
    GError* error = nullptr;
    // Clearing answers "nothing deleted" alike for a missing item and for one a locked keyring keeps.
    secret_password_clear_sync(schema(), cancellation.get(), &error, "service", serviceName().c_str(), "account",
                               account.c_str(), nullptr);
    // An error leaves open whether anything was deleted, so it is reported without a search.
    if (error) {
        g_clear_error(&error);
        return notAvailable;
    }
    // Success means the item is known to be gone, so deleting one that never existed succeeds too.
    // If a locked keyring still holds it, the search gives true and the answer is notAvailable, as
    // it is when the search itself fails.
    return hasItem(account, cancellation.get()) == false ? success : notAvailable;
}

} // namespace vantrel
