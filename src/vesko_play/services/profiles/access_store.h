#pragma once

/// The six profile slots of this device, or of one account, kept as a single entry of the credential vault.

#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/services/profiles/profile_record.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// What the profile screen may know of a slot: no access and no PIN material.
struct ProfileSummary {
    std::string id;
    std::string name;
    bool configured = false;
    std::string type;
    bool adult_pin_configured = false;
    std::string avatar_path;
};

/// Usable from any thread; never throws for a vault problem. Every change answers whether it was stored, and
/// a refused one (an unknown slot, a failing vault) changes nothing.
class AccessStore {
public:
    /// An empty `account_scope` selects the device's own slots. The vault is first read when needed.
    explicit AccessStore(platform::CredentialVault& vault, std::string_view account_scope = {});

    /// False while the vault cannot be read. The slots then look empty, and every change is refused.
    bool readable();

    std::vector<ProfileSummary> list_profiles();
    /// An empty record for an empty or unknown slot.
    ProfileRecord load_profile(std::string_view profile_id);

    /// These replace the record, keeping only its picture, PIN and list date.
    bool save_xtream_profile(std::string_view profile_id, std::string_view profile_name,
                             const std::string& server, const std::string& username,
                             const std::string& password);
    bool save_m3u_profile(std::string_view profile_id, std::string_view profile_name,
                          const std::string& origin);

    bool save_profile_avatar(std::string_view profile_id, std::string_view avatar_path,
                             std::string_view mascot_id = {});
    /// Renames the slot and, given an access that differs from the stored one, forgets the list date and
    /// gives an account profile a new library id.
    bool save_profile_edit(std::string_view profile_id, std::string_view profile_name,
                           const std::optional<ProviderAccess>& access);
    /// Refused for a slot without a list.
    bool save_profile_list_update(std::string_view profile_id, std::int64_t updated_at);
    bool clear_profile(std::string_view profile_id);

    /// Whether the slot has a PIN of its own. Checking the current PIN before a change is the caller's job.
    bool has_adult_pin(std::string_view profile_id);
    bool set_adult_pin(std::string_view profile_id, std::string_view pin);
    bool verify_adult_pin(std::string_view profile_id, std::string_view pin);
    bool remove_adult_pin(std::string_view profile_id);

    /// The quick access: one remembered list outside the slots, shared by all scopes. It becomes the first
    /// slot of a device that has none.
    bool save_xtream(const std::string& server, const std::string& username, const std::string& password);
    bool save_m3u(const std::string& origin);
    /// The quick access, else the first slot.
    ProfileRecord load();
    void clear();

private:
    /// Null while the vault fails.
    const Json* load_profiles();
    void migrate_quick_access(Json& profiles, Json quick_access);
    bool write_profiles(const Json& profiles);
    bool change_profile(std::string_view profile_id, const std::function<void(ProfileRecord&)>& change);
    bool save_profile(std::string_view profile_id, std::string_view profile_name,
                      const ProviderAccess& access);

    platform::CredentialVault& vault_;
    std::string profiles_account_;
    std::string default_pin_;
    std::recursive_mutex mutex_;
    std::optional<Json> profiles_cache_;
};

} // namespace vesko
