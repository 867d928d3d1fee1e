#include "vesko_play/services/providers/xtream_items.h"

#include "vesko_play/services/catalog/category_label.h"
#include "vesko_play/services/catalog/genres.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/common_fields.h"
#include "vesko_play/services/providers/xtream_fields.h"
#include "vesko_play/support/first_of_equal.h"
#include "vesko_play/support/parallel.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vesko::xtream {
namespace {

constexpr std::size_t RECORDS_PER_BLOCK = 1024;

template <typename Adapt>
std::vector<CatalogItem> adapt_records(ProviderValue reply, Adapt adapt)
{
    const std::vector<ProviderValue> records = reply.records();
    std::vector<CatalogItem> items(records.size());
    parallel_for(records.size(), RECORDS_PER_BLOCK, [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index) {
            items[index] = adapt(records[index]);
        }
    });
    return items;
}

/// How names are told apart where one key would name titles of two names.
constexpr text::Fold KEY_NAME_FOLD{.separators = text::Fold::Separators::CollapseSpaces};

/// Two titles of one name whose identifiers' short digests agree would share a key, and so each other's
/// favourite and progress: each of them is given the key of its whole digest instead. So are a title at a
/// place and one whose stream id is the number of that place, and titles of one identifier whose names make
/// one key though they differ ("東京物語" and "七人の侍", whose slugs are both empty): those take the digest
/// of their identifier and name. Titles of one identifier and one name keep the key they share.
void tell_apart_shared_keys(std::vector<CatalogItem>& items, std::string_view kind)
{
    const auto identity = [](const CatalogItem& item) {
        return item.loose_identity ? fmt::format("num:{}", item.provider_id.view())
                                   : std::string(item.provider_id);
    };
    const auto name = [](const CatalogItem& item) {
        return text::fold(item.title.or_else(item.name), KEY_NAME_FOLD);
    };
    const std::vector<std::uint32_t> first_of =
        first_of_equal(items.size(), [&](std::size_t index) { return items[index].id.view(); });
    /// Of a key's first title: titles of more than one identifier, or of one identifier and several names,
    /// bear the key.
    std::vector<bool> several(items.size());
    std::vector<bool> named_apart(items.size());
    bool any = false;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const std::uint32_t first = first_of[index];
        if (first == index) {
            continue;
        }
        if (identity(items[first]) != identity(items[index])) {
            several[first] = any = true;
        } else if (!named_apart[first] && name(items[first]) != name(items[index])) {
            named_apart[first] = any = true;
        }
    }
    if (!any) {
        return;
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        const std::uint32_t first = first_of[index];
        CatalogItem& item = items[index];
        if (named_apart[first]) {
            item.id = distinct_identifier(kind, fmt::format("{}\n{}", identity(item), name(item)),
                                          item.title.or_else(item.name));
        } else if (several[first]) {
            item.id = distinct_identifier(kind, identity(item), item.title.or_else(item.name));
        }
    }
}

SharedText category_of(ProviderValue record, const CategoryMap& categories)
{
    const auto found = categories.find(record["category_id"].text_form());
    return found == categories.end() ? SharedText(GENERAL_CATEGORY) : found->second;
}

std::string text_as_sent(ProviderValue value)
{
    return value.is_null() ? std::string() : value.text_form();
}

/// Without an identifier of its own a record is known by `num`, its place in the list, which moves whenever
/// the provider adds a title before it, or else by its name, which names no title by itself either.
bool without_own_identifier(ProviderValue record, std::string_view id_key)
{
    return record[id_key].is_empty();
}

/// What films and series read alike.
CatalogItem titled_item(ProviderValue record, std::string_view kind, std::string_view id_key,
                        std::string_view unnamed)
{
    CatalogItem item;
    item.title = record["name"].trimmed_or(unnamed);
    item.provider_id = record.first_present(id_key, "num").text_or(item.title);
    item.id = stable_identifier(kind, item.provider_id, item.title);
    if (without_own_identifier(record, id_key)) {
        item.loose_identity = true;
    }
    set_colors(item, item.provider_id);
    item.year = extract_year({record["year"].text_or(), record["releaseDate"].text_or(), item.title});
    item.added_at = provider_added_at(record);
    item.rating = record.first_present("rating", "rating_5based").number().value_or(0.0);
    set_plot(item, record.first_present("plot", "description"));
    item.cast = record["cast"].trimmed_or();
    item.director = record["director"].trimmed_or();
    item.backdrop_url = backdrop_url(record);
    return item;
}

