/*
 * Keeps the profile slots, their adult PINs and a separate quick access in the system's credential
 * vault. All slots live in one vault entry, read once into `profiles_cache_`; each change goes
 * through `change_profile`, which edits a copy of one slot and writes the whole set back. Public
 * methods call one another while holding `mutex_`, so it must be a recursive mutex. Methods that
 * return bool report false when the vault cannot be read or written. The quick access has an entry
 * of its own, is not cached, and moves into the first slot when the default set is found empty.
 */
#include "vesko_play/services/profiles/access_store.h"

#include "vesko_play/services/profiles/adult_pin.h"
#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/services/profiles/vault_records.h"
#include "vesko_play/support/crypto.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vesko {
namespace {

using platform::VaultEntry;
using platform::VaultStatus;

constexpr std::string_view PROFILES_KEYRING_ACCOUNT = "perfis-de-listas-v1";
constexpr std::string_view LEGACY_KEYRING_ACCOUNT = "ultimo-acesso";
// An access key that is missing here would survive in the record when `save_profile_edit` changes
// the access.
constexpr std::array ACCESS_KEYS{"type", "server", "username", "password", "origin"};

// The fallback to slot 0 only guards the lookup: callers run inside `change_profile`, which has
// already refused an unknown id.
std::string clean_profile_name(std::string_view profile_id, std::string_view profile_name)
{
    const std::string name = tidy_profile_name(profile_name);
    return name.empty() ? std::string(PROFILE_DEFAULT_NAMES.at(profile_slot(profile_id).value_or(0))) : name;
}

/// A damaged entry, and whatever in it is not a slot, counts as absent.
Json profiles_in(const VaultEntry& entry)
{
    const Json set = record_in(entry).value_or(Json());
    Json profiles = Json::object();
    for (const std::string_view id : PROFILE_IDS) {
        if (const Json& record = field(field(set, "profiles"), id); record.is_object()) {
            profiles[std::string(id)] = record;
        }
    }
    return profiles;
}

void preserve_avatar(const ProfileRecord& former, Json& fields)
{
    if (const std::string path = former.avatar_path(); !path.empty()) {
        fields["avatarPath"] = path;
    }
    if (const std::string mascot = former.mascot_id(); !mascot.empty()) {
        fields["mascotId"] = mascot;
    }
}

// The PIN fields are copied as stored, and only those present, so a profile without a PIN does not
// gain empty ones.
void preserve_adult_pin(const ProfileRecord& former, Json& fields)
{
    for (const char* key : ADULT_PIN_KEYS) {
        if (former.fields.contains(key)) {
            fields[key] = former.fields.at(key);
        }
    }
}

void preserve_list_update(const ProfileRecord& former, Json& fields)
{
    if (former.last_list_update_at() > 0) {
        fields["lastListUpdateAt"] = former.last_list_update_at();
    }
}

} // namespace

// Without a scope the store uses the common entry; each scope gets an entry of its own, named by
// its hash. Changing the prefix or the hash would leave profiles already saved under a name that
// is no longer looked up.
AccessStore::AccessStore(platform::CredentialVault& vault, std::string_view account_scope)
    : vault_(vault),
      profiles_account_(account_scope.empty() ? std::string(PROFILES_KEYRING_ACCOUNT)
                                              : "perfis-conta-v1-" + crypto::sha256_hex(account_scope)),
      default_pin_(default_adult_pin())
{}

bool AccessStore::readable()
{
    const std::scoped_lock lock(mutex_);
    return load_profiles() != nullptr;
}

std::vector<ProfileSummary> AccessStore::list_profiles()
{
    const std::scoped_lock lock(mutex_);
    const bool available = readable(); // A locked keyring is asked once, not once a slot.
    std::vector<ProfileSummary> summaries;
    for (const std::string_view id : PROFILE_IDS) {
        const ProfileRecord profile = available ? load_profile(id) : ProfileRecord();
        // Before the push, `summaries.size()` equals the index of the current slot and so selects
        // its default name. If the vault cannot be read, every slot is still listed, built from an
        // empty record.
        summaries.push_back({.id = std::string(id),
                             .name = profile.name(PROFILE_DEFAULT_NAMES.at(summaries.size())),
                             .configured = profile.configured(),
                             .type = profile.access().type,
                             .adult_pin_configured = has_adult_pin_fields(profile),
                             .avatar_path = profile.avatar_path()});
    }
    return summaries;
}

