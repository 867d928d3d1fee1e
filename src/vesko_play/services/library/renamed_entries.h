#pragma once

/// Places each stored favourite and progress on the title that it was saved for, by the evidence recorded
/// with it, so that an entry follows its title through a rename and never shows on another.

#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/entry_placer.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/title_index.h"
#include "vesko_play/services/library/watch_progress.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesko {

class WatchProgressStore;

struct RenamedEntries {
    std::map<std::string, std::string> progress; ///< former key, present key
    std::vector<FavoriteRename> favorites;
    /// Held under the identifier of a title of the list that they were not saved for, as far as the evidence
    /// tells: kept in the stores, shown nowhere.
    std::vector<std::string> withheld_progress;
    std::vector<FavoriteRename> withheld_favorites; ///< `id` and `former_id` alike
    /// The evidence of each entry as the list shows it, under its present key.
    EvidenceWrites evidence;
    /// The keys whose entries go aside for another entry of their title, which showed in the list before and
    /// takes the key: what the account's sync remembers of the title stays with the key.
    std::set<EvidenceKey> yielded;

    bool empty() const
    {
        return progress.empty() && favorites.empty() && withheld_progress.empty()
               && withheld_favorites.empty() && evidence.empty();
    }
};

/// Places every entry of the stores by its evidence. An entry without evidence, stored by an earlier
/// version or brought by a sync, takes that of the title its key names. One whose evidence is `unknown`, or
/// older than its progress record, stays under its key where the key's identifier is the title's own, shows
/// nowhere where it is a place, and has nothing written over its evidence. An entry that a title holds but
/// that its evidence places nowhere is withheld; one placed under another key moves there, unless an entry is
/// stored under that key or another entry of its store is placed there too, and then both stay.
RenamedEntries find_renamed_entries(const IdentityMaps& identities, const TitleIndex& index,
                                    const ProgressRecords& progress, const Favorites& favorites,
                                    const EntryEvidence& evidence);

/// The same for the progress of the episodes of `series`, once its episodes have come. It reads one series,
/// and so may run on the GUI thread.
RenamedEntries renamed_episodes(const Catalog& catalog, Position series, const ProgressRecords& progress,
                                const EntryEvidence& evidence);

/// The present key of each progress key of an earlier list of the source, for a player opened on that list:
/// its titles placed in this one by their evidence there. A key that it does not know is the same title in
/// both. Made away from the GUI thread.
class FormerListKeys {
public:
    FormerListKeys() = default;
    FormerListKeys(const Catalog& former, const IdentityMaps& identities, const TitleIndex& present);

    /// Nothing where the key's title, or its episode, is nowhere in this list.
    [[nodiscard]] std::optional<std::string> present(std::string_view key) const;
    /// For the key of a film, or of an episode, that is nowhere in this list, what it was saved for, as shown
    /// nowhere: a save under that key is kept for it, and not taken for the title that the key names now.
    [[nodiscard]] std::optional<TitleEvidence> evidence_of_unplaced(std::string_view key) const;

private:
    void place_episodes(const Catalog& former, ItemIndex series, const TitleIndex& present, Position now);

    /// A former `id` of a film or series, and its present one; empty for nowhere.
    std::array<std::unordered_map<std::string, std::string>, 2> moved_;
    /// A former episode's key that names another episode now, or none: its episode's present key, empty
    /// for nowhere, and then what it was saved for.
    struct MovedEpisode {
        std::string present;
        std::optional<TitleEvidence> unplaced;
    };
    std::unordered_map<std::string, MovedEpisode> episodes_;
    /// The evidence, as shown nowhere, of each former film and series that is nowhere in this list while
    /// its key names another title.
    std::array<std::unordered_map<std::string, TitleEvidence>, 2> unplaced_;
};

/// The same moves in memory, as the store makes them: a move onto a key that holds a record leaves both.
void move_renamed_progress(ProgressRecords& records, const std::map<std::string, std::string>& moves);

struct MovedEntries {
    RenamedEntries written;     ///< without the part of a store whose move failed; with all that is withheld
    std::exception_ptr failure; ///< a `sqlite::DatabaseError`, when any failed
    /// The evidence of the source as the move read it and left it, saves queued before it included.
    std::optional<EntryEvidence> evidence;
};

/// Rewrites the stores under the library lock, each in one transaction. A store whose move failed keeps its
/// former rows, and the others' stand.
MovedEntries move_renamed_entries(std::string_view source_fingerprint, const RenamedEntries& renamed,
                                  const WatchProgressStore& progress, const FavoriteStore& favorites,
                                  const EntryEvidenceStore& evidence);

/// An identifier of its own for an entry of a title of `kind`, stored under `identifier`, to be set aside
/// under: of the kind, the slug and the whole digest of the recorded identity, as titles of one name whose
/// short digests agree are given, so that it names no title with a short digest. `taken` tells one that a
/// title of the list or an entry uses.
[[nodiscard]] std::string aside_identifier(ItemKind kind, std::string_view identifier,
                                           const TitleEvidence& evidence,
                                           const std::function<bool(std::string_view)>& taken);

/// Puts the entry stored under `key` under `aside`, with `evidence`, before a save of the title that holds
/// `key` now writes there: a save replaces only a record of its own title. Nothing where `key` holds no
/// entry; gives the move that it made, none where it made none. Throws `sqlite::DatabaseError`, or what the
/// protection throws, where the entry could not be set aside; every record then stays under a key with its
/// evidence.
[[nodiscard]] RenamedEntries set_entry_aside(std::string_view source_fingerprint, const EvidenceKey& key,
                                             const EvidenceKey& aside, const TitleEvidence& evidence,
                                             const WatchProgressStore& progress,
                                             const FavoriteStore& favorites,
                                             const EntryEvidenceStore& evidence_store);

/// Reads the stores, places what they hold by `find_renamed_entries` and moves it, all under the library
/// lock, so that no save falls between the reading and the moving. A store that cannot be read moves
/// nothing.
MovedEntries follow_renamed_titles(std::string_view source_fingerprint, const IdentityMaps& identities,
                                   const TitleIndex& index, const WatchProgressStore& progress,
                                   const FavoriteStore& favorites, const EntryEvidenceStore& evidence);

} // namespace vesko
