#include "services/providers/provider_testing.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/xtream_details.h"
#include "vesko_play/services/providers/xtream_fields.h"
#include "vesko_play/services/providers/xtream_items.h"

#include <fmt/format.h>

#include <ranges>
#include <sstream>

namespace vesko::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

const XtreamSession ACCESS{"http://tv.test", "a b", "1/#"};

ProviderDocument document(std::string text)
{
    return ProviderDocument::parse(std::move(text)).value();
}

xtream::CategoryMap categories()
{
    return xtream::category_map(document(R"([{"category_id":"7","category_name":"Antiga"}, 3,
        {"category_id":7,"category_name":"Drama"}, {"category_id":null,"category_name":"Avulsos"}])")
                                    .root());
}

TEST(ProviderDocument, ReadsTheEncodingsAndSlipsOfRealPanels)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF[\"é\"]", "é"},
        {"[\"\xE9\"]", "é"},
        {"\xFF\xFE[\0\"\0\xE9\0\"\0]\0"s, "é"},
        {"\0[\0\"\0\xE9\0\"\0]"s, "é"},
        {"[\0\0\0"
         "7\0\0\0]\0\0\0"s,
         "7"},
        {R"(["a\ud83d"])", "a\uFFFD"},
        {"[\"\xE9\", NaN, 123456789012345678901234567890]", "é"},
    };
    for (const auto& [bytes, first] : cases) {
        EXPECT_EQ(document(bytes).root().elements().at(0).text_form(), first);
    }
    for (const std::string& broken :
         {""s, "<html>"s, "[{\"a\":1},"s, "\0"s, std::string(5000, '[') + std::string(5000, ']')}) {
        EXPECT_FALSE(ProviderDocument::parse(broken));
    }
}

TEST(XtreamItems, AFilmTakesEachFieldFromTheFirstKeyThatHasIt)
{
    const auto movies =
        xtream::movie_items(document(R"j([{"num":5,"stream_id":123,"name":" Matrix (1999) ","year":"2020",
        "category_id":"7","rating":0,"rating_5based":"4.1","added":" ","date_added":1700000000,"description":" Sinopse ",
        "stream_icon":"N/A","cover":"HTTPS://img.test/c.jpg","backdrop_path":["",4,"http://img.test/b.jpg"],
        "duration":"01:30:00","duration_secs":"60.9","release_date":"1999-03-31","container_extension":".mkv"}])j")
                                .root(),
                            categories(), ACCESS);
    expect_record(movies.at(0),
                  R"j({"id":"movie-matrix-1999-40bd0015","providerId":"123","title":"Matrix (1999)",
        "meta":"1999 • Drama","badge":"FILME","genre":"Drama","year":1999,"addedAt":"1700000000","rating":4.1,
        "accent":"#841426","shade":"#22080D","keywords":"Drama ","plot":"Sinopse","synopsisSource":"Provedor IPTV",
        "cast":"","director":"","releaseDate":"1999-03-31","duration":"90 min","durationSeconds":60,
        "logoUrl":"HTTPS://img.test/c.jpg","backdropUrl":"http://img.test/b.jpg",
        "streamUrl":"http://tv.test/movie/a%20b/1%2F%23/123.mkv","detailsLoaded":true})j");
}

TEST(XtreamItems, SeriesAndChannelsCarryTheirOwnKeys)
{
    const auto reply =
        document(R"([{"num":"123","name":"Um","category_id":7,"seasons":"2.9","plot":"P ","cast":" C",
        "cover":"null","stream_icon":"http://img.test/i.png","epg_channel_id":null}])");
    expect_record(xtream::series_items(reply.root(), categories()).at(0), R"j({"id":"series-um-40bd0015",
        "providerId":"123","title":"Um","meta":"2 temporada(s)","badge":"T2","genre":"Drama","providerCategory":"Drama",
        "status":"Disponível","year":0,"addedAt":"","rating":0.0,"accent":"#841426","shade":"#22080D",
        "keywords":"Drama P   C","plot":"P","synopsisSource":"Provedor IPTV","cast":"C","director":"","logoUrl":"",
        "backdropUrl":"","episodeItems":[],"detailsLoaded":false,"contentGenres":["Drama"],"looseIdentity":true})j");
    expect_record(xtream::channel_items(reply.root(), categories(), ACCESS).at(0),
                  R"({"id":"channel-um-40bd0015",
        "providerId":"123","epgChannelId":"","name":"Um","title":"Um","category":"Drama",
        "current":"Programação disponível","next":"Consulte a programação do provedor",
        "later":"Programação não informada","timeNext":"","timeLater":"","progress":0.0,"accent":"#841426",
        "keywords":"Drama","logoUrl":"http://img.test/i.png","streamUrl":"http://tv.test/live/a%20b/1%2F%23/123.ts",
        "looseIdentity":true})");
}

