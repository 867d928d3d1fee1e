/*
 * Feeds literal provider replies to the Xtream adapters and checks the records, keys, addresses
 * and episode lists that come out. A text is parsed by document(), and its root goes to the list
 * adapters, which also take the category map, or to the detail adapters. Keys are compared with
 * those of stable_identifier, to tell where a title keeps its plain key and where it must get
 * another. Episode lists are tested twice: against a table written by hand, and against replies
 * generated from a seed, whose generator also returns the episodes to expect.
 */
#include "services/providers/provider_testing.h"

#include "vesko_play/services/catalog/episode_list.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/xtream_details.h"
#include "vesko_play/services/providers/xtream_episodes.h"
#include "vesko_play/services/providers/xtream_fields.h"
#include "vesko_play/services/providers/xtream_items.h"

#include <fmt/format.h>

#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <ranges>
#include <set>
#include <sstream>

namespace vesko::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// The second value holds a blank and the third a slash and a hash, which would break an address
// path if pasted in raw. The expected addresses therefore contain a%20b and 1%2F%23.
const XtreamSession ACCESS{"http://tv.test", "a b", "1/#"};

// For texts that are meant to parse, since the result is unwrapped on the spot; the refusals are
// tested on ProviderDocument::parse itself.
ProviderDocument document(std::string text)
{
    return ProviderDocument::parse(std::move(text)).value();
}

// The text "7" and the number 7 are one key, and the later name, Drama, replaces Antiga. The bare
// 3 is skipped. A null id is a key of its own: a film with category_id null lands in Avulsos,
// while one without the field lands in Geral.
xtream::CategoryMap categories()
{
    return xtream::category_map(document(R"([{"category_id":"7","category_name":"Antiga"}, 3,
        {"category_id":7,"category_name":"Drama"}, {"category_id":null,"category_name":"Avulsos"}])")
                                    .root());
}

TEST(ProviderDocument, ReadsTheEncodingsAndSlipsOfRealPanels)
{
    // In order: UTF-8 with its mark, a Latin-1 byte, UTF-16 little-endian with its mark, UTF-16
    // big-endian and UTF-32 little-endian without one, half a surrogate pair, and a NaN beside an
    // integer too large for 64 bits. The s suffix keeps the zero bytes, at which a plain literal
    // would end. The UTF-32 text is split before the 7 because "\07" in one literal would be read
    // as a single octal escape.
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
    // Empty text, a web page, a list cut off, a lone zero byte, and brackets nested 5000 deep. The
    // brackets are balanced, so that last text is refused for its depth and not for its syntax.
    for (const std::string& broken :
         {""s, "<html>"s, "[{\"a\":1},"s, "\0"s, std::string(5000, '[') + std::string(5000, ']')}) {
        EXPECT_FALSE(ProviderDocument::parse(broken));
    }
}

TEST(XtreamItems, AFilmTakesEachFieldFromTheFirstKeyThatHasIt)
{
    // Several fields have an unusable first candidate, so the next must be taken: rating 0 gives
    // way to rating_5based 4.1, the blank added to date_added, the "N/A" icon to cover, and the
    // backdrop is the first list element that is an address. The 1999 of title and release date
    // beats the 2020 of year. The label and the seconds are read apart: "01:30:00" gives 90 min,
    // while "60.9" is cut to 60. The dot of ".mkv" is not doubled in the address.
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
    // The one record serves both kinds. It has neither series_id nor stream_id, so num becomes the
    // id and the record is marked looseIdentity. The series reads cover, whose text "null" counts
    // as no picture, and does not borrow the stream_icon that the channel uses. Seasons "2.9" is
    // cut to 2. The keywords join the untrimmed texts, hence the three blanks between P and C,
    // although plot and cast are trimmed on their own.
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
    // Each record carries stream_id and series_id with the same value, so one reply can go through
    // the three adapters and be held to the same rules.
    const auto movies = xtream::movie_items(reply.root(), categories(), ACCESS);
    const auto channels = xtream::channel_items(reply.root(), categories(), ACCESS);
    const auto series = xtream::series_items(reply.root(), categories());
    const std::pair<const std::vector<CatalogItem>*, std::string_view> kinds[] = {
        {&movies, "movie"}, {&channels, "channel"}, {&series, "series"}};
    for (const auto& [items, kind] : kinds) {
        const auto ids = texts_of(*items, &CatalogItem::id);
        ASSERT_EQ(ids.size(), 5U);
        // Proves the premise: if the digest changed and these two no longer agreed, the checks
        // below would say nothing about a clash.
        EXPECT_EQ(stable_identifier(kind, "35097", "Matrix"), stable_identifier(kind, "40686", "Matrix"));
        EXPECT_NE(ids[0], ids[1]) << kind;
        EXPECT_EQ(ids[0], ids[2]) << kind;
        // Both titles of the clash leave the plain key, not just the later one. If the first
        // listed kept it, the key would pass to the other film as soon as the server changed its
        // order.
        EXPECT_THAT(ids[0], testing::Not(stable_identifier(kind, "35097", "Matrix"))) << kind;
        EXPECT_THAT(ids[1], testing::Not(stable_identifier(kind, "40686", "Matrix"))) << kind;
        // Where no other title shares the key, it is as it always was.
        EXPECT_EQ(ids[3], stable_identifier(kind, "7", "Matrix")) << kind;
        // The id 40686 clashes under the name Matrix alone. Under Outro the name part of the key
        // differs, so no other title shares it and the plain key stays.
        EXPECT_EQ(ids[4], stable_identifier(kind, "40686", "Outro")) << kind;
    }
}

