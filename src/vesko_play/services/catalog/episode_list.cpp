/*
 * Puts a series' episodes in order by season and number and keeps the best variant of each.
 * `normalize_series_episodes` first checks whether the list already has that form and rebuilds it
 * only if not.
 */
#include "vesko_play/services/catalog/episode_list.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

namespace vesko {
namespace {

/// Season, then number.
using Place = std::pair<std::int64_t, std::int64_t>;

/// A key that is present counts even when it is empty; only an absent one gives way to the next.
std::int64_t number_of(const EpisodeItem& episode, Integer value, std::string_view other_key,
                       std::int64_t fallback)
{
    if (value.has_value()) {
        return value;
    }
    const Json* other = episode.extra.find(other_key);
    // A key that is present but holds no number gives 0, not the fallback.
    return other == nullptr ? fallback : to_integer(*other).value_or(0);
}

Place place_of(const EpisodeItem& episode)
{
    return {number_of(episode, episode.season, "seasonNumber", 1),
            number_of(episode, episode.number, "episodeNumber", 0)};
}

auto variant_score(const EpisodeItem& episode)
{
    // Compared from left to right: having a stream outweighs any duration, and the logo only
    // settles a tie.
    return std::tuple(!episode.stream_url.empty(), episode.duration_seconds.value(),
                      !episode.logo_url.empty());
}

bool is_normalized(std::span<const EpisodeItem> episodes)
{
    return std::ranges::all_of(episodes,
                               [](const EpisodeItem& episode) { return place_of(episode).second > 0; })
           && std::ranges::adjacent_find(episodes, std::greater_equal(), place_of) == episodes.end();
}

} // namespace

std::vector<EpisodeItem> normalized_episodes(std::span<const EpisodeItem> episodes)
{
    std::vector<EpisodeItem> kept;
    std::map<Place, std::size_t> numbered;
    // The keys point into the input, not into `kept`, whose elements move as it grows.
    std::map<std::string_view, std::size_t> unnumbered;
    for (const EpisodeItem& episode : episodes) {
        // The next free slot. `try_emplace` returns the earlier slot for a known episode: a second
        // S1E2 gets 0 back and competes with `kept[0]`. Without number and id, an episode is
        // always added.
        std::size_t slot = kept.size();
        if (const Place place = place_of(episode); place.second > 0) {
            slot = numbered.try_emplace(place, slot).first->second;
        } else if (!episode.id.empty()) {
            slot = unnumbered.try_emplace(episode.id, slot).first->second;
        }

        if (slot == kept.size()) {
            // On equal scores the earlier episode stays.
            kept.push_back(episode);
        } else if (variant_score(episode) > variant_score(kept[slot])) {
            kept[slot] = episode;
        }
    }
    std::ranges::stable_sort(kept, {}, place_of);
    return kept;
}

void normalize_series_episodes(SeriesItem& series)
{
    if (!is_normalized(series.episode_items.view())) {
        series.episode_items = normalized_episodes(series.episode_items.view());
    }
    // An empty list leaves the stored count as it was.
    if (!series.episode_items.empty()) {
        series.episodes = static_cast<std::int64_t>(series.episode_items.size());
    }
}

} // namespace vesko
