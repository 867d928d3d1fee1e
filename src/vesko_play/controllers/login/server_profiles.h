#pragma once

/// The account's profiles as its server lists them, and how they are matched with the local slots.

#include "vesko_play/services/profiles/access_store.h"
#include "vesko_play/services/profiles/sync_transport.h"
#include "vesko_play/services/sync/sync_database.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vesko {

struct ServerProfile {
    std::string id;
    std::optional<std::size_t> slot; ///< A position in PROFILE_IDS.
    std::string name;
};

struct ServerProfileList {
    std::vector<ServerProfile> profiles;
    std::vector<std::string> deleted_ids;
};

ServerProfileList fetch_server_profiles(const SyncTransport& transport);

/// Sends the queued deletions, creates and links the account profiles of `store` that the server lacks, and
/// gives the server's list as it then is. Blocks on the network. A slot removed while it runs is not linked,
/// and a profile made for it meanwhile is left to be deleted: it then throws `std::invalid_argument`.
ServerProfileList exchange_profiles(const SyncDatabase& links, const SyncTransport& transport,
                                    const std::string& account_id, AccessStore& store);

/// Gives each server profile a slot: the one it is linked to, else its own if that is empty or bears its
/// name, else a free one. No occupied slot is overwritten and no link is changed.
void place_server_profiles(const SyncDatabase& links, AccessStore& store, const std::string& account_id,
                           std::span<const ServerProfile> profiles);

} // namespace vesko