TEST(XtreamItems, ATitleAtAPlaceAndANamesakeUnderTheStreamIdOfItsNumberGetKeysOfTheirOwn)
{
    const auto reply = document(R"([{"num":1,"stream_id":7,"series_id":7,"name":"Globo"},
        {"num":7,"name":"Globo"}, {"num":8,"name":"Outro"}])");
    // The second Globo has no stream id, so its num 7 stands in for one and meets the real stream
    // id 7 of the first. With equal names the plain keys would be the same, though one number is
    // an id and the other just a place in the list.
    const auto movies = xtream::movie_items(reply.root(), categories(), ACCESS);
    const auto channels = xtream::channel_items(reply.root(), categories(), ACCESS);
    const auto series = xtream::series_items(reply.root(), categories());
    for (const auto* items : {&movies, &channels, &series}) {
        const auto ids = texts_of(*items, &CatalogItem::id);
        ASSERT_EQ(ids.size(), 3U);
        EXPECT_NE(ids[0], ids[1]);
        // Outro also has just a num, but no namesake, so it keeps the plain key. The kind is cut
        // from the id itself, up to the first hyphen, which lets one line check movie, channel and
        // series.
        EXPECT_EQ(ids[2], stable_identifier(ids[2].substr(0, ids[2].find('-')), "8", "Outro"));
    }
}

TEST(XtreamItems, TitlesOfOneStreamIdWhoseNamesMakeOneKeyGetKeysOfTheirNames)
{
    // Names of another script make no slug: two films under one stream id had one key, and so one favourite
    // and one progress, whichever of them was saved. Each takes the key of its identifier and name, the same
    // in any order; one film listed twice under one name keeps the one key it has.
    const auto keys = [](const char* records) {
        // Maps each title to its key, so that two replies can be compared whatever their order.
        // For a title listed twice, emplace keeps the key of the first.
        const auto reply = document(records);
        std::map<std::string, std::string> by_name;
        for (const CatalogItem& item : xtream::movie_items(reply.root(), categories(), ACCESS)) {
            by_name.emplace(std::string(item.title), std::string(item.id));
        }
        return by_name;
    };
    const auto listed = keys(R"([{"stream_id":5,"name":"東京物語"}, {"stream_id":5,"name":"七人の侍"},
        {"stream_id":6,"name":"Lobo"}, {"stream_id":6,"name":"Lobo"}])");
    const auto reordered = keys(R"([{"stream_id":5,"name":"七人の侍"}, {"stream_id":5,"name":"東京物語"},
        {"stream_id":6,"name":"Lobo"}])");
    // The premise again: with no letters that make a slug, the name adds nothing to the plain key
    // and both films get the same one.
    ASSERT_EQ(stable_identifier("movie", "5", "東京物語"), stable_identifier("movie", "5", "七人の侍"));
    EXPECT_NE(listed.at("東京物語"), listed.at("七人の侍"));
    EXPECT_EQ(listed, reordered);
    EXPECT_EQ(listed.at("Lobo"), stable_identifier("movie", "6", "Lobo"));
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
    // Without any id the title takes its place in the address, escaped, and mp4 is the container
    // when none is given.
    EXPECT_EQ(movies.at(0).stream_url, "http://tv.test/movie/a%20b/1%2F%23/Filme%20sem%20nome.mp4");
    for (const MovieItem& movie : movies) {
        // The texts "nan" and "inf" can be read as floating-point numbers, but must not reach the
        // record as a rating; they count as 0 like a missing one.
        EXPECT_EQ(movie.rating.value(), 0.0);
        EXPECT_FALSE(movie.details_loaded);
    }
}

