#pragma once

/// Follows the titles that the provider renamed: the progress and favourites kept under a former identifier
/// are moved to the present one, so that a profile without an account keeps them too.

#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress.h"

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

class WatchProgressStore;

/// What a published list said of its identifiers, kept for the next list: which of them were a place in it
/// rather than a name of their title, and which slugs several titles of a kind carried. An entry stored under
/// a place may stand for another title once the list has changed. A hash for each title known by its place.
class ListIdentities {
public:
    /// The places of `catalog` and its `former_places`, and those of `earlier` that the stores still hold:
    /// their entries stay unplaced, however many lists come. So do the slugs of `former_namesakes`, and of
    /// the stored identifiers that `earlier` saw shared and that no title of `catalog` holds.
    static std::shared_ptr<const ListIdentities> of(const Catalog& catalog, const IdentityMaps& identities,
                                                    const ListIdentities* earlier,
                                                    const ProgressRecords& progress,
                                                    const Favorites& favorites);

    [[nodiscard]] bool was_place(ItemKind kind, std::string_view identifier) const;
    [[nodiscard]] bool slug_shared(ItemKind kind, std::string_view slug) const;
    /// The stored identifiers that were places in an earlier list and are no place in this one, for
    /// `Catalog::former_places`.
    [[nodiscard]] const std::vector<std::string>& former_places() const { return former_places_; }
    /// The stored identifiers that no title holds and whose slug several titles of an earlier list carried,
    /// for `Catalog::former_namesakes`.
    [[nodiscard]] const std::vector<std::string>& former_namesakes() const { return former_namesakes_; }

private:
    using Hashes = std::array<std::vector<std::uint64_t>, ITEM_KINDS.size()>;
    Hashes places_;       ///< of identifiers, sorted
    Hashes shared_slugs_; ///< sorted
    std::vector<std::string> former_places_;
    std::vector<std::string> former_namesakes_;
};

struct RenamedEntries {
    std::map<std::string, std::string> progress; ///< former key, present key
    std::vector<FavoriteRename> favorites;
    /// Held under the identifier of a title of the list that they may not have been stored for: kept in the
    /// stores, shown nowhere.
    std::vector<std::string> withheld_progress;
    std::vector<FavoriteRename> withheld_favorites; ///< `id` and `former_id` alike

    bool empty() const
    {
        return progress.empty() && favorites.empty() && withheld_progress.empty()
               && withheld_favorites.empty();
    }
};

/// Where an entry stored under `identifier` shows in `catalog`: on a title only where the evidence names that
/// one title in both lists. An identifier that names a title in both follows it by its digest, to the one
/// title of its kind that carries it, as long as the two names share a word and no year differs; an
/// identifier that is a place in either list, or that no title carries any more, follows only a slug that one
/// title of its kind alone carries in both lists and that spells its whole name. `former` is the list the
/// entries were last shown with; without it, `catalog` is taken for that list, with its `former_places`.
class RenamedTitleFinder {
public:
    RenamedTitleFinder(const Catalog& catalog, const IdentityMaps& identities, const ListIdentities* former);
    ~RenamedTitleFinder();
    RenamedTitleFinder(const RenamedTitleFinder&) = delete;
    RenamedTitleFinder& operator=(const RenamedTitleFinder&) = delete;

    /// Nothing where the entry shows nowhere.
    std::optional<Position> title(ItemKind kind, std::string_view identifier);
    /// The key of the progress stored under `key` in `catalog`: itself, another, or nothing.
    std::optional<std::string> present_key(std::string_view key);

private:
    struct Indexes;
    const Catalog& catalog_;
    const IdentityMaps& identities_;
    std::unique_ptr<Indexes> indexes_;
    const ListIdentities* former_ = nullptr;
};

/// Moves an entry that names no title of `catalog` where `RenamedTitleFinder` finds its title, and withholds
/// one that a title holds but that the finder places nowhere. An episode's own part moves where its series'
/// episodes are listed.
RenamedEntries find_renamed_entries(const Catalog& catalog, const IdentityMaps& identities,
                                    const ProgressRecords& progress, const Favorites& favorites,
                                    const ListIdentities* former = nullptr);

/// The key under which `catalog` shows what was saved under progress key `key`: `key` where it names a title
/// there, the key of the title that it named before a rename by the rule of `find_renamed_entries`, and none
/// where it names no title. For a key that a player took from `former`, the list before.
std::optional<std::string> present_progress_key(const Catalog& catalog, const IdentityMaps& identities,
                                                const ListIdentities* former, std::string_view key);

/// The progress of episodes of `series` kept under a former identifier, as former key and present key, by
/// the same rule. For a series whose episodes came after the catalogue.
std::map<std::string, std::string> renamed_episodes(const CatalogItem& series,
                                                    const ProgressRecords& progress);

/// The same moves in memory, as the store makes them: where both keys hold progress, the one written last
/// stays. `FavoriteStore::renamed` does this for favourites.
void move_renamed_progress(ProgressRecords& records, const std::map<std::string, std::string>& moves);

struct MovedEntries {
    RenamedEntries written;     ///< without the part of a store whose move failed; with all that is withheld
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
                                   const FavoriteStore& favorites, const ListIdentities* former = nullptr);

} // namespace vesko
