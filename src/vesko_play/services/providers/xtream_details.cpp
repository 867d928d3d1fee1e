/*
 * Builds the record of one film or series from a parsed reply, trying alternative keys in a fixed
 * order. Several film fields fall back from "info" to "movie_data", while a series has "info"
 * alone and takes its episodes from the whole reply. The provider's id comes from the caller, not
 * from the reply. Episodes are read, stripped of shared pictures and only then moved into the
 * series.
 */
#include "vesko_play/services/providers/xtream_details.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/common_fields.h"
#include "vesko_play/services/providers/xtream_episodes.h"
#include "vesko_play/services/providers/xtream_fields.h"

#include <fmt/format.h>

#include <unordered_map>
#include <utility>

namespace vesko::xtream {
namespace {

/// A picture on several episodes is the series' own, and tells none of them apart.
void clear_shared_artwork(std::vector<EpisodeItem>& episodes)
{
    // Counting must end before clearing starts, since the first episode cannot know that a later
    // one repeats its picture. With pictures A, A, B the counts are 2 and 1: both A are cleared
    // and B stays. A lone episode keeps its picture.
    std::unordered_map<std::string, int> uses;
    for (const EpisodeItem& episode : episodes) {
        ++uses[episode.logo_url.str()];
    }
    for (EpisodeItem& episode : episodes) {
        if (uses[episode.logo_url.str()] > 1) {
            episode.logo_url = "";
        }
    }
}

} // namespace

MovieDetails movie_details(ProviderValue reply, std::string_view movie_id)
{
    // A reply without this object, or with a list in its place, gives a missing value, and so does
    // every member read from it: the fields end up empty or zero.
    const ProviderValue info = reply["info"];
    const ProviderValue data = reply["movie_data"];
    MovieDetails movie;
    movie.provider_id = movie_id;
    movie.title =
        info.first_present("name", "title").or_else(data.first_present("name", "title")).trimmed_or();
    set_plot(movie, info.first_present("plot", "description").or_else(data["plot"]));
    movie.genre = info.first_present("genre", "category_name").trimmed_or();
    movie.cast = info["cast"].trimmed_or();
    movie.director = info["director"].trimmed_or();
    movie.release_date = info.first_present("releaseDate", "releasedate", "release_date")
                             .or_else(data["releaseDate"])
                             .trimmed_or();
    movie.year =
        extract_year({info["year"].text_or(), movie.release_date, data["year"].text_or(), movie.title});
    // A numeric 0 is empty and lets the next key speak, but the text "0" is not: with "rating" 0
    // and "rating_5based" 4 the result is 4, with "rating" "0" it is 0.
    movie.rating =
        info.first_present("rating", "rating_5based").or_else(data["rating"]).number().value_or(0.0);
    movie.logo_url =
        clean_image_url(info.first_present("movie_image", "cover_big", "cover").or_else(data["stream_icon"]));
    // Tested after the addresses were checked, so "movie_data" is also asked when "info" holds
    // only unusable ones.
    const std::string backdrop = backdrop_url(info);
    movie.backdrop_url = backdrop.empty() ? backdrop_url(data) : backdrop;
    set_duration(movie, info, data);
    movie.details_loaded = true;
    return movie;
}

SeriesDetails series_details(ProviderValue reply, std::string_view series_id, const XtreamSession& access)
{
    const ProviderValue info = reply["info"];
    SeriesDetails series;
    series.provider_id = series_id;
    series.title = info.first_present("name", "title").trimmed_or();
    set_plot(series, info.first_present("plot", "description"));
    series.genre = info.first_present("genre", "category_name").trimmed_or();
    series.status = info["status"].trimmed_or(DEFAULT_SERIES_STATUS);
    series.release_date = info.first_present("releaseDate", "release_date").text_or();
    series.year = extract_year({info["year"].text_or(), series.release_date, series.title});
    series.rating = info.first_present("rating", "rating_5based").number().value_or(0.0);
    series.cast = info["cast"].text_or();
    series.director = info["director"].text_or();
    series.logo_url = clean_image_url(info.first_present("cover", "movie_image"));
    series.backdrop_url = backdrop_url(info);

    std::vector<EpisodeItem> episodes = episode_items(reply, access);
    // Has to come before the move below, which gives the list away.
    clear_shared_artwork(episodes);
    set_episodes(series, std::move(episodes));
    return series;
}

} // namespace vesko::xtream
