/*
 * Builds a provider's lists in memory and turns them into JSON texts by action. The `add_` methods
 * pass a record through `Section::add`, which numbers it and assigns its category; films and
 * series also get a reply of their own, written out at once into `details_`. `replies` copies
 * those and adds the lists with their categories. The server's address isn't known here, so texts
 * keep the placeholder until `XtreamServer::serve` fills it in.
 */
#include "fakes/xtream_catalog.h"

#include "vesko_play/support/json.h"

#include <fmt/format.h>

#include <algorithm>

namespace vesko::test {
namespace {

/// So that a higher id is a more recent addition.
std::string added_at(int id)
{
    // Sixty more per id: 101 gives "1740006060". Ids up to 6,791,394 keep the sum within a 32-bit
    // `int`.
    return std::to_string(1'740'000'000 + id * 60);
}

Json overlaid(Json record, const Json& keys)
{
    // A default argument `{}` is a null JSON value, on which `update` would throw, so it leaves
    // the record as it is. A nested object among the keys replaces the old one whole.
    if (keys.is_object()) {
        record.update(keys);
    }
    return record;
}

} // namespace

// The returned reference points into `records` and holds until the next `add`, which may move the
// elements.
const Json& XtreamCatalog::Section::add(std::string_view category, Json record, const Json& listed)
{
    // For a name not yet seen, the index equals the old size, which is where the name is then
    // appended. Films in "Drama", "Ação" and "Ação" again get category ids "1", "2" and "2".
    const auto index = std::ranges::find(categories, category) - categories.begin();
    if (index == std::ssize(categories)) {
        categories.emplace_back(category);
    }
    record["num"] = records.size() + 1;
    record["category_id"] = std::to_string(index + 1);
    // Overlaid last, so `listed` can replace even `num` or `category_id`.
    return records.emplace_back(overlaid(std::move(record), listed));
}

Json XtreamCatalog::Section::category_list() const
{
    Json list = Json::array();
    for (const std::string& name : categories) {
        list.push_back(
            {{"category_id", std::to_string(list.size() + 1)}, {"category_name", name}, {"parent_id", 0}});
    }
    return list;
}

std::vector<XtreamCatalog::Episode> XtreamCatalog::seasons(const std::vector<int>& episode_counts)
{
    std::vector<Episode> episodes;
    int season = 0;
    for (const int count : episode_counts) {
        // A count of 0 adds no episode but still uses up a season number: {3, 0, 2} gives seasons
        // 1 and 3.
        ++season;
        for (int number = 1; number <= count; ++number) {
            episodes.push_back(
                {.season = season, .number = number, .title = fmt::format("Episódio {}", number)});
        }
    }
    return episodes;
}

XtreamCatalog& XtreamCatalog::add_movie(int id, std::string_view name, std::string_view category,
                                        const Json& listed, const Json& detailed)
{
    const Json& record = movies_.add(category,
                                     {{"name", name},
                                      {"stream_id", id},
                                      {"stream_icon", ""},
                                      {"added", added_at(id)},
                                      {"container_extension", "mp4"}},
                                     listed);
    // `movie_data` repeats the list's record with its `listed` keys, while `detailed` goes into
    // `info` alone. Adding an id twice leaves two list records but one reply, the later.
    details_[fmt::format("get_vod_info/{}", id)] =
        dump_json({{"info", overlaid({{"name", name}}, detailed)}, {"movie_data", record}});
    return *this;
}

XtreamCatalog& XtreamCatalog::add_series(int id, std::string_view name, std::string_view category,
                                         const std::vector<Episode>& episodes, const Json& listed)
{
    const Json& record = series_.add(
        category, {{"name", name}, {"series_id", id}, {"cover", ""}, {"added", added_at(id)}}, listed);
    Json by_season = Json::object();
    for (const Episode& episode : episodes) {
        // The first episode of a season turns the null under its key into an array. An `id` of 0
        // asks for a derived one: series 201, season 1, number 2 gives "2010102". Derived ids need
        // numbers below 100, since episode 101 of season 1 would share its id with the first of
        // season 2.
        Json& listed_episode = by_season[std::to_string(episode.season)].emplace_back(Json{
            {"id",
             std::to_string(episode.id != 0 ? episode.id : episode_id(id, episode.season, episode.number))},
            {"episode_num", episode.number},
            {"season", episode.season},
            {"title", episode.title},
            {"container_extension", "mp4"},
            {"info", episode.info}});
        if (!episode.added.empty()) {
            listed_episode["added"] = episode.added;
        }
    }
    details_[fmt::format("get_series_info/{}", id)] = dump_json({{"info", record}, {"episodes", by_season}});
    return *this;
}

XtreamCatalog& XtreamCatalog::add_channel(int id, std::string_view name, std::string_view category,
                                          const Json& listed)
{
    channels_.add(category,
                  {{"name", name}, {"stream_id", id}, {"stream_icon", ""}, {"epg_channel_id", nullptr}},
                  listed);
    return *this;
}

XtreamReplies XtreamCatalog::replies() const
{
    XtreamReplies all = details_;
    all["get_vod_categories"] = dump_json(movies_.category_list());
    all["get_series_categories"] = dump_json(series_.category_list());
    all["get_live_categories"] = dump_json(channels_.category_list());
    all["get_vod_streams"] = dump_json(movies_.records);
    all["get_series"] = dump_json(series_.records);
    all["get_live_streams"] = dump_json(channels_.records);
    return all;
}

XtreamCatalog sample_catalog()
{
    const auto cover = [](int id) { return fmt::format("{}/art/poster/{}.jpg", SERVER_PLACEHOLDER, id); };
    XtreamCatalog catalog;
    catalog.add_movie(101, "O Poderoso Chefão (1972)", "Drama",
                      {{"rating", "9.2"}, {"stream_icon", cover(101)}},
                      {{"plot", "Um patriarca passa os negócios da família ao filho."},
                       {"duration", "02:55:00"},
                       {"duration_secs", 10'500}});
    catalog.add_movie(102, "Cidade Submersa (2021)", "Ação", {{"rating", "7.4"}, {"stream_icon", cover(102)}},
                      {{"plot", "Uma mergulhadora volta à cidade que a represa cobriu."}});
    catalog.add_movie(103, "Cidade Submersa (2021) [4K]", "Ação",
                      {{"rating", "7.4"}, {"stream_icon", cover(103)}});
    // The rating is a number here and a string in the other records, so a reader of the list meets
    // both types.
    catalog.add_movie(104, "Eu, Robô (2004)", "Ficção Científica",
                      {{"rating", 7.1}, {"stream_icon", cover(104)}});
    catalog.add_movie(105, "Noite Reservada (2020)", "Adultos +18");
    catalog.add_series(201, "Maré Alta", "Séries de Drama", XtreamCatalog::seasons({3, 2}),
                       {{"plot", "Três irmãs herdam um estaleiro."},
                        {"rating", "8.3"},
                        {"year", "2022"},
                        {"cover", cover(201)}});
    catalog.add_series(202, "Os Vizinhos", "Séries de Comédia", XtreamCatalog::seasons({2}),
                       {{"cover", cover(202)}});
    catalog.add_channel(301, "Canal Aurora", "Abertos");
    catalog.add_channel(302, "Esporte Total", "Esportes");
    catalog.add_channel(303, "Canal Reservado", "Adultos +18");
    return catalog;
}

} // namespace vesko::test
