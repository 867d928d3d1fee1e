#include "vesko_play/controllers/login/profile_slots.h"

#include "vesko_play/controllers/login/account_session.h"
#include "vesko_play/controllers/login/active_profile.h"
#include "vesko_play/controllers/login/input_checks.h"
#include "vesko_play/controllers/login/profile_discovery.h"
#include "vesko_play/controllers/login/profile_maps.h"
#include "vesko_play/controllers/login/profile_stores.h"
#include "vesko_play/controllers/login/snapshot_saver.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/support/files.h"

namespace vesko {
namespace {

/// Earlier versions kept square pictures. One that cannot be converted, or that the vault would not
/// name, stays as it is, and the next listing tries again.
void upgrade_picture(ProfileStores& stores, ProfileSummary& summary)
{
    const std::filesystem::path picture = files::path_from_utf8(summary.avatar_path);
    if (!summary.configured || picture.empty() || ProfileImageStore::is_circular_avatar(picture)) {
        return;
    }
    try {
        summary.avatar_path =
            files::path_to_utf8(stores.replace_picture(summary.id, {}, [&](const ProfileImageStore& images) {
                return images.save(summary.id, picture);
            }));
    } catch (const Refusal&) {
        return;
    }
}

} // namespace

ProfileSlots::ProfileSlots(const LoginDependencies& dependencies, ProfileStores& stores,
                           ActiveProfile& active, const AccountSession& session, SnapshotSaver& snapshots,
                           ProfileDiscovery& discovery)
    : dependencies_(dependencies),
      stores_(stores),
      active_(active),
      session_(session),
      snapshots_(snapshots),
      discovery_(discovery)
{}

QVariantList ProfileSlots::list() const
{
    // This computer's own slots would stand in for the account's profiles, which would seem gone, and a list
    // set up in one of them would belong to the computer rather than to the account.
    if (session_.awaiting_server()) {
        return {};
    }
    // Until the account's server has listed its profiles, a slot empty here may hold one there, and a profile
    // made in it would take that one's library.
    const bool unlisted = session_.signed_in() && !discovery_.listed();
    QVariantList entries;
    for (ProfileSummary& summary : stores_.access().list_profiles()) {
        upgrade_picture(stores_, summary);
        QVariantMap entry = decorate_profile(summary);
        entry.insert("available", !unlisted || summary.configured);
        entries.append(entry);
    }
    return entries;
}

QVariantMap ProfileSlots::profile(std::string_view profile_id) const
{
    const ProfileRecord record = stores_.access().load_profile(profile_id);
    return record.empty() ? QVariantMap() : decorate_profile(record);
}

QVariantMap ProfileSlots::quick_access() const
{
    return stored_fields(stores_.access().load());
}

void ProfileSlots::save_edit(std::string_view profile_id, std::string_view profile_name,
                             const ProviderAccess& typed)
{
    validate_profile_id(profile_id);
    const std::string name = validate_profile_name(profile_name);
    store(profile_id, name,
          validate_edited_access(typed, stores_.access().load_profile(profile_id).configured()));
}

void ProfileSlots::save_account_profile(std::string_view profile_id, std::string_view profile_name)
{
    validate_profile_id(profile_id);
    if (!discovery_.listed()) {
        throw Refusal(ACCOUNT_SERVICE_UNREACHABLE);
    }
    store(profile_id, validate_profile_name(profile_name), ProviderAccess::account());
    discovery_.discover_account_profiles();
}

bool ProfileSlots::remove(const std::string& profile_id)
{
    validate_profile_id(profile_id);
    const ProfileRecord record = stores_.access().load_profile(profile_id);
    AccessRecord access{
        .provider = record.access(), .profile_id = profile_id, .library_id = record.library_id()};
    if (access.provider.type.empty()) {
        return false;
    }
    const auto& session = session_.current();
    const bool on_server = session && access.provider.is_account();
    if (on_server) {
        access.set_account_list(*session);
    }
    // In one step: a deletion queued for a slot that stayed would reach the server and every computer of the
    // account, and a slot emptied with its link standing would give the next profile made in it this one's
    // library. A deletion that cannot be queued leaves the slot as it was.
    bool cleared = false;
    const auto clear = [&] { return cleared = stores_.access().clear_profile(profile_id); };
    if (on_server) {
        SyncDatabase(dependencies_.sync_database)
            .queue_profile_deletion(session->account.id, profile_id, clear);
    } else {
        clear();
    }
    if (!cleared) {
        return false;
    }
    snapshots_.remove(access);
    stores_.images().remove(profile_id);
    active_.close_if_open(profile_id);
    stores_.announce();
    if (access.account) {
        discovery_.send_deletions();
    }
    return true;
}

void ProfileSlots::store(std::string_view profile_id, std::string_view name,
                         const std::optional<ProviderAccess>& access)
{
    if (!stores_.access().save_profile_edit(profile_id, name, access)) {
        throw Refusal(VAULT_REFUSED);
    }
    stores_.announce();
}

} // namespace vesko
