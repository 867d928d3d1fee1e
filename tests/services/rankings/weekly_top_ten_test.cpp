/*
 * Checks the weekly ranking from the downloaded file to the cached result: reading the table,
 * choosing matching Wikidata entities, and the service that joins both. The parser and
 * confident_films are tested alone with literal input. The service tests use a fake server for the
 * file, the query and the entity calls, and a fake clock to pass days. Because load builds a new
 * service on each call, the cache file is what carries results from one call to the next. Failures
 * must come back as an older, plain or empty ranking, not as exceptions.
 */
#include "fakes/top_ten_server.h"
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/platform/user_folders.h"
#include "vesko_play/services/rankings/localized_titles.h"
#include "vesko_play/services/rankings/weekly_top_ten_feed.h"
#include "vesko_play/services/rankings/weekly_top_ten_service.h"
#include "vesko_play/support/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <tuple>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Texts = std::vector<std::string>;

TEST(WeeklyFile, GivesTheLatestWeeksFilmsByViewsEachTitleOnce)
{
    // The newest week holds only a TV row, so 2025-03-09 is the latest week with films. The input
    // also mixes line endings and has a byte order mark, a blank line, a surplus column and a
    // quoted title that contains a tab and a line break.
    const WeeklyTopTen records =
        parse_tsv("\xEF\xBB\xBFweek\tcategory\tshow_title\tweekly_hours_viewed\tweekly_views\r\n"
                  "2025-03-02\tFilms (English)\tOld\t\t9999\r\n"
                  "2025-03-09\tFilms (English)\tZero\t800\t0\r\n"
                  "\r\n"
                  "2025-03-09\tFilms (English)\ttwice\t\t1234.2\n"
                  "2025-03-09\tFilms (Non-English)\t TWICE \t\t1234.9\tmore\n"
                  "2025-03-09\tFilms\t\"Say \"\"Hi\"\"\tTo\nAll\"\t500\n"
                  "2025-03-16\tTV (English)\tShow\t\t9999\n"
                  "2025-03-02\tFilms (English)\tOlder\t\t9999\n"
                  "2025-03-09\tFilms (English)\t \t\t9999\n"
                  "2025-03-09\tFilms (English)\tOdd\t\t1,000");
    EXPECT_EQ(records,
              (WeeklyTopTen{{1, "TWICE", "2025-03-09", 1234, "Outros idiomas", "Netflix"},
                            {2, "Say \"Hi\"\tTo\nAll", "2025-03-09", 500, "Outros idiomas", "Netflix"},
                            {3, "Zero", "2025-03-09", 0, "Inglês", "Netflix"},
                            {4, "Odd", "2025-03-09", 0, "Inglês", "Netflix"}}));

    for (const char* useless : {"", "week\tcategory\n", "<html>\n<p>Films", "category\n\"Films"}) {
        EXPECT_THAT(parse_tsv(useless), IsEmpty()) << useless;
    }
}

TEST(ConfidentFilms, NeedCloserTitlesTheLaterTheyAreListed)
{
    // Equal titles, ignoring case, accents and punctuation, pass at place 6 but not at 7. Four
    // words shared out of five pass at place 1 and fail at 2; three out of four fail even at the
    // front.
    const std::tuple<std::string, std::string, std::size_t, bool> cases[] = {
        {"AÇÃO!", "acao", 6, true},         {"Ação", "Ação", 7, false},     {"a b c d", "a b c d e", 1, true},
        {"a b c d", "a b c d e", 2, false}, {"a b c", "a b c d", 0, false}, {"기생충", "Брат", 0, false},
    };
    for (const auto& [searched, title, place, confident] : cases) {
        // Fills the places before Q1 with an id that has no entity, so only the position of Q1
        // varies.
        Texts ids(place, "Q0");
        ids.emplace_back("Q1");
        const Json entities{{"Q1", film_entity({"Q1", title})}};
        EXPECT_EQ(confident_films(searched, ids, entities).size(), confident ? 1U : 0U)
            << title << " at " << place;
    }
}