TEST(XtreamItems, TitlesOfOneNameWhoseIdentifiersShareTheirShortDigestGetKeysOfTheirOwn)
{
    // The short digests of 35097 and 40686 agree: one name gave the two films one key, so each showed the
    // other's favourite and progress. One stream listed twice keeps the one key it has.
    const auto reply = document(R"([{"stream_id":35097,"series_id":35097,"name":"Matrix"},
        {"stream_id":40686,"series_id":40686,"name":"Matrix"}, {"stream_id":35097,"series_id":35097,"name":"Matrix"},
        {"stream_id":7,"series_id":7,"name":"Matrix"}, {"stream_id":40686,"series_id":40686,"name":"Outro"}])");
    const auto movies = xtream::movie_items(reply.root(), categories(), ACCESS);
    const auto channels = xtream::channel_items(reply.root(), categories(), ACCESS);
    const auto series = xtream::series_items(reply.root(), categories());
    const std::pair<const std::vector<CatalogItem>*, std::string_view> kinds[] = {
        {&movies, "movie"}, {&channels, "channel"}, {&series, "series"}};
    for (const auto& [items, kind] : kinds) {
        const auto ids = texts_of(*items, &CatalogItem::id);
        ASSERT_EQ(ids.size(), 5U);
        EXPECT_EQ(stable_identifier(kind, "35097", "Matrix"), stable_identifier(kind, "40686", "Matrix"));
        EXPECT_NE(ids[0], ids[1]) << kind;
        EXPECT_EQ(ids[0], ids[2]) << kind;
        EXPECT_THAT(ids[0], testing::Not(stable_identifier(kind, "35097", "Matrix"))) << kind;
        EXPECT_THAT(ids[1], testing::Not(stable_identifier(kind, "40686", "Matrix"))) << kind;
        // Where no other title shares the key, it is as it always was.
        EXPECT_EQ(ids[3], stable_identifier(kind, "7", "Matrix")) << kind;
        EXPECT_EQ(ids[4], stable_identifier(kind, "40686", "Outro")) << kind;
    }
}

TEST(XtreamItems, NoObjectIsDroppedHoweverOdd)
{
    const auto movies = xtream::movie_items(document(R"([1, "x", null, [], {}, {"name":"  ","rating":"nan"},
        {"name":1917,"category_id":null,"rating":"inf","duration_secs":1e300,"plot":[],"backdrop_path":{}}])")
                                                .root(),
                                            categories(), ACCESS);
    EXPECT_THAT(texts_of(movies, &CatalogItem::title), ElementsAre("Filme sem nome", "", "1917"));
    EXPECT_THAT(texts_of(movies, &CatalogItem::meta),
                ElementsAre("Ano desconhecido • Geral", "Ano desconhecido • Geral", "1917 • Avulsos"));
    EXPECT_EQ(movies.at(0).stream_url, "http://tv.test/movie/a%20b/1%2F%23/Filme%20sem%20nome.mp4");
    for (const MovieItem& movie : movies) {
        EXPECT_EQ(movie.rating.value(), 0.0);
        EXPECT_FALSE(movie.details_loaded);
    }
}

TEST(XtreamItems, CountsTheElementsOfAnyRangeInOnePass)
{
    EXPECT_EQ(xtream::item_count(std::vector<int>()), 0U);
    EXPECT_EQ(xtream::item_count(document(R"([1, "x", {}])").root().elements()), 3U);
    std::istringstream numbers("4 8 15 16 23");
    EXPECT_EQ(xtream::item_count(std::views::istream<int>(numbers)), 5U);
    const auto odd = [](int number) { return number % 2 == 1; };
    EXPECT_EQ(xtream::item_count(std::views::iota(0, 9) | std::views::filter(odd)), 4U);
}

