/*
 * Keeps secrets as items of the desktop keyring, waiting for the answer to each libsecret call.
 * Each operation opens the service anew and has the default collection unlocked before it searches
 * or stores, because only then does an empty search mean an absent entry. Storing and searching
 * describe an account by the same attributes, which is how an item is found again. What GLib hands
 * over is held by owners that release it on every way out.
 */
#include "vesko_play/platform/linux/secret_service_vault.h"

#include <libsecret/secret.h>

#include <memory>
#include <optional>
#include <string>

namespace vesko::platform {
namespace {

constexpr const char* SECRET_SERVICE_NAME = "org.freedesktop.secrets";

// The release function is part of the type, so the owner stores nothing but the pointer, and
// `unique_ptr` does not call it for null.
template <auto release>
struct Releaser {
    template <class T>
    void operator()(T* pointer) const
    {
        release(pointer);
    }
};
template <class T, auto release = g_object_unref>
using Owned = std::unique_ptr<T, Releaser<release>>;

// Gives the two-argument release of a list the one-argument form that `Releaser` calls. The
// references to the items go together with the nodes.
void free_objects(GList* list)
{
    g_list_free_full(list, g_object_unref);
}
using ObjectList = Owned<GList, free_objects>;

/// Receives the error of one GLib call.
class Failure {
public:
    Failure() = default;
    Failure(const Failure&) = delete;
    Failure& operator=(const Failure&) = delete;
    ~Failure() { g_clear_error(&error_); }

    // For one call only: GLib expects the error to be unset when a call begins.
    GError** out() { return &error_; }
    explicit operator bool() const { return error_ != nullptr; }

private:
    GError* error_ = nullptr;
};

// The table owns copies of names and values and frees them itself, so `account` need neither be
// terminated nor outlive it. Changing a name or value here would orphan the items already stored.
Owned<GHashTable, g_hash_table_unref> attributes_of(std::string_view account)
{
    Owned<GHashTable, g_hash_table_unref> table(
        g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    const auto add = [&table](const char* name, std::string_view value) {
        g_hash_table_insert(table.get(), g_strdup(name), g_strndup(value.data(), value.size()));
    };
    add("service", KEYRING_SERVICE);
    add("username", account);
    return table;
}

/// Some keyrings hide their items while locked, so finding nothing proves nothing until the
/// default collection is open.
bool unlock_default_collection(SecretService* service)
{
    Failure failure;
    const Owned<SecretCollection> collection(secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, failure.out()));
    if (!collection) {
        return !failure; // None yet: the first write creates it.
    }
    if (secret_collection_get_locked(collection.get()) == FALSE) {
        return true;
    }
    // A list of one node on the stack, lent for the call, so it must not be freed. The result is
    // the number of objects unlocked: a dismissed prompt gives 0 and counts as a failure.
    GList locked{.data = collection.get(), .next = nullptr, .prev = nullptr};
    return secret_service_unlock_sync(service, &locked, nullptr, nullptr, nullptr) > 0;
}

/// The service, once the user has unlocked it if need be; null otherwise.
Owned<SecretService> open_service()
{
    Owned<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr));
    if (service && !unlock_default_collection(service.get())) {
        service.reset();
    }
    return service;
}

/// The items filed under `account`, or nothing on a failure. The simpler password lookup is of no
/// use here: it reports a dismissed unlock prompt as "not found".
std::optional<ObjectList> find_items(std::string_view account)
{
    const Owned<SecretService> service = open_service();
    if (!service) {
        return std::nullopt;
    }
    Failure failure;
    // Without the flag for all matches the search returns one item at most, so looking at the
    // first is enough. The unlock flag covers an item in a locked collection other than the
    // default one.
    ObjectList items(secret_service_search_sync(service.get(), nullptr, attributes_of(account).get(),
                                                SECRET_SEARCH_UNLOCK, nullptr, failure.out()));
    // A null list is also what a search without matches returns; only the error tells the two
    // apart.
    if (failure) {
        return std::nullopt;
    }
    return items;
}

// The list must not be empty: GLib's empty list is a null pointer, which callers rule out first.
SecretItem* first_item(const ObjectList& items)
{
    return static_cast<SecretItem*>(items->data);
}

/// A bus that does not answer may have a keyring, which is no reason to do without it.
bool may_list_secret_service(GDBusConnection* bus, const char* method)
{
    const Owned<GVariant, g_variant_unref> reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, nullptr,
        G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    if (!reply) {
        return true;
    }
    const Owned<GVariant, g_variant_unref> list(g_variant_get_child_value(reply.get(), 0));
    // Only the array is freed here. The strings still belong to `list`, which therefore has to
    // outlive `names`.
    const Owned<const gchar*, g_free> names(g_variant_get_strv(list.get(), nullptr));
    return g_strv_contains(names.get(), SECRET_SERVICE_NAME) != FALSE;
}

} // namespace

bool SecretServiceVault::is_offered()
{
    const Owned<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    // A keyring that is installed but not yet running appears only among the activatable names,
    // hence the second question. Without a session bus the answer is no, whereas a bus that fails
    // to reply counts as yes.
    return bus
           && (may_list_secret_service(bus.get(), "ListNames")
               || may_list_secret_service(bus.get(), "ListActivatableNames"));
}

VaultEntry SecretServiceVault::read(std::string_view account)
{
    const std::optional<ObjectList> items = find_items(account);
    if (!items) {
        return {VaultStatus::Failed};
    }
    if (!*items) {
        return {VaultStatus::Absent};
    }
    // The search did not ask for secrets, so the item arrives without its own; it has to be loaded
    // before it can be taken out below.
    if (secret_item_load_secret_sync(first_item(*items), nullptr, nullptr) == FALSE) {
        return {VaultStatus::Failed};
    }
    const Owned<SecretValue, secret_value_unref> value(secret_item_get_secret(first_item(*items)));
    gsize size = 0;
    const gchar* const bytes = secret_value_get(value.get(), &size);
    // The explicit size preserves null bytes, and the string is a copy because `bytes` ends with
    // `value`.
    return {VaultStatus::Found, std::string(bytes, size)};
}

bool SecretServiceVault::write(std::string_view account, std::string_view secret)
{
    const Owned<SecretService> service = open_service();
    if (!service) {
        return false;
    }
    // The label is what a keyring manager shows; lookups go by the attributes.
    const std::string label = std::string(KEYRING_SERVICE).append(": ").append(account);
    const Owned<SecretValue, secret_value_unref> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    // An item with the same attributes in this collection is updated rather than doubled.
    return secret_service_store_sync(service.get(), nullptr, attributes_of(account).get(),
                                     SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, nullptr)
           != FALSE;
}

bool SecretServiceVault::remove(std::string_view account)
{
    const std::optional<ObjectList> items = find_items(account);
    // A failed search is false, a search without a match is true, and otherwise the deletion
    // decides.
    return items && (!*items || secret_item_delete_sync(first_item(*items), nullptr, nullptr) != FALSE);
}

} // namespace vesko::platform
