#pragma once

/// How far a film or an episode was watched, and the keys under which that is kept.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vesko {

struct CatalogItem;
struct EpisodeItem;

/// The share of a title from which it counts as watched.
inline constexpr double COMPLETION_THRESHOLD = 0.9;

inline constexpr std::string_view MOVIE_KEY_PREFIX = "movie:";
inline constexpr std::string_view EPISODE_KEY_PREFIX = "episode:";

struct ProgressRecord {
    std::int64_t position_ms = 0;
    std::int64_t duration_ms = 0;
    bool completed = false;
    bool restart = false;        ///< a finished title is being watched again
    std::int64_t updated_at = 0; ///< nanoseconds since the Unix epoch

    friend bool operator==(const ProgressRecord&, const ProgressRecord&) = default;
};

/// By progress key, so the episodes of one series stand together.
using ProgressRecords = std::map<std::string, ProgressRecord, std::less<>>;

/// "movie:" and the film's `id`, else its `providerId`, else a digest of its title and year.
std::string movie_progress_key(const CatalogItem& movie);

/// "episode:", the series' identity, ":" and the episode's identity, else its season and number ("s2:e5").
std::string episode_progress_key(const CatalogItem& series, const EpisodeItem& episode);

/// The film's identity in a film's key; nothing for any other key.
std::optional<std::string_view> movie_of_progress_key(std::string_view key);

/// The series' identity in an episode's key; nothing for any other key.
std::optional<std::string_view> series_of_progress_key(std::string_view key);

/// Where an episode stands in its series: 1 for what the provider did not say, 0 for a special.
struct EpisodeNumbers {
    std::int64_t season = 1;
    std::int64_t number = 1;
};
EpisodeNumbers episode_numbers(const EpisodeItem& episode);

/// The progress fields that a card shows.
struct CardProgress {
    std::int64_t position_ms = 0;
    std::int64_t duration_ms = 0;
    double progress = 0.0; ///< from 0 to 1
    bool watched = false;

    friend bool operator==(const CardProgress&, const CardProgress&) = default;
};

/// What the card of `progress_key` shows. `duration_seconds` is the catalogue's figure, which stands in while
/// no duration was recorded.
CardProgress apply_progress(std::int64_t duration_seconds, std::string_view progress_key,
                            const ProgressRecords& records);

} // namespace vesko