TEST(ConfidentFilms, AreReadFromUntidyEntities)
{
    // Q1 has the right label but is described as a television series, and Q2 isn't an object. Q3
    // has an unusable P31, so its description "TeleFILME" has to show that it is a film.
    const Json entities = Json::parse(R"json({
        "Q1": {"id": "Q1", "labels": {"en": {"value": "Sea"}},
               "descriptions": {"pt": {"value": "série de televisão"}}},
        "Q2": 7,
        "Q3": {"id": "Q3", "descriptions": {"en": 1, "pt": {"value": "TeleFILME"}},
               "labels": {"en": {"value": " Sea "}, "pt": [{"value": "Mar"}, null]},
               "aliases": {"pt": {"value": "Mar"}}, "sitelinks": {"ptwiki": {"title": "Mar (filme)"}},
               "claims": {
                   "P31": "x",
                   "P1476": [{"mainsnak": {"datavalue": {"value": {"text": "Hav"}}}}, {"mainsnak": 1}],
                   "P577": [{"mainsnak": {"datavalue": {"value": {"time": "+1850-01-01T00:00:00Z"}}}},
                            {"mainsnak": {"datavalue": {"value": {"time": "+2016-05-01T00:00:00Z"}}}}]}}
    })json");

    // Titles come out trimmed and without repeats, the Portuguese label first. The year 1850 is
    // passed over in favour of 2016.
    EXPECT_THAT(confident_films("Sea", Texts{"Q1", "Q2", "Q3"}, entities),
                ElementsAre(LocalizedCandidate{{"Mar", "Sea", "Hav", "Mar (filme)"}, "Q3", 2016}));
}

class WeeklyTopTenUpdate : public ::testing::Test {
protected:
    WeeklyTopTenSettings settings(bool lookup = true)
    {
        // All three addresses lead to the one fake server, so its request list shows the whole
        // exchange in order.
        return {.data_url = server.http().url(TopTenServer::WEEKLY_FILE),
                .wikidata_sparql_url = server.http().url(TopTenServer::QUERY_SERVICE),
                .wikidata_api_url = server.http().url(TopTenServer::ACTION_API),
                .timeout = 60s,
                .enable_alias_lookup = lookup};
    }

    WeeklyTopTen load(bool lookup = true)
    {
        return WeeklyTopTenService(folder / "cache", http, clock, settings(lookup)).load_or_update();
    }

    // Works without the alias lookup, so a call costs one request when it downloads and none when
    // the cache is used.
    Texts loaded_titles()
    {
        Texts titles;
        for (const WeeklyTopTenRecord& record : load(false)) {
            titles.push_back(record.title);
        }
        return titles;
    }

    TempDir folder;
    // Built from folder, which therefore has to be declared first.
    std::filesystem::path cache_file = folder / "cache/top-ten.json";
    FakeClock clock;
    std::stop_source quitting;
    HttpClient http{quitting.get_token()};
    TopTenServer server;
};