TEST(XtreamItems, CountsTheElementsOfAnyRangeInOnePass)
{
    // A range that knows its size and is empty; the ranges below have to be walked to be counted.
    EXPECT_EQ(xtream::item_count(std::vector<int>()), 0U);
    // Counts elements and not records: the number and the text count as much as the object.
    EXPECT_EQ(xtream::item_count(document(R"([1, "x", {}])").root().elements()), 3U);
    std::istringstream numbers("4 8 15 16 23");
    // An istream view can be walked once. A count that made a first pass for any other purpose
    // would find the numbers already consumed.
    EXPECT_EQ(xtream::item_count(std::views::istream<int>(numbers)), 5U);
    const auto odd = [](int number) { return number % 2 == 1; };
    // A filtered view has no size of its own; from 0 to 8 it lets through 1, 3, 5 and 7.
    EXPECT_EQ(xtream::item_count(std::views::iota(0, 9) | std::views::filter(odd)), 4U);
}

TEST(XtreamFields, KeepsOnlyAddressesThatCanBePictures)
{
    // Refused in turn: no scheme, a scheme other than HTTP, an empty host, an IPv6 bracket left
    // open, and a TMDB size folder without a file name, found even with the host in capitals. The
    // last address is kept once its blanks are trimmed.
    const auto addresses =
        document(R"(["img.test/a.jpg", "ftp://img.test/a.jpg", "http:///a.jpg", "http://[::1/a.jpg",
        "https://IMAGE.tmdb.org/t/p/w600/", " https://image.tmdb.org/t/p/w600/a.jpg "])");
    std::vector<std::string> cleaned;
    // A refused address becomes an empty text in its place, so six elements give six results.
    std::ranges::transform(addresses.root().elements(), std::back_inserter(cleaned), xtream::clean_image_url);
    EXPECT_THAT(cleaned, ElementsAre("", "", "", "", "", "https://image.tmdb.org/t/p/w600/a.jpg"));
}