// An unknown id, an empty slot and an unreadable vault all give an empty record. Callers that must
// tell the last case apart have to ask `readable()`.
ProfileRecord AccessStore::load_profile(std::string_view profile_id)
{
    const std::scoped_lock lock(mutex_);
    const Json* const profiles = is_profile_id(profile_id) ? load_profiles() : nullptr;
    if (profiles == nullptr || field(*profiles, profile_id).is_null()) {
        return {};
    }
    return {field(*profiles, profile_id)};
}

bool AccessStore::save_xtream_profile(std::string_view profile_id, std::string_view profile_name,
                                      const std::string& server, const std::string& username,
                                      const std::string& password)
{
    return save_profile(profile_id, profile_name, ProviderAccess::xtream(server, username, password));
}

bool AccessStore::save_m3u_profile(std::string_view profile_id, std::string_view profile_name,
                                   const std::string& origin)
{
    return save_profile(profile_id, profile_name, ProviderAccess::m3u(origin));
}

bool AccessStore::save_profile_avatar(std::string_view profile_id, std::string_view avatar_path,
                                      std::string_view mascot_id)
{
    return change_profile(profile_id, [&](ProfileRecord& profile) {
        // An avatar can be set on a slot that is still empty. The record then gets the slot's
        // default name, so it is not stored nameless.
        profile.fields["name"] = clean_profile_name(profile_id, profile.name());
        profile.fields["avatarPath"] = avatar_path;
        if (is_mascot_id(mascot_id)) {
            profile.fields["mascotId"] = mascot_id;
        } else {
            profile.fields.erase("mascotId");
        }
    });
}

bool AccessStore::save_profile_edit(std::string_view profile_id, std::string_view profile_name,
                                    const std::optional<ProviderAccess>& access)
{
    return change_profile(profile_id, [&](ProfileRecord& profile) {
        profile.fields["name"] = clean_profile_name(profile_id, profile_name);
        // Giving no access, or the one already stored, changes the name alone and keeps the update
        // time and the library id. With a different access both are dropped, since they belonged
        // to the former one.
        if (access && *access != profile.access()) {
            // `update` overwrites only the keys that the new access has, so the old ones are
            // erased first. Otherwise a user name or password could remain beside an access that
            // has none.
            for (const char* key : ACCESS_KEYS) {
                profile.fields.erase(key);
            }
            profile.fields.erase("lastListUpdateAt");
            profile.fields.erase("libraryId");
            profile.fields.update(access->to_json());
            // A slot that becomes an account profile starts a library of its own: the one that a removed
            // profile left under the slot's former key is not its.
            if (access->is_account()) {
                profile.fields["libraryId"] = crypto::random_uuid();
            }
        }
    });
}

// The lock spans the check and the change, so another thread cannot clear the slot in between and
// have it revived by a lone timestamp. A negative time is stored as 0, which
// `preserve_list_update` treats as no update.
bool AccessStore::save_profile_list_update(std::string_view profile_id, std::int64_t updated_at)
{
    const std::scoped_lock lock(mutex_);
    return load_profile(profile_id).configured() && change_profile(profile_id, [&](ProfileRecord& profile) {
               profile.fields["lastListUpdateAt"] = std::max<std::int64_t>(0, updated_at);
           });
}

// Leaves the record empty, which tells `change_profile` to erase the slot instead of storing it.
bool AccessStore::clear_profile(std::string_view profile_id)
{
    return change_profile(profile_id, [](ProfileRecord& profile) { profile = {}; });
}

bool AccessStore::has_adult_pin(std::string_view profile_id)
{
    return has_adult_pin_fields(load_profile(profile_id));
}

// A PIN of invalid form returns false before the vault is touched.
bool AccessStore::set_adult_pin(std::string_view profile_id, std::string_view pin)
{
    return valid_adult_pin(pin) && change_profile(profile_id, [pin](ProfileRecord& profile) {
               set_adult_pin_fields(profile, pin);
           });
}

bool AccessStore::verify_adult_pin(std::string_view profile_id, std::string_view pin)
{
    return adult_pin_opens(load_profile(profile_id), pin, default_pin_);
}

bool AccessStore::remove_adult_pin(std::string_view profile_id)
{
    return change_profile(profile_id, remove_adult_pin_fields);
}

// Shares its vault entry with `save_m3u`, so the later save of either kind replaces the earlier
// one. The profile slots are not affected.
bool AccessStore::save_xtream(const std::string& server, const std::string& username,
                              const std::string& password)
{
    const std::scoped_lock lock(mutex_);
    return write_account(vault_, LEGACY_KEYRING_ACCOUNT,
                         ProviderAccess::xtream(server, username, password).to_json());
}

