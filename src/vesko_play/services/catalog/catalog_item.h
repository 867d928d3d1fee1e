#pragma once

/// The record of one film, series or channel, and of one episode.
///
/// Each member is the key of the same name in camelCase. It reads as empty (`""`, 0, false, no elements)
/// while absent, `has_value()` tells the two apart, and assigning sets it. Copying a record copies no text or
/// list, so a change is a copy, some assignments and `Catalog::replace`.
///
/// Keys that only foreign data carries (`quality`, `group`, `groupTitle`, `dateAdded`, `release_date`,
/// `synopsis`, `backdrop`, `seasonNumber`, `episodeNumber`) and any unknown ones are in `extra`:
/// `item.extra.text("quality")`.

#include "vesko_play/services/catalog/field_values.h"
#include "vesko_play/services/catalog/shared_text.h"

#include <cstdint>
#include <string>

namespace vesko {

struct EpisodeItem {
    SharedText id;
    SharedText provider_id;
    Integer number;
    Integer season;
    SharedText title;
    SharedText duration;
    Integer duration_seconds;
    SharedText description;
    Number rating;
    SharedText release_date;
    SharedText added_at; ///< Only where the provider gives it.
    SharedText logo_url;
    SharedText stream_url;

    // Watch progress.
    SharedText progress_key;
    Integer position_ms;
    Integer duration_ms;
    Number progress;
    Flag watched;

    ExtraFields extra;
};

struct CatalogItem {
    // Identity and display.
    SharedText id;
    SharedText provider_id;
    SharedText title;
    SharedText name;
    SharedText meta;
    SharedText badge;
    SharedText accent;
    SharedText shade;
    SharedText logo_url;
    SharedText backdrop_url;
    SharedText stream_url; ///< May hold the provider's user name and password.
    /// Set where the digest in `id` is of something that does not name this title alone: a place in the
    /// provider's list, or a guide id that several versions share. No renamed entry follows it.
    Flag loose_identity;

    // Classification.
    SharedText genre;
    SharedText provider_category;
    SharedText category; ///< Channels.
    SharedList<std::string> content_genres;
    SharedText keywords;
    SharedText type; ///< "Filme" or "Série" once prepared; channels carry none.

    // About the title.
    Integer year;
    SharedText added_at;
    Number rating;
    SharedText status;
    SharedText plot;
    SharedText synopsis_source;
    SharedText cast;
    SharedText director;
    SharedText release_date;
    SharedText duration;
    Integer duration_seconds;

    // Series.
    SharedList<EpisodeItem> episode_items;
    SharedList<std::int64_t> season_numbers;
    Integer seasons;
    Integer episodes;

    // A channel's programme guide.
    SharedText epg_channel_id;
    SharedText current;
    SharedText next;
    SharedText later;
    SharedText time_next;
    SharedText time_later;

    // Watch progress.
    SharedText progress_key;
    Integer position_ms;
    Integer duration_ms;
    Number progress;

    // Public metadata.
    SharedList<std::string> metadata_genres;
    SharedText metadata_title;
    SharedText original_title;
    SharedText metadata_source;
    SharedText metadata_source_url;
    SharedText metadata_license;
    SharedText wikidata_id;
    Integer tvmaze_id;

    Flag is_adult;
    Flag watched;
    Flag details_loaded;
    Flag details_loading;
    Flag details_load_failed;
    Flag backdrop_checked;
    Flag metadata_checked;
    Flag metadata_loading;
    Flag metadata_error;

    ExtraFields extra;
};

// The kind of a record follows from where it is held; the details are partial records, merged into an item.
using MovieItem = CatalogItem;
using SeriesItem = CatalogItem;
using ChannelItem = CatalogItem;
using MovieDetails = CatalogItem;
using SeriesDetails = CatalogItem;

/// Equal records have the same keys present, with the same values.
bool operator==(const EpisodeItem& left, const EpisodeItem& right);
bool operator==(const CatalogItem& left, const CatalogItem& right);

/// `current` with every value of `incoming` that is not absent, the empty text, an empty list, zero or false.
[[nodiscard]] CatalogItem merge_non_empty(CatalogItem current, const CatalogItem& incoming);

} // namespace vesko