TEST(XtreamFields, DurationsAreWholeMinutesWithHalvesToEven)
{
    // Two parts are minutes and seconds: 1:30 is 1.5 minutes and 2:30 is 2.5, and both round to
    // the even 2. 0:20 would round to 0 and is raised to 1 min. Text in another form is kept as
    // written, so "95" gains no unit and its 60 seconds are not used. The seconds serve when the
    // text is empty: 5400 / 60 = 90 min.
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
    // The info block is read first and movie_data fills what it lacks: the title, the backdrop,
    // and the duration, because -1 is no duration and 5400 is. The empty rating gives way to
    // rating_5based within info. The year comes from the trimmed release date, and the id is the
    // "9" passed in, as the reply names none.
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
    // Season names and contents are mixed on purpose. "S1" is read as season 1, yet the episode
    // that states season 0 goes there. The records with an empty id and the bare 4 are dropped.
    // Season 3 is empty and 4 holds no episode record, so neither appears among the seasons.
    const SeriesDetails series = xtream::series_details(document(R"({"info":[],"episodes":{
        "2":[{"id":"b","episode_num":2,"movie_image":"http://img.test/all.jpg","added":" 1700000100 "},
             {"id":"a","num":"1","info":{"movie_image":"http://img.test/all.jpg","added":1700000200}},
             {"id":"a2","direct_source":" https://cdn.test/a.m3u8 "}, {"id":"","title":"sem id"}, 4],
        "S1":[{"id":0,"stream_id":123,"episode_num":4,"direct_source":"ftp://cdn.test/x",
               "info":{"movie_image":"http://img.test/own.jpg","duration_secs":120,"plot":" P ","rating":"7"}},
              {"id":"special","season":0}],
        "3":[], "4":{"id":"lost"}}})")
                                                            .root(),
                                                        "9", ACCESS);

    // Sorted by season and then by number, not in the order of the reply: a has number 1 and
    // precedes b with 2, though b is listed first. The id 0 counts as none, so that episode is
    // known by its stream_id 123.
    ASSERT_THAT(texts_of(series.episode_items, &EpisodeItem::provider_id),
                ElementsAre("special", "123", "a", "b", "a2"));
    // A picture that two episodes share tells nothing about either, so it is emptied in both, also
    // where one gives it directly and the other inside info. A picture used once stays.
    EXPECT_THAT(texts_of(series.episode_items, &EpisodeItem::logo_url),
                ElementsAre("", "http://img.test/own.jpg", "", "", ""));
    EXPECT_THAT(texts_of(series.episode_items, &EpisodeItem::added_at),
                ElementsAre("", "", "1700000200", "1700000100", ""))
        << "the time added of the episode, or of its info";
    EXPECT_THAT(series.season_numbers.view(), ElementsAre(0, 1, 2));
    // Three seasons are listed, with the specials counted, although the highest season number is
    // 2.
    EXPECT_EQ(series.badge, "T3");
    EXPECT_EQ(series.episode_items[4].stream_url, "https://cdn.test/a.m3u8");
    EXPECT_EQ(series.episode_items[4].number, 3) << "the third of its season";
    // The ftp address in direct_source is not accepted, so the address is built from the session.
    // With no title given, the title is made from the number 4.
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
    // Where records state no season, it is the key of the map or the place of the list, and an
    // empty list still uses up a place: the third list after an empty second is season 3. A record
    // without a usable season follows what its list-mates state, so F joins A in season 1 though
    // it stands in the second list. Object keys are ordered as numbers, 0 before 2 before 10, with
    // a key such as "x" last.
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
         {"1x1 A " + at("1"), "1x2 B " + at("2"), "1x3 C " + at("3"), "1x4 D " + at("4")}},
        {R"([[{"id":1,"title":"A"}], {"1":{"id":3,"episode_num":3,"title":"C"},"0":{"id":2,"title":"B"}}])",
         {"1x1 A " + at("1"), "2x1 B " + at("2"), "2x3 C " + at("3")}},
        {R"([[{"id":1,"title":"A"}], [], [{"id":3,"title":"C","container_extension":"mkv"}]])",
         {"1x1 A " + at("1"), "3x1 C http://tv.test/series/a%20b/1%2F%23/3.mkv"}},
        // Without numbers, each episode takes its place in its season: in season lists, in a flat list
        // and beside a numbered episode, whose number it leaves to it.
        {R"([[{"id":1,"title":"A"},{"id":2,"title":"B"}], [{"id":3,"title":"C"},{"id":4,"title":"D"}]])",
         {"1x1 A " + at("1"), "1x2 B " + at("2"), "2x1 C " + at("3"), "2x2 D " + at("4")}},
        {R"([{"id":1,"title":"A"},{"id":2,"title":"B"},{"id":3,"season":2,"title":"C"}])",
         {"1x1 A " + at("1"), "1x2 B " + at("2"), "2x1 C " + at("3")}},
        {R"({"1":[{"id":1,"title":"A"},{"id":2,"episode_num":1,"title":"B"},{"id":3,"title":"C"}]})",
         {"1x1 B " + at("2"), "1x2 A " + at("1"), "1x3 C " + at("3")}},
        // Numbers in words.
        {R"({"1":[{"id":1,"episode_num":"E02","title":"B"},{"id":2,"episode_num":" ep. 1 ","title":"A"},
                  {"id":3,"episode_num":"S01E03","title":"C"},{"id":4,"episode_num":"Episódio 4","title":"D"},
                  {"id":5,"episode_number":"EP05","title":"E"},{"id":6,"num":"Capítulo 6","title":"F"}]})",
         {"1x1 A " + at("2"), "1x2 B " + at("1"), "1x3 C " + at("3"), "1x4 D " + at("4"), "1x5 E " + at("5"),
          "1x6 F " + at("6")}},
        // What is no whole number takes no number of another, and names an episode without a title.
        {R"({"1":[{"id":1,"episode_num":1,"title":"A"},{"id":2,"episode_num":"1a"},
                  {"id":3,"episode_num":2,"title":"C"},{"id":4,"episode_num":2.5},{"id":5,"episode_num":"-3"}]})",
         {"1x1 A " + at("1"), "1x2 C " + at("3"), "1x3 Episódio 1a " + at("2"), "1x4 Episódio 2.5 " + at("4"),
          "1x5 Episódio 5 " + at("5")}},
        // A truth value is neither a number nor a season.
        {R"([[{"id":1,"episode_num":false,"title":"A"},{"id":2,"episode_num":true,"title":"B"},
              {"id":3,"episode_num":2,"title":"C"}], [{"id":4,"season":false,"episode_num":1,"title":"D"}]])",
         {"1x1 A " + at("1"), "1x2 C " + at("3"), "1x3 B " + at("2"), "2x1 D " + at("4")}},
        // Nor is a 0, which panels write for an episode without a number.
        {R"({"1":[{"id":1,"episode_num":0},{"id":2,"episode_num":"0","title":"B"},{"id":3,"episode_num":"E00"}]})",
         {"1x1 Episódio 1 " + at("1"), "1x2 B " + at("2"), "1x3 Episódio 3 " + at("3")}},
        // What plays what an earlier episode plays is that episode again: the same id at the server's
        // address, in any container, the same address, or the same id and title in one season. One id
        // under two titles, or in two seasons, with addresses of their own is two episodes.
        {R"({"1":[{"id":1,"episode_num":1,"title":"A"},{"id":"1","title":"A","container_extension":"mkv"},
                  {"id":2,"title":"B","direct_source":"https://cdn.test/b.mp4"},
                  {"id":3,"title":"B de novo","direct_source":"https://cdn.test/b.mp4"},
                  {"id":5,"title":"E","direct_source":"https://cdn.test/e1.mp4"},
                  {"id":5,"title":"E","direct_source":"https://cdn.test/e2.mp4"},
                  {"id":6,"title":"F1","direct_source":"https://cdn.test/f1.mp4"},
                  {"id":6,"title":"F2","direct_source":"https://cdn.test/f2.mp4"}],
             "2":[{"id":5,"title":"E","direct_source":"https://cdn.test/e3.mp4"}]})",
         {"1x1 A " + at("1"), "1x2 B https://cdn.test/b.mp4", "1x3 E https://cdn.test/e1.mp4",
          "1x4 F1 https://cdn.test/f1.mp4", "1x5 F2 https://cdn.test/f2.mp4",
          "2x1 E https://cdn.test/e3.mp4"}},
        // An id that the server plays is that episode also where another record of it gives an address of
        // the provider's own, before it or after it.
        {R"({"1":[{"id":7,"title":"Piloto","container_extension":"mkv"},
                  {"id":"7","direct_source":"https://cdn.test/7.mp4"},
                  {"id":8,"title":"Outro","direct_source":"https://cdn.test/8.mp4"},
                  {"id":8,"title":"Outro de novo"}]})",
         {"1x1 Piloto http://tv.test/series/a%20b/1%2F%23/7.mkv", "1x2 Outro https://cdn.test/8.mp4"}},
        // The seasons that the later lists give as their own number the lists from 0: the first holds
        // the specials.
        {R"([[{"id":1,"title":"Especial"}], [{"id":2,"season":1,"episode_num":1,"title":"A"}],
             [{"id":3,"season":"2","episode_num":1,"title":"B"},{"id":4,"title":"C"}]])",
         {"0x1 Especial " + at("1"), "1x1 A " + at("2"), "2x1 B " + at("3"), "2x2 C " + at("4")}},
    };
    for (const auto& [listing, expected] : cases) {
        // Pastes the listing into a reply with an empty info, so that nothing but the list can
        // supply seasons, numbers and titles.
        const SeriesDetails series =
            xtream::series_details(document(R"({"info":{},"episodes":)" + listing + "}").root(), "9", ACCESS);
        std::vector<std::string> episodes;
        for (const EpisodeItem& episode : series.episode_items) {
            // One line of text for each episode lets a single comparison cover season, number,
            // title, address and order, and a failure prints both lists in full.
            episodes.push_back(fmt::format("{}x{} {} {}", episode.season.value(), episode.number.value(),
                                           episode.title.str(), episode.stream_url.str()));
        }
        EXPECT_EQ(episodes, expected) << listing;
    }
}

