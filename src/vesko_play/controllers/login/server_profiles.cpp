#include "vesko_play/controllers/login/server_profiles.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/services/profiles/profile_record.h"
#include "vesko_play/services/sync/profile_sync.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace vesko {
namespace {

constexpr std::string_view PROFILES_ROUTE = "/sync/v1/profiles";

/// A whole number, also written as text, as the sync records read theirs.
std::optional<std::size_t> slot_number(const Json& value)
{
    const std::optional<std::int64_t> slot = value.is_boolean() ? std::nullopt : to_integer(value);
    if (!slot || *slot < 0 || std::cmp_greater_equal(*slot, PROFILE_IDS.size())) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(*slot);
}

auto claims_on(std::span<const ServerProfile> profiles, std::size_t slot)
{
    return std::ranges::count(profiles, std::optional(slot), &ServerProfile::slot);
}

std::string comparable_name(std::string_view name)
{
    return text::lower(
        text::collapse_spaces(to_qstring(name).normalized(QString::NormalizationForm_KC).toStdString()));
}

/// The first empty slot that no other server profile claims.
std::optional<std::string> free_slot(AccessStore& store, std::span<const ServerProfile> profiles,
                                     std::size_t own_slot)
{
    for (std::size_t slot = 0; slot < PROFILE_IDS.size(); ++slot) {
        if ((slot == own_slot || claims_on(profiles, slot) == 0)
            && store.load_profile(PROFILE_IDS.at(slot)).empty()) {
            return std::string(PROFILE_IDS.at(slot));
        }
    }
    return std::nullopt;
}

std::optional<std::string> link_to_a_slot(const SyncDatabase& links, AccessStore& store,
                                          const std::string& account_id,
                                          std::span<const ServerProfile> profiles,
                                          const ServerProfile& profile, std::size_t slot)
{
    if (auto linked = links.linked_local(account_id, profile.id)) {
        return linked;
    }
    std::string own(PROFILE_IDS.at(slot));
    const ProfileRecord occupant = store.load_profile(own);
    const bool fits = occupant.empty() || comparable_name(occupant.name()) == comparable_name(profile.name);
    if (fits && links.link_imported(account_id, own, profile.id)) {
        return own;
    }
    auto other = free_slot(store, profiles, slot);
    return other && links.link_imported(account_id, *other, profile.id) ? other : std::nullopt;
}

} // namespace

ServerProfileList fetch_server_profiles(const SyncTransport& transport)
{
    const Json answer = transport("GET", PROFILES_ROUTE, nullptr);
    ServerProfileList list;
    for (const Json& profile : field(answer, "profiles")) {
        list.profiles.push_back({.id = text_or(field(profile, "id")),
                                 .slot = slot_number(field(profile, "slot")),
                                 .name = tidy_profile_name(text_or(field(profile, "name")))});
    }
    for (const Json& id : field(answer, "deletedProfileIds")) {
        list.deleted_ids.push_back(text_or(id));
    }
    return list;
}

ServerProfileList exchange_profiles(const SyncDatabase& links, const SyncTransport& transport,
                                    const std::string& account_id, AccessStore& store)
{
    for (const std::string& remote : links.pending_profile_deletions(account_id)) {
        transport("POST", "/sync/v1/profile-delete", Json::object({{"profileId", remote}}));
        links.acknowledge_profile_deletion(account_id, remote);
    }
    const ServerProfileList known = fetch_server_profiles(transport);
    // Counted before the slots are read: one removed from then on would be made again on the server, and
    // then on every computer.
    std::array<std::int64_t, PROFILE_IDS.size()> removals{};
    for (std::size_t slot = 0; slot < PROFILE_IDS.size(); ++slot) {
        removals.at(slot) = links.removals(account_id, PROFILE_IDS.at(slot));
    }
    const std::vector<ProfileSummary> local = store.list_profiles();
    for (std::size_t slot = 0; slot < local.size(); ++slot) {
        const ProfileSummary& profile = local[slot];
        if (profile.type == ACCOUNT_ACCESS && claims_on(known.profiles, slot) == 0
            && !links.remote_for_local(account_id, profile.id)) {
            try {
                ProfileSync(links, {account_id, profile.id}, transport, removals.at(slot))
                    .create_server_profile(profile.name);
            } catch (const SlotHeldError&) {
                continue; // the slot stays unlinked, and the list read below places the profile that holds it
            }
        }
    }
    return fetch_server_profiles(transport);
}

void place_server_profiles(const SyncDatabase& links, AccessStore& store, const std::string& account_id,
                           std::span<const ServerProfile> profiles)
{
    for (std::size_t slot = 0; slot < PROFILE_IDS.size(); ++slot) {
        const auto profile = std::ranges::find(profiles, std::optional(slot), &ServerProfile::slot);
        if (claims_on(profiles, slot) != 1 || profile->name.empty()) {
            continue;
        }
        const auto local = link_to_a_slot(links, store, account_id, profiles, *profile, slot);
        if (local && store.load_profile(*local).empty()) {
            store.save_profile_edit(*local, profile->name, ProviderAccess::account());
        }
    }
}

} // namespace vesko
