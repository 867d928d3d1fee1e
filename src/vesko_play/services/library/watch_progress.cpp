/*
 * Builds the keys under which progress is stored, takes identities back out of them, and turns a
 * stored record into the figures of a card. Both key builders start from key_of, which falls back
 * on a digest for an item without an identity, and an episode's key extends its series' key. The
 * functions keep no state, so a key stays the same as long as the fields it is made from do.
 */
#include "vesko_play/services/library/watch_progress.h"

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/value.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace vesko {
namespace {

constexpr std::size_t DIGEST_DIGITS = 24;
constexpr std::int64_t MS_PER_SECOND = 1000;
// The most seconds whose milliseconds still fit in 64 bits: 9223372036854775.
constexpr std::int64_t LONGEST_SECONDS = std::numeric_limits<std::int64_t>::max() / MS_PER_SECOND;

std::string anonymous_digest(const CatalogItem& item)
{
    const Json& extra = item.extra.all();
    // A film "Alien" of 1979 with no season or number is hashed as "Alien|1979||". Other fields,
    // another order or another separator would give other digests, and progress already stored
    // would no longer be found.
    const std::string fields = fmt::format("{}|{}|{}|{}", item.title.or_else(item.name),
                                           item.year == 0 ? "" : std::to_string(item.year.value()),
                                           text_or(first_present(extra, {"season", "seasonNumber"})),
                                           text_or(first_present(extra, {"number", "episodeNumber"})));
    return crypto::sha256_hex(fields).substr(0, DIGEST_DIGITS);
}

std::string key_of(std::string_view prefix, const CatalogItem& item)
{
    const std::string_view identity = identity_of(item);
    std::string key(prefix);
    return identity.empty() ? key.append(anonymous_digest(item)) : key.append(identity);
}

/// The first of the two that is not zero; else 0 when one of them says so, else 1.
std::int64_t ordinal(Integer own, const Json* fallback)
{
    // A negative figure counts as 0, while an own 0 still lets the fallback speak: 0 with a
    // fallback of 3 gives 3.
    if (own != 0) {
        return std::max<std::int64_t>(0, own);
    }
    if (const auto written = fallback != nullptr ? to_double(*fallback) : std::nullopt) {
        return std::max<std::int64_t>(0, truncate_to_integer(*written).value_or(1));
    }
    return own.has_value() ? 0 : 1;
}

} // namespace

std::string movie_progress_key(const CatalogItem& movie)
{
    return key_of(MOVIE_KEY_PREFIX, movie);
}

std::string episode_progress_key(const CatalogItem& series, const EpisodeItem& episode)
{
    const std::string series_key = key_of(EPISODE_KEY_PREFIX, series);
    if (const std::string_view identity = episode.id.or_else(episode.provider_id); !identity.empty()) {
        return fmt::format("{}:{}", series_key, identity);
    }
    // Such a key follows the numbering: if the provider renumbers the episode, its progress stays
    // under the former key.
    const auto [season, number] = episode_numbers(episode);
    return fmt::format("{}:s{}:e{}", series_key, season, number);
}

std::optional<std::string_view> movie_of_progress_key(std::string_view key)
{
    if (!key.starts_with(MOVIE_KEY_PREFIX)) {
        return std::nullopt;
    }
    // A view into the characters of the key, which must outlive it; a key of the prefix alone
    // gives an empty identity, not nothing.
    return key.substr(MOVIE_KEY_PREFIX.size());
}

std::optional<std::string_view> series_of_progress_key(std::string_view key)
{
    // The search starts behind the prefix, whose own colon would otherwise be found first.
    // "episode:42:s2:e5" gives "42".
    const std::size_t end = key.find(':', EPISODE_KEY_PREFIX.size());
    if (!key.starts_with(EPISODE_KEY_PREFIX) || end == std::string_view::npos) {
        return std::nullopt;
    }
    return key.substr(0, end).substr(EPISODE_KEY_PREFIX.size());
}

EpisodeNumbers episode_numbers(const EpisodeItem& episode)
{
    return {.season = ordinal(episode.season, episode.extra.find("seasonNumber")),
            .number = ordinal(episode.number, episode.extra.find("episodeNumber"))};
}

CardProgress apply_progress(std::int64_t duration_seconds, std::string_view progress_key,
                            const ProgressRecords& records)
{
    const auto found = records.find(progress_key);
    const ProgressRecord record = found != records.end() ? found->second : ProgressRecord{};
    // Clamped before the multiplication, which could otherwise overflow; a negative duration
    // becomes 0.
    const std::int64_t listed_ms =
        std::clamp<std::int64_t>(duration_seconds, 0, LONGEST_SECONDS) * MS_PER_SECOND;

    CardProgress card{.position_ms = record.position_ms,
                      .duration_ms = record.duration_ms > 0 ? record.duration_ms : listed_ms,
                      .watched = record.completed};
    if (card.watched) {
        card.progress = 1.0;
    } else if (card.duration_ms > 0) {
        // 1800000 ms of 7200000 give 0.25, and a position past the end is held at 1. With no known
        // duration the share stays 0, which also avoids a division by zero.
        card.progress =
            std::min(1.0, static_cast<double>(card.position_ms) / static_cast<double>(card.duration_ms));
    }
    return card;
}

} // namespace vesko