TEST(XtreamDetails, AnEpisodeNumberIsAWholeNumberPlainOrMarked)
{
    // The left side is JSON source, so a quoted "3" and a bare 3 are different cases. The whole
    // text must be the number, with at most an episode mark, or a season and episode mark, before
    // it: "S01E03" is 3, but "S01E03 Piloto", "3 de 10" and "S01" alone give nothing. Case and the
    // accent do not matter. Zero, negatives, fractions, truth values and 1e300, which no 64-bit
    // integer holds, are no numbers.
    const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
        {"3", 3},
        {R"(" 03 ")", 3},
        {"3.0", 3},
        {R"("3.0")", 3},
        {"0", std::nullopt},
        {R"("00")", std::nullopt},
        {R"("E00")", std::nullopt},
        {R"("E03")", 3},
        {R"("e3")", 3},
        {R"("Ep 3")", 3},
        {R"(" ep.3")", 3},
        {R"("EP. 12")", 12},
        {R"("Episódio 3")", 3},
        {R"("EPISÓDIO 3")", 3},
        {R"("episodio 3")", 3},
        {R"("Episode 3")", 3},
        {R"("Capítulo 140")", 140},
        {R"("cap. 7")", 7},
        {R"("S01E03")", 3},
        {R"("s2 e3")", 3},
        {R"("S01.E03")", 3},
        {R"("T01E03")", 3},
        {R"("t1-e3")", 3},
        {"true", std::nullopt},
        {"false", std::nullopt},
        {"null", std::nullopt},
        {"-1", std::nullopt},
        {R"("-1")", std::nullopt},
        {"2.5", std::nullopt},
        {R"("2.5")", std::nullopt},
        {R"("1a")", std::nullopt},
        {R"("E2.5")", std::nullopt},
        {R"("E")", std::nullopt},
        {R"("S01")", std::nullopt},
        {R"("S01E03 Piloto")", std::nullopt},
        {R"("Parte 3")", std::nullopt},
        {R"("3 de 10")", std::nullopt},
        {R"("inf")", std::nullopt},
        {"1e300", std::nullopt},
        {"[3]", std::nullopt},
        {R"({"n":3})", std::nullopt},
    };
    for (const auto& [written, number] : cases) {
        // The value is wrapped in a list and read back as its first element, which gives texts,
        // numbers, null and objects the same way in.
        EXPECT_EQ(xtream::episode_number(document("[" + written + "]").root().elements().at(0)), number)
            << written;
    }
}

