#pragma once

/// Follows the titles that the provider renamed: the progress and favourites kept under a former identifier
/// are moved to the present one, so that a profile without an account keeps them too.

#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress.h"

#include <exception>
#include <map>
#include <optional>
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
/// that carries its digest, unless that title's digest is loose; to a title whose digest is loose, only where
/// it is the one title of its kind with an unchanged name that its slug spells in full. An episode's own part
/// moves where its series' episodes are listed.
RenamedEntries find_renamed_entries(const Catalog& catalog, const IdentityMaps& identities,
                                    const ProgressRecords& progress, const Favorites& favorites);

/// The key under which `catalog` shows what was saved under progress key `key`: `key` where it names a title
/// there, the key of the title that it named before a rename by the rule of `find_renamed_entries`, and none
/// where it names no title. For a key that a player took from a former list.
std::optional<std::string> present_progress_key(const Catalog& catalog, const IdentityMaps& identities,
                                                std::string_view key);

/// The progress of episodes of `series` kept under a former identifier, as former key and present key, by
/// the same rule. For a series whose episodes came after the catalogue.
std::map<std::string, std::string> renamed_episodes(const CatalogItem& series,
                                                    const ProgressRecords& progress);

/// The same moves in memory, as the store makes them: where both keys hold progress, the one written last
/// stays. `FavoriteStore::renamed` does this for favourites.
void move_renamed_progress(ProgressRecords& records, const std::map<std::string, std::string>& moves);

struct MovedEntries {
    RenamedEntries written;     ///< without the part of a store whose move failed
    std::exception_ptr failure; ///< a `sqlite::DatabaseError`, when either failed
};

/// Rewrites both stores under the library lock, each in one transaction. A store whose move failed keeps its
/// former rows, and the other's move stands.
MovedEntries move_renamed_entries(std::string_view source_fingerprint, const RenamedEntries& renamed,
                                  const WatchProgressStore& progress, const FavoriteStore& favorites);

/// Reads both stores, finds what of them names no title of `catalog` by the rule of `find_renamed_entries`
/// and moves it, all under the library lock, so that no save falls between the reading and the moving. A
/// store that cannot be read moves nothing.
MovedEntries follow_renamed_titles(std::string_view source_fingerprint, const Catalog& catalog,
                                   const IdentityMaps& identities, const WatchProgressStore& progress,
                                   const FavoriteStore& favorites);

} // namespace vesko
