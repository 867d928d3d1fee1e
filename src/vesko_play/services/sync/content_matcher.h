#pragma once

/// Translates, for one sync, between the keys of the local stores and the identities that the server knows.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress.h"
#include "vesko_play/services/sync/sync_index.h"
#include "vesko_play/services/sync/sync_record.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {

/// Asks the provider for a series. It blocks, and may throw.
using SeriesLoader = std::function<SeriesDetails(const std::string& provider_id)>;

/// Entries that the open list shows on no title, though their keys name one: what they were saved for is
/// another title, or cannot be told.
struct WithheldEntries {
    std::set<std::string, std::less<>> progress;             ///< their keys
    std::set<std::pair<std::string, std::string>> favorites; ///< their types and ids
};

/// A lookup gives nothing for a title that is not in the catalogue, or that has no identity: one without a
/// plain provider identifier, or a special (season or episode 0). Nor does it for a withheld entry, which
/// is neither sent as its key's title nor written over by what the account holds for that title.
class ContentMatcher {
public:
    ContentMatcher(std::string source, const Catalog& catalog, SyncIndex& index, SeriesLoader load_series,
                   WithheldEntries withheld = {});

    std::optional<ContentIdentity> identify_favorite(const Favorite& favorite) const;
    std::optional<ContentIdentity> identify_progress(std::string_view progress_key);

    /// The title as the favourite store would hold it.
    std::optional<Favorite> favorite_of(const ContentIdentity& content);
    std::optional<std::string> progress_key_of(const ContentIdentity& content);

    /// These block on the provider when the episode's series has to be loaded before it can be matched, and
    /// tell whether it was. A series is asked for once; after a failure, again at the next sync.
    bool hydrate_for(std::string_view progress_key);
    bool hydrate_for(const ContentIdentity& content);

    /// Whether a series could not be loaded, so that the next sync has to ask again.
    bool missed_a_series() const;

    /// The loaded lists that hold an episode which the catalogue lacks.
    LoadedEpisodes take_stock_of_episodes();

private:
    struct Episodes {
        std::map<std::string, EpisodeNumbers, std::less<>> numbers_by_key;
        std::map<std::pair<std::int64_t, std::int64_t>, std::string> key_by_numbers;
    };

    std::optional<ContentIdentity> identify(std::optional<Position> position) const;
    std::optional<std::string> stored_key_of(const ContentIdentity& content);
    std::optional<Position> locate(const ContentIdentity& content);
    std::optional<Position> series_of(std::string_view progress_key) const;
    const Episodes& episodes_of(Position series);
    bool hydrate(Position series);

    std::string source_;
    const Catalog& catalog_;
    SyncIndex& index_;
    SeriesLoader load_series_;
    WithheldEntries withheld_;
    std::map<ItemIndex, Episodes> episodes_;
    std::set<ItemIndex> hydrated_;
};

} // namespace vesko
