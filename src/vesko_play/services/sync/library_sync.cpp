#include "vesko_play/services/sync/library_sync.h"

#include "vesko_play/services/sync/content_matcher.h"
#include "vesko_play/support/pattern.h"

#include <utility>

namespace vesko {

LibrarySync::LibrarySync(ProfileSync& protocol, const FavoriteStore& favorites,
                         const WatchProgressStore& progress, SeriesLoader load_series)
    : protocol_(protocol), favorites_(favorites), progress_(progress), load_series_(std::move(load_series))
{}

std::optional<LibrarySyncResult> LibrarySync::run(std::string_view name, const SnapshotOrigin& origin,
                                                  const Catalog& catalog, SyncIndex& index)
{
    static const Pattern FINGERPRINT("[a-f0-9]{64}");
    if (!FINGERPRINT.full_match(origin.source)) {
        return std::nullopt;
    }
    ContentMatcher matcher(origin.source, catalog, index, load_series_);
    LibraryMerge merge(origin, favorites_, progress_, protocol_.queue(), matcher);

    merge.capture();
    protocol_.synchronize(name, [&](std::span<const RemoteChange> changes) { merge.apply(changes); });
    // Catches up on what could not be applied when it came: its title was missing, or a local edit blocked
    // it.
    merge.apply(protocol_.state());

    return LibrarySyncResult{.library = merge.library(), .series = matcher.take_stock_of_episodes()};
}

} // namespace vesko