TEST_F(WeeklyTopTenUpdate, FilmsGainTitlesAndYearsWhichTheCacheKeeps)
{
    server.publish({"Say \"Açaí\"", "Short Name", "The Wave", "Unknown"});
    server.add_film({"Q1", "Say \"Açaí\"", "Diga Açaí", 2019, "Berry"});
    // Published under its alias "Short Name", so the match can't rest on the main title.
    server.add_film({"Q2", "Full Name", "Nome", 2021, "Short Name"});
    server.add_film({"Q9", "The Wave", "A Onda", 2008});
    server.add_film({"Q10", "The Wave", "A Vaga", 2019});

    const WeeklyTopTen records = load();
    ASSERT_THAT(records, SizeIs(4));
    EXPECT_EQ(std::tie(records[0].aliases, records[0].year, records[0].wikidata_id),
              std::tuple(Texts{"Say \"Açaí\"", "Diga Açaí", "Berry"}, 2019, "Q1"));
    EXPECT_EQ(std::tie(records[1].aliases, records[1].year, records[1].wikidata_id),
              std::tuple(Texts{"Short Name", "Nome", "Full Name"}, 2021, "Q2"));
    // Two entities share this title, so none is chosen: the record itself gets no aliases, and the
    // possible films are kept as candidates with their own years. The first candidate has no
    // entity id and isn't one of the films added above.
    EXPECT_FALSE(records[2].aliases);
    EXPECT_THAT(records[2].candidate_entity_ids, ElementsAre("Q10", "Q9"));
    EXPECT_THAT(records[2].localized_candidates,
                ElementsAre(LocalizedCandidate{{"The Wave", "A Onda", "Bølgen"}, std::nullopt, 2015},
                            LocalizedCandidate{{"A Vaga", "The Wave"}, "Q10", 2019},
                            LocalizedCandidate{{"A Onda", "The Wave"}, "Q9", 2008}));
    // A title without a match is saved without the lookup fields instead of with empty ones.
    EXPECT_THAT(
        files::read(cache_file),
        ::testing::EndsWith(
            R"({"rank":4,"title":"Unknown","week":"2025-03-09","views":1,"language":"Inglês","source":"Netflix"}]})"));

    const auto requests = server.http().requests();
    // After the single query, three of the four titles still need a search, and one read then
    // fetches the entities together.
    ASSERT_THAT(requests, SizeIs(6)) << "the file, one query, three searches and one read";
    // The quotes inside the title have to be escaped, or they would end the string in the query.
    EXPECT_THAT(requests[1].parameter("query"),
                HasSubstr(R"(  VALUES ?searched { "Say \"Açaí\""@en "Short Name"@en )"));
    EXPECT_EQ(requests[1].header("Accept"), "application/sparql-results+json");
    EXPECT_EQ(requests[5].header("User-Agent"), "VeskoPlay/0.1 weekly-ranking");

    // With the server gone, only the cache can answer, so equality shows that every field survives
    // saving and reading.
    server.http().stop();
    EXPECT_EQ(load(), records);
}

TEST_F(WeeklyTopTenUpdate, KeepsTwentyFilmsAndReadsTheirEntitiesInBatches)
{
    Texts titles;
    for (int number = 0; number < 90; ++number) {
        // Dividing by 3 gives 30 titles, each published three times and shared by three entities.
        titles.push_back("Film " + std::to_string(number / 3));
        server.add_film({"Q" + std::to_string(number), titles.back()});
    }
    server.publish(titles);

    const WeeklyTopTen records = load();
    ASSERT_THAT(records, SizeIs(20));
    EXPECT_THAT(records.front().localized_candidates, SizeIs(3));
    EXPECT_THAT(records.back().localized_candidates, SizeIs(3));
    // The twenty titles kept have 60 entities, Q0 to Q59. The last read asks for ten of them,
    // which leaves 50 for the read before.
    EXPECT_EQ(server.http().requests().back().parameter("ids"), "Q50|Q51|Q52|Q53|Q54|Q55|Q56|Q57|Q58|Q59");
}

TEST_F(WeeklyTopTenUpdate, AFailedLookupLeavesTheRankingPlainButARefusalSkipsOnlyItsTitle)
{
    server.publish({"First", "Second"});
    server.add_film({"Q1", "First", "Primeiro"});
    // The query gives nothing usable, so the result hangs on the searches.
    server.override_reply(TopTenServer::QUERY_SERVICE, Reply::text("<html>"));
    // The first three replies count as a failed lookup and cost "First" its aliases too, although
    // its own search works. An error object answers for "Second" alone, so "First" keeps what was
    // found.
    const std::pair<Reply, bool> cases[] = {
        {Reply::empty(503), false},
        {Reply::json(R"({"search": null})"), false},
        {Reply::json(R"({"search": []})").cut_short(), false},
        {Reply::json(R"({"error": {"code": "maxlag"}})"), true},
    };
    for (const auto& [reply, resolved] : cases) {
        server.override_reply("Second", reply);
        // Makes the cache a day old; otherwise the previous case's result would be returned.
        clock.advance(24h);
        const WeeklyTopTen records = load();
        ASSERT_THAT(records, SizeIs(2));
        EXPECT_EQ(records[0].aliases.has_value(), resolved) << reply.status;
    }
}

TEST_F(WeeklyTopTenUpdate, DownloadsOnceADayFailedAttemptsIncluded)
{
    server.publish({"First"});
    EXPECT_THAT(loaded_titles(), ElementsAre("First"));
    server.publish({"Second"});
    // One second short of a day still uses the cache, and the full 24 hours start a download.
    clock.advance(24h - 1s);
    EXPECT_THAT(loaded_titles(), ElementsAre("First"));
    clock.advance(1s);
    EXPECT_THAT(loaded_titles(), ElementsAre("Second"));
    server.publish({"Third"});
    // The saved time now lies ahead of the clock. Such a cache counts as outdated, since waiting
    // for the clock to catch up could take any length of time.
    clock.advance(-1s);
    EXPECT_THAT(loaded_titles(), ElementsAre("Third")) << "the clock was turned back";

    for (const Reply& failure : {Reply::empty(404), Reply::text("week\tcategory\n")}) {
        server.override_reply(TopTenServer::WEEKLY_FILE, failure);
        clock.advance(24h);
        EXPECT_THAT(loaded_titles(), ElementsAre("Third"));
        // The second call sends nothing, because a failed attempt is recorded as well and holds
        // off the next for a day.
        EXPECT_THAT(loaded_titles(), ElementsAre("Third"));
    }
    // One request each for the three titles and one for each failure.
    EXPECT_THAT(server.http().requests(), SizeIs(5));
}

TEST_F(WeeklyTopTenUpdate, ADamagedCacheCountsAsNone)
{
    server.publish({"Fresh"});
    // The first cache is still usable: savedAt stands in for a checkedAt of 0, even as text, and
    // the item 7 is skipped. In the others the version, the time, the list, the root or the
    // encoding is wrong, and the file is downloaded again.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"version": 5, "checkedAt": 0, "savedAt": "1741780800", "items": [7, {"title": "Kept"}]})",
         "Kept"},
        {R"({"version": 4, "checkedAt": 1741780800, "items": [{"title": "Kept"}]})", "Fresh"},
        {R"({"version": 5, "checkedAt": "soon", "items": [{"title": "Kept"}]})", "Fresh"},
        {R"({"version": 5, "checkedAt": 1741780800, "items": {}})", "Fresh"},
        {"[5]", "Fresh"},
        {"\xFF", "Fresh"},
    };
    for (const auto& [content, title] : cases) {
        files::write_atomically(cache_file, content);
        EXPECT_THAT(loaded_titles(), ElementsAre(title)) << content;
    }
}