MovieItem movie_item(ProviderValue record, const CategoryMap& categories, const XtreamSession& access)
{
    MovieItem movie = titled_item(record, "movie", "stream_id", "Filme sem nome");
    movie.genre = category_of(record, categories);
    movie.meta = movie_meta(static_cast<int>(movie.year), movie.genre);
    movie.badge = record["quality"].text_or(DEFAULT_MOVIE_BADGE);
    movie.keywords = fmt::format("{} {}", movie.genre.view(), text_as_sent(record["plot"]));
    movie.release_date = record.first_present("releaseDate", "release_date").trimmed_or();
    movie.duration_seconds = positive_int({record["duration_secs"]});
    movie.duration = duration_label(record["duration"].trimmed_or(), movie.duration_seconds);
    movie.logo_url = movie_cover_url(record);
    movie.stream_url =
        access.stream_url("movie", movie.provider_id, record["container_extension"].text_or("mp4"));
    movie.details_loaded =
        !movie.plot.empty() || !movie.cast.empty() || !movie.director.empty() || !movie.duration.empty();
    return movie;
}

SeriesItem series_item(ProviderValue record, const CategoryMap& categories)
{
    SeriesItem series = titled_item(record, "series", "series_id", "Série sem nome");
    const std::int64_t seasons = whole_number(record["seasons"]).value_or(0);
    series.meta = seasons == 0 ? "Temporadas disponíveis" : fmt::format("{} temporada(s)", seasons);
    series.badge = season_badge(seasons);
    series.genre = category_of(record, categories);
    series.provider_category = series.genre;
    series.status = record["status"].text_or(DEFAULT_SERIES_STATUS);
    series.keywords = fmt::format("{} {} {}", series.genre.view(), text_as_sent(record["plot"]),
                                  text_as_sent(record["cast"]));
    series.logo_url = clean_image_url(record.first_present("cover", "stream_icon"));
    series.episode_items = std::vector<EpisodeItem>();
    series.details_loaded = false;
    return series;
}

ChannelItem channel_item(ProviderValue record, const CategoryMap& categories, const XtreamSession& access)
{
    const std::string name = record["name"].trimmed_or(UNNAMED_CHANNEL);
    const std::string identifier = record.first_present("stream_id", "num").text_or(name);
    ChannelItem channel = new_channel(name, identifier);
    channel.id = stable_identifier("channel", identifier, name);
    channel.provider_id = identifier;
    if (without_own_identifier(record, "stream_id")) {
        channel.loose_identity = true;
    }
    channel.epg_channel_id = record["epg_channel_id"].text_or();
    channel.category = category_of(record, categories);
    channel.keywords = channel.category;
    channel.logo_url = clean_image_url(record["stream_icon"]);
    channel.stream_url = access.stream_url("live", identifier, record["container_extension"].text_or("ts"));
    return channel;
}

} // namespace

CategoryMap category_map(ProviderValue reply)
{
    CategoryMap names;
    for (const ProviderValue record : reply.records()) {
        names[record["category_id"].text_form()] = record["category_name"].text_or(GENERAL_CATEGORY);
    }
    return names;
}

std::vector<MovieItem> movie_items(ProviderValue reply, const CategoryMap& categories,
                                   const XtreamSession& access)
{
    auto items =
        adapt_records(reply, [&](ProviderValue record) { return movie_item(record, categories, access); });
    tell_apart_shared_keys(items, "movie");
    return items;
}

std::vector<SeriesItem> series_items(ProviderValue reply, const CategoryMap& categories)
{
    auto items = adapt_records(reply, [&](ProviderValue record) { return series_item(record, categories); });
    tell_apart_shared_keys(items, "series");
    decorate_content_genres(items);
    return items;
}

std::vector<ChannelItem> channel_items(ProviderValue reply, const CategoryMap& categories,
                                       const XtreamSession& access)
{
    auto items =
        adapt_records(reply, [&](ProviderValue record) { return channel_item(record, categories, access); });
    tell_apart_shared_keys(items, "channel");
    return items;
}

std::string source_name(ProviderValue authentication, std::string_view base_url)
{
    const std::string host = url::split(base_url).host();
    return authentication["server_info"]
        .first_present("url", "server_protocol")
        .text_or(host.empty() ? "Servidor Xtream" : host);
}

} // namespace vesko::xtream
