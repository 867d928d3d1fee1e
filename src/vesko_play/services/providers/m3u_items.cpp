/*
 * Turns one scanned entry into a film, channel, series or episode record. For the first three the
 * identity text is chosen first, because the record's id is hashed from it and the title, and it
 * then leaves with the record in the `Draft`. The provider id is separate and comes from an id the
 * playlist states, so it stays empty where there is none. The origin given to the builder decides
 * which logo and stream addresses are kept.
 */
#include "vesko_play/services/providers/m3u_items.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/common_fields.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <utility>

namespace vesko::m3u {
namespace {

/// Synchronised libraries hold ids made with it.
constexpr std::string_view PROVIDER_ID_PREFIX = "kadel-pls-hx:w8:";

// Films and channels fall back to their address, a series to its title.
std::string identity_of(const M3UEntry& entry, std::string_view fallback)
{
    return std::string(entry.tvg_id.empty() ? fallback : entry.tvg_id);
}

/// A `tvg-id` names a channel of the programme guide, and playlists give one to several versions of a
/// channel or to unrelated entries alike: an identity of it alone names a title only where no other entry of
/// the playlist carries it, which the whole list tells.
void mark_guide_identity(CatalogItem& item, const M3UEntry& entry)
{
    if (!entry.tvg_id.empty()) {
        item.loose_identity = true;
    }
}

} // namespace

std::string sync_provider_id(std::string_view value)
{
    const std::string_view id = text::trim(value);
    // Hashing a blank id would give every entry without one the same provider id. The trimming
    // makes " abc " and "abc" hash alike.
    return id.empty() ? "" : "m3u:" + crypto::sha256_hex(fmt::format("{}{}", PROVIDER_ID_PREFIX, id));
}

Draft ItemBuilder::movie_item(const M3UEntry& entry)
{
    std::string identity = identity_of(entry, entry.url);
    MovieItem movie = titled_item(entry, entry.title, identity);
    movie.id = stable_identifier("movie", identity, entry.title);
    movie.provider_id = sync_provider_id(entry.tvg_id);
    mark_guide_identity(movie, entry);
    // Needs the year that `titled_item` has set above.
    movie.meta = movie_meta(static_cast<int>(movie.year), entry.group);
    movie.badge = DEFAULT_MOVIE_BADGE;
    movie.stream_url = stream_url(entry);
    // The identity is moved out last, after the id and the colours have been made from it.
    return {std::move(movie), std::move(identity), entry.url};
}

Draft ItemBuilder::channel_item(const M3UEntry& entry)
{
    std::string identity = identity_of(entry, entry.url);
    ChannelItem channel = new_channel(entry.title, identity);
    channel.id = stable_identifier("channel", identity, entry.title);
    channel.provider_id = sync_provider_id(entry.tvg_id);
    mark_guide_identity(channel, entry);
    channel.category = texts_.intern(entry.group);
    set_keywords_and_logo(channel, entry);
    channel.stream_url = stream_url(entry);
    return {std::move(channel), std::move(identity), entry.url};
}

Draft ItemBuilder::series_item(const M3UEntry& entry, std::string_view title)
{
    // The address cannot stand in here as it does for films, since it belongs to a single episode;
    // the title is what the episodes share.
    std::string identity = identity_of(entry, title);
    SeriesItem series = titled_item(entry, title, identity);
    series.id = stable_identifier("series", identity, title);
    series.provider_id = sync_provider_id(entry.attribute("series-id", "tvg-series-id"));
    mark_guide_identity(series, entry);
    series.status = texts_.intern(DEFAULT_SERIES_STATUS);
    // The group tells apart two series of the same title, for example a dubbed and a subtitled one
    // listed in different groups.
    return {std::move(series), std::move(identity), entry.group};
}

EpisodeItem ItemBuilder::episode_item(const M3UEntry& entry, const EpisodeIdentity& identity) const
{
    // The entry's full title is kept, marker included: "Show S01E02" stays so, while the numbers
    // come from `identity`.
    return {.number = identity.episode,
            .season = identity.season,
            .title = entry.title,
            .duration = "",
            .stream_url = stream_url(entry)};
}

CatalogItem ItemBuilder::titled_item(const M3UEntry& entry, std::string_view title, std::string_view identity)
{
    CatalogItem item;
    item.title = title;
    item.genre = texts_.intern(entry.group);
    item.year = extract_year({title, entry.group});
    item.rating = 0.0;
    set_colors(item, identity);
    set_keywords_and_logo(item, entry);
    return item;
}

void ItemBuilder::set_keywords_and_logo(CatalogItem& item, const M3UEntry& entry) const
{
    item.keywords = fmt::format("{} {}", entry.group, entry.tvg_name);
    item.logo_url = origin_ == Origin::LocalFile || url::split(entry.logo).is_http() ? entry.logo : "";
}

std::string_view ItemBuilder::stream_url(const M3UEntry& entry) const
{
    // A refused address leaves the stream empty but does not drop the record. The check is another
    // one than for logos, as it asks for a network stream instead of HTTP.
    return origin_ == Origin::LocalFile || url::split(entry.url).is_network_stream() ? entry.url : "";
}

} // namespace vesko::m3u
