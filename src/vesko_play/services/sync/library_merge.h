#pragma once

/// The local half of one sync: finds the user's edits in the stores, and writes the server's changes into
/// them.

#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/sync/change_queue.h"
#include "vesko_play/services/sync/content_matcher.h"
#include "vesko_play/services/sync/library.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vesko {

/// A store that cannot be read ends an operation before it has queued or written anything, and so do stores
/// whose entries were moved to other keys since the catalogue of `matcher` was taken: that catalogue would
/// know no moved entry, which would be sent as removed.
class LibraryMerge {
public:
    /// `moves_seen` is `LibraryMove::count()` when the catalogue was taken.
    LibraryMerge(SnapshotOrigin origin, const FavoriteStore& favorites, const WatchProgressStore& progress,
                 const ChangeQueue& queue, ContentMatcher& matcher, std::uint64_t moves_seen);

    /// Queues the edits made since the last sync. Comes first, and may block on the provider.
    void capture();

    /// Writes what differs, except where a local edit still waits for the server or the change lacks what
    /// applying it needs. May block on the provider.
    void apply(std::span<const RemoteChange> changes);

    /// The stores as the last operation left them.
    const Library& library() const { return library_; }
    /// `LibraryWrite::count()` as the last `apply` left it.
    std::uint64_t writes_seen() const { return writes_seen_; }

private:
    Library read_stores() const;
    Snapshot snapshot();
    void queue_edits();
    void leave_moves_to_later_records(Snapshot& current) const;
    std::vector<const RemoteChange*> applicable(std::span<const RemoteChange> changes) const;
    bool merge_favorite(const SyncRecord& record, const std::string& local_key);
    /// Whether the entry of `local_key` is one that `record` names in the list on show.
    bool identifies(const std::string& local_key, const SyncRecord& record);
    bool held_elsewhere(const SyncRecord& record, const std::string& local_key);
    void merge_progress(const RemoteChange& change, const std::string& local_key, SyncedProgress& writes);

    SnapshotOrigin origin_;
    const FavoriteStore& favorites_;
    const WatchProgressStore& progress_;
    const ChangeQueue& queue_;
    ContentMatcher& matcher_;

    Library library_;
    std::uint64_t writes_seen_ = 0;
    std::uint64_t moves_seen_ = 0;
    Snapshot remembered_;
    std::map<std::int64_t, std::int64_t> written_at_; ///< how many entries got each of the server's times
};

} // namespace vesko