TEST(XtreamFields, KeepsOnlyAddressesThatCanBePictures)
{
    const auto addresses =
        document(R"(["img.test/a.jpg", "ftp://img.test/a.jpg", "http:///a.jpg", "http://[::1/a.jpg",
        "https://IMAGE.tmdb.org/t/p/w600/", " https://image.tmdb.org/t/p/w600/a.jpg "])");
    std::vector<std::string> cleaned;
    std::ranges::transform(addresses.root().elements(), std::back_inserter(cleaned), xtream::clean_image_url);
    EXPECT_THAT(cleaned, ElementsAre("", "", "", "", "", "https://image.tmdb.org/t/p/w600/a.jpg"));
}

TEST(XtreamFields, DurationsAreWholeMinutesWithHalvesToEven)
{
    const std::tuple<std::string, int, std::string> cases[] = {
        {"1:30", 0, "2 min"},    {"2:30", 0, "2 min"},      {"0:20", 0, "1 min"}, {"95", 60, "95"},
        {"1h 35m", 0, "1h 35m"}, {"1:2:3:4", 0, "1:2:3:4"}, {"", 5400, "90 min"}, {"", 0, ""},
    };
    for (const auto& [duration, seconds, label] : cases) {
        EXPECT_EQ(xtream::duration_label(duration, seconds), label) << duration;
    }
}

TEST(XtreamDetails, AFilmFallsBackOnItsListRecord)
{
    expect_record(
        xtream::movie_details(document(R"({"info":{"movie_image":"null","cover_big":"http://img.test/c.jpg",
        "releasedate":" 2019-05-01 ","rating":"","rating_5based":4.5,"cast":" A ","duration_secs":-1},
        "movie_data":{"name":"Um","backdrop":"http://img.test/b.jpg","duration_secs":5400}})")
                                  .root(),
                              "9"),
        R"({"providerId":"9","title":"Um","plot":"","synopsisSource":"","genre":"","cast":"A","director":"",
        "releaseDate":"2019-05-01","year":2019,"rating":4.5,"logoUrl":"","backdropUrl":"http://img.test/b.jpg",
        "duration":"90 min","durationSeconds":5400,"detailsLoaded":true})");
}

TEST(XtreamDetails, EpisodesAreOrderedCountedAndRidOfSharedPictures)
{
    const SeriesDetails series = xtream::series_details(document(R"({"info":[],"episodes":{
        "2":[{"id":"b","episode_num":2,"movie_image":"http://img.test/all.jpg"},
             {"id":"a","num":"1","info":{"movie_image":"http://img.test/all.jpg"}},
             {"id":"a2","direct_source":" https://cdn.test/a.m3u8 "}, {"id":"","title":"sem id"}, 4],
        "S1":[{"id":0,"stream_id":123,"episode_num":4,"direct_source":"ftp://cdn.test/x",
               "info":{"movie_image":"http://img.test/own.jpg","duration_secs":120,"plot":" P ","rating":"7"}},
              {"id":"special","season":0}],
        "3":[], "4":{"id":"lost"}}})")
                                                            .root(),
                                                        "9", ACCESS);

    ASSERT_THAT(texts_of(series.episode_items, &EpisodeItem::provider_id),
                ElementsAre("special", "123", "a", "a2", "b"));
    EXPECT_THAT(texts_of(series.episode_items, &EpisodeItem::logo_url),
                ElementsAre("", "http://img.test/own.jpg", "", "", ""));
    EXPECT_THAT(series.season_numbers.view(), ElementsAre(0, 1, 2));
    EXPECT_EQ(series.badge, "T3");
    EXPECT_EQ(series.episode_items[3].stream_url, "https://cdn.test/a.m3u8");
    expect_record(series.episode_items[1],
                  R"({"id":"episode-episodio-4-40bd0015","providerId":"123","number":4,"season":1,
        "title":"Episódio 4","duration":"2 min","durationSeconds":120,"description":"P","rating":7.0,"releaseDate":"",
        "logoUrl":"http://img.test/own.jpg","progress":0.0,"streamUrl":"http://tv.test/series/a%20b/1%2F%23/123.mp4"})");
}

