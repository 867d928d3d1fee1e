#pragma once

/// Lists, edits and removes the six profile slots.

#include "vesko_play/controllers/login/login_dependencies.h"
#include "vesko_play/services/profiles/profile_record.h"

#include <QVariant>

#include <optional>
#include <string>
#include <string_view>

namespace vesko {

class AccountSession;
class ActiveProfile;
class ProfileDiscovery;
class ProfileStores;
class SnapshotSaver;

/// A change that the user can mend, or should know failed, is a Refusal.
class ProfileSlots {
public:
    ProfileSlots(const LoginDependencies& dependencies, ProfileStores& stores, ActiveProfile& active,
                 const AccountSession& session, SnapshotSaver& snapshots, ProfileDiscovery& discovery);

    /// None while a remembered account session waits for its server. Until the server has listed the
    /// account's profiles, a slot empty here is not `available`: it may hold one there.
    QVariantList list() const;
    /// Empty for an empty slot.
    QVariantMap profile(std::string_view profile_id) const;
    QVariantMap quick_access() const;

    /// Loads nothing: another list takes effect when the profile is next opened.
    void save_edit(std::string_view profile_id, std::string_view profile_name, const ProviderAccess& typed);
    /// Makes the slot a profile of the signed-in account, once its server has listed the account's profiles.
    void save_account_profile(std::string_view profile_id, std::string_view profile_name);
    /// Takes the snapshot and the picture with it, and closes the profile if it is open.
    bool remove(const std::string& profile_id);

private:
    void store(std::string_view profile_id, std::string_view name,
               const std::optional<ProviderAccess>& access);

    const LoginDependencies& dependencies_;
    ProfileStores& stores_;
    ActiveProfile& active_;
    const AccountSession& session_;
    SnapshotSaver& snapshots_;
    ProfileDiscovery& discovery_;
};

} // namespace vesko
