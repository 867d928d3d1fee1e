/*
 * Pairs the text keys of catalogue records and episodes with the members that hold their values.
 * There is one constant table for each of the two record types, and `field_table` hands out the
 * one for the type asked for. Code that walks a table needs no list of members of its own, so a
 * key and its member are tied together in one row here.
 */
#include "vesko_play/services/catalog/item_fields.h"

#include <array>

namespace vesko {
namespace {

// Gives the third value of a row a readable name; rows without it take the default of `FieldSpec`.
// It marks fields such as genre, category, status and metadata licence, and is left out for those
// such as id, title and stream URL.
constexpr bool REPEATS = true;

// One order serves films, series and channels: the keys of each come out as its provider sets them.
constexpr auto ITEM_FIELDS = std::to_array<FieldSpec<CatalogItem>>({
    {"id", &CatalogItem::id},
    {"providerId", &CatalogItem::provider_id},
    {"epgChannelId", &CatalogItem::epg_channel_id},
    {"name", &CatalogItem::name},
    {"title", &CatalogItem::title},
    {"meta", &CatalogItem::meta},
    {"badge", &CatalogItem::badge},
    {"genre", &CatalogItem::genre, REPEATS},
    {"providerCategory", &CatalogItem::provider_category, REPEATS},
    {"category", &CatalogItem::category, REPEATS},
    {"status", &CatalogItem::status, REPEATS},
    {"year", &CatalogItem::year},
    {"addedAt", &CatalogItem::added_at},
    {"rating", &CatalogItem::rating},
    {"current", &CatalogItem::current, REPEATS},
    {"next", &CatalogItem::next, REPEATS},
    {"later", &CatalogItem::later, REPEATS},
    {"timeNext", &CatalogItem::time_next},
    {"timeLater", &CatalogItem::time_later},
    {"progress", &CatalogItem::progress},
    {"accent", &CatalogItem::accent},
    {"shade", &CatalogItem::shade},
    {"keywords", &CatalogItem::keywords},
    {"plot", &CatalogItem::plot},
    {"synopsisSource", &CatalogItem::synopsis_source, REPEATS},
    {"cast", &CatalogItem::cast},
    {"director", &CatalogItem::director},
    {"releaseDate", &CatalogItem::release_date},
    {"duration", &CatalogItem::duration},
    {"durationSeconds", &CatalogItem::duration_seconds},
    {"logoUrl", &CatalogItem::logo_url},
    {"backdropUrl", &CatalogItem::backdrop_url},
    {"streamUrl", &CatalogItem::stream_url},
    {"episodeItems", &CatalogItem::episode_items},
    {"seasonNumbers", &CatalogItem::season_numbers},
    {"seasons", &CatalogItem::seasons},
    {"episodes", &CatalogItem::episodes},
    {"detailsLoaded", &CatalogItem::details_loaded},
    {"contentGenres", &CatalogItem::content_genres, REPEATS},
    {"isAdult", &CatalogItem::is_adult},
    {"type", &CatalogItem::type},
    {"progressKey", &CatalogItem::progress_key},
    {"positionMs", &CatalogItem::position_ms},
    {"durationMs", &CatalogItem::duration_ms},
    {"watched", &CatalogItem::watched},
    {"metadataGenres", &CatalogItem::metadata_genres, REPEATS},
    {"metadataTitle", &CatalogItem::metadata_title},
    {"originalTitle", &CatalogItem::original_title},
    {"metadataSource", &CatalogItem::metadata_source, REPEATS},
    {"metadataSourceUrl", &CatalogItem::metadata_source_url},
    {"metadataLicense", &CatalogItem::metadata_license, REPEATS},
    {"wikidataId", &CatalogItem::wikidata_id},
    {"tvmazeId", &CatalogItem::tvmaze_id},
    {"metadataChecked", &CatalogItem::metadata_checked},
    {"metadataLoading", &CatalogItem::metadata_loading},
    {"metadataError", &CatalogItem::metadata_error},
    {"detailsLoading", &CatalogItem::details_loading},
    {"detailsLoadFailed", &CatalogItem::details_load_failed},
    {"backdropChecked", &CatalogItem::backdrop_checked},
    {"looseIdentity", &CatalogItem::loose_identity},
});

// The rows hold pointers to members of `EpisodeItem`, so they cannot be shared with the table
// above even where the key is the same, as with "id" or "progressKey". No row here is marked with
// `REPEATS`. The length is deduced, so adding a row needs no count to be changed.
constexpr auto EPISODE_FIELDS = std::to_array<FieldSpec<EpisodeItem>>({
    {"id", &EpisodeItem::id},
    {"providerId", &EpisodeItem::provider_id},
    {"number", &EpisodeItem::number},
    {"season", &EpisodeItem::season},
    {"title", &EpisodeItem::title},
    {"duration", &EpisodeItem::duration},
    {"durationSeconds", &EpisodeItem::duration_seconds},
    {"description", &EpisodeItem::description},
    {"rating", &EpisodeItem::rating},
    {"releaseDate", &EpisodeItem::release_date},
    {"addedAt", &EpisodeItem::added_at},
    {"logoUrl", &EpisodeItem::logo_url},
    {"progress", &EpisodeItem::progress},
    {"streamUrl", &EpisodeItem::stream_url},
    {"progressKey", &EpisodeItem::progress_key},
    {"positionMs", &EpisodeItem::position_ms},
    {"durationMs", &EpisodeItem::duration_ms},
    {"watched", &EpisodeItem::watched},
});

} // namespace

// With no argument to deduce the record type from, a caller has to name it, as in
// `field_table<CatalogItem>()`. The span points into a constant with static storage, so it stays
// valid however long the caller keeps it.
template <>
std::span<const FieldSpec<CatalogItem>> field_table()
{
    return ITEM_FIELDS;
}

// The element type of the returned span is what makes this the specialisation for episodes.
template <>
std::span<const FieldSpec<EpisodeItem>> field_table()
{
    return EPISODE_FIELDS;
}

} // namespace vesko