bool AccessStore::save_m3u(const std::string& origin)
{
    const std::scoped_lock lock(mutex_);
    return write_account(vault_, LEGACY_KEYRING_ACCOUNT, ProviderAccess::m3u(origin).to_json());
}

// The quick access goes first. Once it has been moved into the set its entry is gone, and the
// first slot answers instead.
ProfileRecord AccessStore::load()
{
    const std::scoped_lock lock(mutex_);
    if (std::optional<Json> quick_access = read_account(vault_, LEGACY_KEYRING_ACCOUNT)) {
        return {std::move(*quick_access)};
    }
    return load_profile(PROFILE_IDS.front());
}

void AccessStore::clear()
{
    const std::scoped_lock lock(mutex_);
    delete_account(vault_, LEGACY_KEYRING_ACCOUNT);
}

// Call with `mutex_` held. Null means that the vault failed, an empty object that there are no
// profiles. The pointer leads into the cache and is invalid after the next successful
// `write_profiles`. Once filled, the cache answers without reading the vault again, so changes
// made there by another process go unnoticed.
const Json* AccessStore::load_profiles()
{
    if (profiles_cache_) {
        return &*profiles_cache_;
    }
    // A failure is never cached as an empty set: the next change would overwrite all six slots.
    const VaultEntry entry = vault_.read(profiles_account_);
    if (entry.status == VaultStatus::Failed) {
        return nullptr;
    }
    Json profiles = profiles_in(entry);
    // Only the common entry takes over the quick access; a scoped set starts out empty.
    if (profiles.empty() && profiles_account_ == PROFILES_KEYRING_ACCOUNT) {
        const VaultEntry quick_access = vault_.read(LEGACY_KEYRING_ACCOUNT);
        // Going on here would cache an empty set. The next save would fill it, and a quick access
        // that was merely unreadable for a moment would never be moved.
        if (quick_access.status == VaultStatus::Failed) {
            return nullptr;
        }
        migrate_quick_access(profiles, record_in(quick_access).value_or(Json()));
    }
    return &profiles_cache_.emplace(std::move(profiles));
}

// The entry is deleted only after the set holding its data has been written, so a failed write
// loses nothing and the move can be tried again after a restart. Until then the caller still
// caches the moved profile for this run. An absent entry has no "type" and ends here.
void AccessStore::migrate_quick_access(Json& profiles, Json quick_access)
{
    if (is_empty(field(quick_access, "type"))) {
        return;
    }
    quick_access["name"] = "Meu perfil";
    profiles[std::string(PROFILE_IDS.front())] = std::move(quick_access);
    if (write_profiles(profiles)) {
        clear();
    }
}

bool AccessStore::write_profiles(const Json& profiles)
{
    if (!write_account(vault_, profiles_account_, Json::object({{"version", 1}, {"profiles", profiles}}))) {
        return false;
    }
    // The cache follows the vault only after a successful write, so a failed save is not shown as
    // done. `emplace` destroys the old value first, which is why `profiles` must not refer to the
    // cache itself.
    profiles_cache_.emplace(profiles);
    return true;
}

// The lock covers reading, changing and writing, so two threads changing different slots cannot
// overwrite each other's work. An unreadable vault returns false before `change` runs, because
// writing a set built from nothing would wipe the other slots.
bool AccessStore::change_profile(std::string_view profile_id,
                                 const std::function<void(ProfileRecord&)>& change)
{
    const std::scoped_lock lock(mutex_);
    const Json* const stored = is_profile_id(profile_id) ? load_profiles() : nullptr;
    if (stored == nullptr) {
        return false;
    }
    ProfileRecord profile = load_profile(profile_id);
    change(profile);
    // The copy keeps the cached set untouched if the write fails, and stays valid while
    // `write_profiles` replaces the cache.
    Json profiles = *stored;
    if (profile.empty()) {
        profiles.erase(std::string(profile_id));
    } else {
        profiles[std::string(profile_id)] = std::move(profile.fields);
    }
    return write_profiles(profiles);
}

bool AccessStore::save_profile(std::string_view profile_id, std::string_view profile_name,
                               const ProviderAccess& access)
{
    return change_profile(profile_id, [&](ProfileRecord& profile) {
        // Starts from an empty object, so what is not carried over below is dropped, including the
        // keys of the former access. The avatar, the PIN and the update time are the parts that
        // survive.
        Json fields = Json::object({{"name", clean_profile_name(profile_id, profile_name)}});
        fields.update(access.to_json());
        preserve_avatar(profile, fields);
        preserve_adult_pin(profile, fields);
        preserve_list_update(profile, fields);
        profile.fields = std::move(fields);
    });
}

} // namespace vesko