TEST(XtreamDetails, EveryShapeOfTheEpisodeListsGivesEveryEpisodeInItsSeason)
{
    // Each episode as "season x number title address"; `at` is the address the session builds for an id.
    const auto at = [](std::string_view id) {
        return fmt::format("http://tv.test/series/a%20b/1%2F%23/{}.mp4", id);
    };
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"({"2":[{"id":3,"episode_num":1,"title":"C"}],
             "1":[{"id":"1","episode_num":"1","title":"A"},{"id":2,"episode_num":2.0,"name":"B"}]})",
         {"1x1 A " + at("1"), "1x2 B " + at("2"), "2x1 C " + at("3")}},
        {R"([{"id":1,"episode_num":1,"title":"A"},{"stream_id":2,"episode_num":2,"title":22},"x",[]])",
         {"1x1 A " + at("1"), "1x2 22 " + at("2")}},
        {R"([[{"id":1,"episode_num":1,"title":"A"},{"id":2,"episode_num":2,"title":"B"}],
             [{"id":3,"episode_num":1,"title":"C","direct_source":"https://cdn.test/c.m3u8"}, 4, null]])",
         {"1x1 A " + at("1"), "1x2 B " + at("2"), "2x1 C https://cdn.test/c.m3u8"}},
        {R"([[{"id":5,"season":"3","episode_num":1,"title":"E"}],
             [{"id":1,"season":1,"episode_num":1,"title":"A"},{"id":6,"season":true,"episode_num":2,"title":"F"}]])",
         {"1x1 A " + at("1"), "1x2 F " + at("6"), "3x1 E " + at("5")}},
        {R"({"1":{"10":{"id":3,"title":"C"},"0":{"id":1,"title":"A"},"x":{"id":4,"title":"D"},
                  "2":{"id":2,"title":"B"},"3":"sem registro"}})",
         {"1x1 A " + at("1"), "1x1 B " + at("2"), "1x1 C " + at("3"), "1x1 D " + at("4")}},
        {R"([[{"id":1,"title":"A"}], {"1":{"id":3,"episode_num":3,"title":"C"},"0":{"id":2,"title":"B"}}])",
         {"1x1 A " + at("1"), "2x1 B " + at("2"), "2x3 C " + at("3")}},
        {R"([[{"id":1,"title":"A"}], [], [{"id":3,"title":"C","container_extension":"mkv"}]])",
         {"1x1 A " + at("1"), "3x1 C http://tv.test/series/a%20b/1%2F%23/3.mkv"}},
    };
    for (const auto& [listing, expected] : cases) {
        const SeriesDetails series =
            xtream::series_details(document(R"({"info":{},"episodes":)" + listing + "}").root(), "9", ACCESS);
        std::vector<std::string> episodes;
        for (const EpisodeItem& episode : series.episode_items) {
            episodes.push_back(fmt::format("{}x{} {} {}", episode.season.value(), episode.number.value(),
                                           episode.title.str(), episode.stream_url.str()));
        }
        EXPECT_EQ(episodes, expected) << listing;
    }
}

TEST(XtreamDetails, AFlatListIsTheFirstSeasonAndNoListIsNoError)
{
    const auto details = [](std::string reply) {
        return xtream::series_details(document(std::move(reply)).root(), "9", ACCESS);
    };
    EXPECT_THAT(details(R"({"episodes":[{"id":1,"season":3},{"id":2}]})").season_numbers.view(),
                ElementsAre(1, 3));
    expect_record(details("{}"), R"({"providerId":"9","title":"","plot":"","synopsisSource":"","genre":"",
        "status":"Disponível","year":0,"rating":0.0,"cast":"","director":"","releaseDate":"","logoUrl":"",
        "backdropUrl":"","episodeItems":[],"seasonNumbers":[],"seasons":0,"episodes":0,"badge":"SÉRIE",
        "meta":"Nenhum episódio informado pelo provedor","detailsLoaded":true})");
}

} // namespace
} // namespace vesko::test