TEST(XtreamDetails, AListOfSeasonsBeginsWithTheSpecialsOnlyWhereTheReplySaysSo)
{
    // Three lists without seasons of their own, so the seasons block decides whether they count
    // from 0 or from 1.
    const std::string episodes = R"("episodes":[[{"id":1,"title":"Especial"}],[{"id":2}],[{"id":3}]])";
    // The count starts at 0 when the block gives exactly the numbers 0, 1 and 2, in any order and
    // with repeats. With 0 and 1 there are too few for three lists, with 0, 1 and 3 there is a
    // gap, and false is not taken for 0, so those fall back to 1, 2, 3. A block that is no list is
    // passed over.
    const std::pair<std::string, std::vector<std::int64_t>> cases[] = {
        {R"([{"season_number":"0","name":"Especiais"},{"season_number":1},{"season_number":2.0}])",
         {0, 1, 2}},
        {R"([{"season_number":2},{"season_number":0},{"season_number":1},{"season_number":1}])", {0, 1, 2}},
        {R"([{"season_number":1},{"season_number":2},{"season_number":3}])", {1, 2, 3}},
        {R"([{"season_number":0},{"season_number":1}])", {1, 2, 3}},
        {R"([{"season_number":0},{"season_number":1},{"season_number":3}])", {1, 2, 3}},
        {R"([{"season_number":false},{"season_number":1},{"season_number":2}])", {1, 2, 3}},
        {R"(3)", {1, 2, 3}},
    };
    for (const auto& [seasons, numbers] : cases) {
        // The doubled braces in the format are fmt's way to write literal ones; the remaining two
        // pairs take the seasons and the episodes.
        const SeriesDetails series = xtream::series_details(
            document(fmt::format(R"({{"seasons":{},{}}})", seasons, episodes)).root(), "9", ACCESS);
        EXPECT_THAT(series.season_numbers.view(), testing::ElementsAreArray(numbers)) << seasons;
    }
}

/// Series answers in every shape, with numbered and unnumbered episodes, odd numbers and exact repeats,
/// drawn from a seed. The generator knows each episode's season, and the number it gave, if any.
class GeneratedEpisodeLists : public testing::TestWithParam<unsigned> {
protected:
    // What the reply must yield for one episode. The number stays empty both when the record has
    // no number field and when it holds a value that is no number.
    struct Truth {
        std::string id;
        std::int64_t season = 1;
        std::optional<std::int64_t> number;
    };