TEST_F(WeeklyTopTenUpdate, NeitherAnUnwritableCacheNorQuittingFailsTheCaller)
{
    server.publish({"Fresh"});
    // A file now stands where the cache folder should be, so the folder can't be created.
    files::write_atomically(folder / "cache", "in the way");
    EXPECT_THAT(load(), IsEmpty());

    std::filesystem::remove(folder / "cache");
    quitting.request_stop();
    EXPECT_THAT(load(), IsEmpty());
    // An attempt cut off by quitting leaves no file; recorded as a failure, it would hold off the
    // next download for a day.
    EXPECT_FALSE(std::filesystem::exists(cache_file));
}

TEST_F(WeeklyTopTenUpdate, ClosingEndsItsOwnRequestsAndLeavesTheClientToItsOwner)
{
    server.publish({"Fresh"});
    server.http().stall();
    WeeklyTopTenSettings patient = settings(false);
    // The limit is far beyond the one-minute wait below, so a request that ends in time was ended
    // by close().
    patient.timeout = 24h;
    WeeklyTopTenService service(folder / "cache", http, clock, patient);
    auto loading = std::async(std::launch::async, [&] { return service.load_or_update(); });
    ASSERT_TRUE(server.http().wait_for_requests(1));
    service.close();
    const bool aborted = loading.wait_for(1min) == std::future_status::ready;
    // Released before get() so that the test fails instead of hanging if close() didn't end the
    // request.
    server.http().release();
    EXPECT_TRUE(aborted);
    EXPECT_THAT(loading.get(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(cache_file));

    // A new service can still download through the same client, so close() didn't stop it.
    EXPECT_THAT(loaded_titles(), ElementsAre("Fresh"));
}

TEST_F(WeeklyTopTenUpdate, WithoutAFolderTheCacheIsTheUsersOwn)
{
    const std::filesystem::path users_cache = platform::user_folders().cache / "top-ten.json";
    // This path lies outside the temporary folder. A file left by an earlier run could be served
    // instead of the download, so it is removed before and after.
    std::filesystem::remove(users_cache);
    server.publish({"Fresh"});
    EXPECT_THAT(WeeklyTopTenService({}, http, clock, settings(false)).load_or_update(), SizeIs(1));
    EXPECT_THAT(files::read(users_cache), HasSubstr("\"Fresh\""));
    std::filesystem::remove(users_cache);
}

} // namespace
} // namespace vesko::test
