#pragma once

/// One complete sync of an account profile's favourites and watch progress.

#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/sync/library_merge.h"
#include "vesko_play/services/sync/profile_sync.h"
#include "vesko_play/services/sync/sync_index.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vesko {

struct LibrarySyncResult {
    Library library;       ///< the stores after the sync
    LoadedEpisodes series; ///< episode lists that had to be loaded, and that the catalogue lacks
};

class LibrarySync {
public:
    LibrarySync(ProfileSync& protocol, const FavoriteStore& favorites, const WatchProgressStore& progress,
                SeriesLoader load_series);

    /// Blocks on the account server and the provider. `name` is the profile's, and `index` must have been
    /// made for `catalog` or an earlier state of it. Does nothing for a source that is not 64 hexadecimal
    /// digits, or for a slot that was removed since `protocol` was made for it. `moves_seen` is
    /// `LibraryMove::count()` when `catalog` was taken; a move of the stores since ends the run. What the
    /// open list withholds is neither sent nor written over.
    ///
    /// Any failure but that of loading a series reaches the caller; what was written until then stays.
    std::optional<LibrarySyncResult> run(std::string_view name, const SnapshotOrigin& origin,
                                         const Catalog& catalog, SyncIndex& index,
                                         std::uint64_t moves_seen = LibraryMove::count(),
                                         WithheldEntries withheld = {});

private:
    ProfileSync& protocol_;
    const FavoriteStore& favorites_;
    const WatchProgressStore& progress_;
    SeriesLoader load_series_;
};

} // namespace vesko