    // Both ends of the distribution are included, so the result runs from 0 to bound - 1, and
    // bound must be at least 1.
    int below(int bound) { return std::uniform_int_distribution(0, bound - 1)(random_); }

    /// A value that is no number of an episode.
    Json no_number()
    {
        // Seven draws, 0 to 6, the last falling to default. The text runs from "1a" to "5a" and
        // the fraction from 0.5 to 4.5, so neither can turn out to be a whole number.
        switch (below(7)) {
        case 0:
            return nullptr;
        case 1:
            return false;
        case 2:
            return "";
        case 3:
            return fmt::format("{}a", 1 + below(5));
        case 4:
            return 0.5 + below(5);
        case 5:
            return Json::array({1});
        default:
            return "sem número";
        }
    }

    /// The reply, and the episodes it lists once each in the order listed within each season.
    std::pair<std::string, std::vector<Truth>> generate()
    {
        const int seasons = 1 + below(4);
        const int shape =
            below(4); // a map of lists, a map of objects with gaps, a list of lists, a flat list
        // Kept by season until the shape is applied at the end. It holds the repeats too, while
        // truth names each episode once.
        std::vector<std::vector<Json>> listed(seasons);
        std::vector<Truth> truth;
        int next_id = 1;
        for (int season = 0; season < seasons; ++season) {
            // The numbers 1 to 12 in random order, for at most eight episodes: drawing from the
            // back cannot empty the list, and no two episodes of a season get the same number.
            // Raising the count above twelve would break both.
            std::vector<std::int64_t> free_numbers(12);
            std::iota(free_numbers.begin(), free_numbers.end(), 1);
            std::ranges::shuffle(free_numbers, random_);
            const int count = below(9);
            for (int place = 0; place < count; ++place) {
                // The id counts on across the seasons. It has to be unique in the whole reply,
                // because the check finds episodes by id and the adapter merges records that play
                // the same address.
                Truth episode{.id = std::to_string(next_id++), .season = season + 1};
                Json record = {{"id", episode.id}};
                // About half the episodes get a real number, a quarter a value that is none, and a
                // quarter no number field.
                if (below(2) == 0) {
                    episode.number = free_numbers.back();
                    free_numbers.pop_back();
                    // A number is written under either of two keys, and in one case of three as
                    // text: 3 becomes "E03", and 12 becomes "E12".
                    record[below(4) == 0 ? "episode_number" : "episode_num"] =
                        below(3) == 0 ? Json(fmt::format("E{:02}", *episode.number)) : Json(*episode.number);
                } else if (below(2) == 0) {
                    record["episode_num"] = no_number();
                }
                // A flat list has nothing else to tell its seasons apart, so there the field is a
                // must. In the other shapes it is added now and then and agrees with the place of
                // the list, so it does not shift the numbering.
                if (shape == 3 || below(4) == 0) {
                    record["season"] = episode.season;
                }
                listed[season].push_back(record);
                if (below(6) == 0) {
                    listed[season].push_back(record); // listed again, word for word
                }
                truth.push_back(episode);
            }
        }

        Json episodes;
        if (shape == 0 || shape == 1) {
            episodes = Json::object();
            for (int season = 0; season < seasons; ++season) {
                Json held = Json::array();
                if (shape == 1) {
                    held = Json::object();
                    for (std::size_t place = 0; place < listed[season].size(); ++place) {
                        // Keys step by two to leave gaps. From the sixth record on they have two
                        // digits, and "10" sorts before "2" as text, so an adapter that took text
                        // order would misplace the unnumbered episodes.
                        held[std::to_string(place * 2)] = listed[season][place];
                    }
                } else {
                    held = listed[season];
                }
                episodes[std::to_string(season + 1)] = held;
            }
        } else if (shape == 2) {
            episodes = Json::array();
            // A season that drew no episodes is still written, as an empty list; leaving it out
            // would move the later seasons one place down.
            for (const auto& season : listed) {
                episodes.push_back(season);
            }
        } else {
            episodes = Json::array();
            for (const auto& season : listed) {
                for (const Json& record : season) {
                    episodes.push_back(record);
                }
            }
        }
        return {Json{{"info", Json::object()}, {"episodes", episodes}}.dump(), truth};
    }

    // Seeded once for each test and carried on through its replies, so the same seed gives the
    // same run with the same standard library.
    std::mt19937 random_{GetParam()};
};

