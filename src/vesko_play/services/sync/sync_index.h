#pragma once

/// What the syncs of one catalogue share, so that none of them walks the catalogue or repeats a request.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/sync/change_queue.h"
#include "vesko_play/services/sync/library.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko {

/// Episode lists by the position of their series.
using LoadedEpisodes = std::map<ItemIndex, SharedList<EpisodeItem>>;

/// How things stood when a sync ended with nothing left to do. While they still do, only the server has news.
struct SettledSync {
    SnapshotOrigin origin;
    Library library;
    std::uint64_t library_writes = 0;
    ItemList series; ///< new episodes may match what was unmatched
};

/// It finds records by position, so it serves every later state of its catalogue. One sync uses it at a time.
class SyncIndex {
public:
    explicit SyncIndex(IdentityMaps identities) : identities_(std::move(identities)) {}

    /// The record that a progress key or a favourite names.
    std::optional<Position> find(ItemKind kind, std::string_view identity) const
    {
        return identities_.find(kind, identity);
    }

    /// The first record with that provider identifier, among those that `find` can reach; none where the
    /// identifier is held by titles of more than one work.
    std::optional<Position> find_by_provider_id(const Catalog& catalog, ItemKind kind,
                                                std::string_view provider_id);

    /// Whether the titles that hold the provider identifier are all versions of one work, as the listings of
    /// one stream, or the qualities of a channel under one guide id, are. One that two films of two names
    /// share names neither of them.
    bool names_one_work(const Catalog& catalog, ItemKind kind, std::string_view provider_id);

    /// The series that a sync has loaded. A list is emptied once the catalogue holds its episodes.
    LoadedEpisodes& loaded_episodes() { return loaded_episodes_; }

    std::optional<SettledSync>& settled() { return settled_; }

private:
    /// Sorted pairs of a provider identifier's hash and the index of its record.
    using HashedIndexes = std::vector<std::pair<std::size_t, ItemIndex>>;

    const HashedIndexes& by_provider_id(const Catalog& catalog, ItemKind kind);

    IdentityMaps identities_;
    std::array<HashedIndexes, ITEM_KINDS.size()> by_provider_id_; ///< each built on first use
    LoadedEpisodes loaded_episodes_;
    std::optional<SettledSync> settled_;
};

} // namespace vesko
