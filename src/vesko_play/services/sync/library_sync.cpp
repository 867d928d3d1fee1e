/*
 * Runs one sync of a source: local edits are queued first, since the protocol pushes what the
 * queue holds, then each page of changes is merged into the stores. A settled state kept in the
 * index lets a run without news skip the matching. It is taken out at the start, so a run that
 * throws leaves none and the next works in full.
 */
#include "vesko_play/services/sync/library_sync.h"

#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/sync/content_matcher.h"
#include "vesko_play/support/pattern.h"

#include <utility>

namespace vesko {

LibrarySync::LibrarySync(ProfileSync& protocol, const FavoriteStore& favorites,
                         const WatchProgressStore& progress, SeriesLoader load_series)
    : protocol_(protocol), favorites_(favorites), progress_(progress), load_series_(std::move(load_series))
{}

std::optional<LibrarySyncResult> LibrarySync::run(std::string_view name, const SnapshotOrigin& origin,
                                                  const Catalog& catalog, SyncIndex& index,
                                                  std::uint64_t moves_seen, WithheldEntries withheld)
{
    static const Pattern FINGERPRINT("[a-f0-9]{64}");
    if (!FINGERPRINT.full_match(origin.source) || protocol_.slot_removed()) {
        return std::nullopt;
    }
    ContentMatcher matcher(origin.source, catalog, index, load_series_, std::move(withheld));
    LibraryMerge merge(origin, favorites_, progress_, protocol_.queue(), matcher, moves_seen);

    // Nearly every sync finds nothing new on either side, and then matches no record at all.
    std::optional<SettledSync> settled = std::exchange(index.settled(), std::nullopt);
    bool idle = settled && settled->origin == origin && catalog.series.changed_since(settled->series).empty()
                && settled->library_writes == LibraryWrite::count() && protocol_.imported();
    if (!idle) {
        merge.capture();
    }
    protocol_.synchronize(name, [&](std::span<const RemoteChange> changes) {
        // The first page of changes ends the idle run: the capture skipped above has to fill the
        // library that `apply` compares with. Later pages find the flag false.
        if (std::exchange(idle, false)) {
            merge.capture();
        }
        merge.apply(changes);
    });
    if (!idle) {
        // Catches up on what could not be applied when it came: its title was missing, or a local edit
        // blocked it.
        merge.apply(protocol_.state());
        // The write count is that of the last `apply`, not the current one, so a save made since
        // then makes the next run capture again.
        settled = SettledSync{origin, merge.library(), merge.writes_seen(), catalog.series};
    }

    LibrarySyncResult result{.library = settled->library, .series = matcher.take_stock_of_episodes()};
    // A series to ask for again, or an edit still queued, must keep the next run from being idle.
    if (idle || (!matcher.missed_a_series() && protocol_.queue().pending_changes(1).empty())) {
        index.settled() = std::move(settled);
    }
    return result;
}

} // namespace vesko
