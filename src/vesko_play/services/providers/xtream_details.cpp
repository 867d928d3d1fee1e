#include "vesko_play/services/providers/xtream_details.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/common_fields.h"
#include "vesko_play/services/providers/xtream_fields.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace vesko::xtream {
namespace {

/// Films and episodes carry their running time in `info`, or else in the record around or beside it.
template <typename Item>
void set_duration(Item& item, ProviderValue info, ProviderValue other)
{
    item.duration_seconds = positive_int({info["duration_secs"], other["duration_secs"]});
    item.duration =
        duration_label(info["duration"].or_else(other["duration"]).trimmed_or(), item.duration_seconds);
}

std::optional<EpisodeItem> episode_item(ProviderValue record, std::int64_t listed_season,
                                        const XtreamSession& access)
{
    const ProviderValue id = record["id"].or_else(record["stream_id"]);
    if (id.is_null() || id.text_form().empty()) {
        return std::nullopt;
    }
    const ProviderValue info = record["info"];
    EpisodeItem episode;
    episode.provider_id = id.text_form();
    episode.season = positive_int({record["season"]}, listed_season);
    episode.number = positive_int({record["episode_num"], record["episode_number"], record["num"]}, 1);
    episode.title = record.first_present("title", "name")
                        .or_else(info["title"])
                        .trimmed_or(fmt::format("Episódio {}", episode.number.value()));
    episode.id = stable_identifier("episode", id.text_or(), episode.title);
    set_duration(episode, info, record);
    episode.description = info.first_present("plot", "description").or_else(record["plot"]).trimmed_or();
    episode.rating = info["rating"].or_else(record["rating"]).number().value_or(0.0);
    episode.release_date =
        info.first_present("releasedate", "releaseDate").or_else(record["releaseDate"]).text_or();
    episode.logo_url = clean_image_url(info["movie_image"].or_else(record["movie_image"]));
    episode.progress = 0.0;

    const std::string direct_source = record["direct_source"].trimmed_or();
    episode.stream_url =
        url::split(direct_source).is_http()
            ? direct_source
            : access.stream_url("series", episode.provider_id, record["container_extension"].text_or("mp4"));
    return episode;
}

std::int64_t season_of_key(std::string_view key)
{
    const auto season = truncate_to_integer(parse_double(key).value_or(1.0));
    return season && *season >= 0 ? *season : 1;
}

/// An object keyed by whole numbers alone: a list with gaps, as PHP writes one ("0", "2", ...). No episode
/// record is one, for it has no "id" or "stream_id".
bool is_list_with_gaps(ProviderValue value)
{
    const auto members = value.members();
    return !members.empty() && std::ranges::all_of(members, [](const auto& member) {
        return parse_integer(member.first).has_value();
    });
}

/// The episode records of one season: a list, or an object whose values are taken in the numeric order of
/// their keys (keys that are no number after them, as they came).
std::vector<ProviderValue> season_records(ProviderValue season)
{
    if (!season.is_object()) {
        return season.records();
    }
    auto members = season.members();
    std::ranges::stable_sort(members, [](const auto& left, const auto& right) {
        const auto left_place = parse_integer(left.first);
        const auto right_place = parse_integer(right.first);
        return left_place && (!right_place || *left_place < *right_place);
    });
    std::vector<ProviderValue> records;
    for (const auto& [key, value] : members) {
        if (value.is_object()) {
            records.push_back(value);
        }
    }
    return records;
}

/// `listing` is an object with the episodes of each season under its number; or a list that holds
/// episodes, the first season's, or the seasons themselves in order.
std::vector<EpisodeItem> episode_items(ProviderValue listing, const XtreamSession& access)
{
    std::vector<EpisodeItem> episodes;
    const auto add = [&](const std::vector<ProviderValue>& records, std::int64_t season) {
        for (const ProviderValue record : records) {
            if (auto episode = episode_item(record, season, access)) {
                episodes.push_back(std::move(*episode));
            }
        }
    };
    std::int64_t listed_seasons = 0;
    for (const ProviderValue element : listing.elements()) {
        if (element.is_list() || is_list_with_gaps(element)) {
            add(season_records(element), ++listed_seasons);
        } else if (element.is_object()) {
            add({element}, 1);
        }
    }
    for (const auto& [key, season] : listing.members()) {
        add(season_records(season), season_of_key(key));
    }
    return episodes;
}

/// A picture on several episodes is the series' own, and tells none of them apart.
void clear_shared_artwork(std::vector<EpisodeItem>& episodes)
{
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
    movie.rating =
        info.first_present("rating", "rating_5based").or_else(data["rating"]).number().value_or(0.0);
    movie.logo_url =
        clean_image_url(info.first_present("movie_image", "cover_big", "cover").or_else(data["stream_icon"]));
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

    std::vector<EpisodeItem> episodes = episode_items(reply["episodes"], access);
    clear_shared_artwork(episodes);
    set_episodes(series, std::move(episodes));
    return series;
}

} // namespace vesko::xtream