TEST_P(GeneratedEpisodeLists, EveryEpisodeIsListedOnceInItsSeasonUnderANumberOfItsOwn)
{
    for (int reply = 0; reply < 200; ++reply) {
        const auto [text, truth] = generate();
        // Adds the reply to each failure below, which is what makes a random case possible to
        // replay by hand.
        SCOPED_TRACE(text);
        const SeriesDetails series = xtream::series_details(document(text).root(), "9", ACCESS);

        // The pointers lead into the episode list of series, which stays alive and unchanged until
        // the end of this round.
        std::map<std::string, const EpisodeItem*> by_id;
        for (const EpisodeItem& episode : series.episode_items) {
            EXPECT_TRUE(by_id.emplace(episode.provider_id.str(), &episode).second)
                << episode.provider_id.str() << " is listed twice";
        }
        // With repeats already reported above, a smaller size means that an episode was lost, and
        // a larger one that something was made up. It stops here because the lookups below expect
        // to find each id.
        ASSERT_EQ(by_id.size(), truth.size());

        std::map<std::int64_t, std::int64_t> last_unnumbered; // by season
        std::map<std::int64_t, bool> any_numbered;
        std::map<std::int64_t, std::int64_t> unnumbered_so_far;
        // Needs a pass of its own: a numbered episode may come after an unnumbered one in the same
        // season, and the second pass must know of it beforehand. A season not met before starts
        // as false.
        for (const Truth& episode : truth) {
            any_numbered[episode.season] = any_numbered[episode.season] || episode.number.has_value();
        }
        std::set<std::pair<std::int64_t, std::int64_t>> places;
        for (const Truth& episode : truth) {
            const EpisodeItem& listed = *by_id.at(episode.id);
            EXPECT_EQ(listed.season, episode.season) << episode.id;
            // A season and number may be taken once, which also catches an unnumbered episode
            // placed on a number that another record states.
            EXPECT_TRUE(places.emplace(listed.season, listed.number).second)
                << "two episodes are " << listed.season.value() << "x" << listed.number.value();
            if (episode.number) {
                EXPECT_EQ(listed.number, *episode.number) << episode.id;
                continue;
            }
            // Unnumbered episodes keep the order of the reply among themselves. The last number
            // starts at 0, so this also demands a number of at least 1.
            EXPECT_GT(listed.number, last_unnumbered[episode.season]) << episode.id << " keeps its order";
            last_unnumbered[episode.season] = listed.number;
            // Where no episode of the season has a number, the places must be exactly 1, 2, 3.
            // Beside numbered ones the value depends on which numbers are free, so there the order
            // is all that is checked.
            if (!any_numbered[episode.season]) {
                EXPECT_EQ(listed.number, ++unnumbered_so_far[episode.season]) << episode.id;
            }
        }
        EXPECT_EQ(normalized_episodes(series.episode_items.view()).size(), truth.size())
            << "preparing the series merges no episode away";
    }
}

// The upper end of Range is left out, so the seeds are 1 to 8, which makes 8 x 200 = 1600 replies.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedEpisodeLists, testing::Range(1U, 9U));

TEST(XtreamDetails, AFlatListIsTheFirstSeasonAndNoListIsNoError)
{
    // The parsed document ends with the return statement while the details live on, so they must
    // not point into its text.
    const auto details = [](std::string reply) {
        return xtream::series_details(document(std::move(reply)).root(), "9", ACCESS);
    };
    // In a flat list the episode without a season goes to season 1, not to the season 3 of the
    // record before it.
    EXPECT_THAT(details(R"({"episodes":[{"id":1,"season":3},{"id":2}]})").season_numbers.view(),
                ElementsAre(1, 3));
    // An empty reply gives a full record of defaults: the badge is the word SÉRIE instead of a
    // count of zero, and the details count as loaded.
    expect_record(details("{}"), R"({"providerId":"9","title":"","plot":"","synopsisSource":"","genre":"",
        "status":"Disponível","year":0,"rating":0.0,"cast":"","director":"","releaseDate":"","logoUrl":"",
        "backdropUrl":"","episodeItems":[],"seasonNumbers":[],"seasons":0,"episodes":0,"badge":"SÉRIE",
        "meta":"Nenhum episódio informado pelo provedor","detailsLoaded":true})");
}

} // namespace
} // namespace vesko::test
