#pragma once

/// Follows the titles that the provider renamed: the progress and favourites kept under a former identifier
/// are moved to the present one, so that a profile without an account keeps them too.

#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

class WatchProgressStore;

struct RenamedEntries {
    std::map<std::string, std::string> progress; ///< former key, present key
    std::vector<FavoriteRename> favorites;

    bool empty() const { return progress.empty() && favorites.empty(); }
};

/// Looks only at entries that name no title of `catalog`, and moves one only to the single title of its kind
/// that carries its digest. An episode's own part moves where its series' episodes are listed.
RenamedEntries find_renamed_entries(const Catalog& catalog, const IdentityMaps& identities,
                                    const ProgressRecords& progress, const Favorites& favorites);

/// The progress of episodes of `series` kept under a former identifier, as former key and present key, by
/// the same rule. For a series whose episodes came after the catalogue.
std::map<std::string, std::string> renamed_episodes(const CatalogItem& series,
                                                    const ProgressRecords& progress);

/// Rewrites both stores under the library lock, each in one transaction. Throws `sqlite::DatabaseError`;
/// a store whose move failed keeps its former rows.
void move_renamed_entries(std::string_view source_fingerprint, const RenamedEntries& renamed,
                          const WatchProgressStore& progress, const FavoriteStore& favorites);

} // namespace vesko
