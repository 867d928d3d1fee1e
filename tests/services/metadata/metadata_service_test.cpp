#include "services/metadata/metadata_rig.h"

#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/services/metadata/logging_setup.h"
#include "vesko_play/services/metadata/lookup_pool.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace vesko::test {
namespace {

using namespace metadata;
using namespace std::chrono_literals;
using namespace testing;

using MetadataLookup = MetadataRig;

CatalogItem titled(const char* title)
{
    CatalogItem item;
    item.title = title;
    return item;
}

TEST_F(MetadataLookup, TheCacheAnswersAfterARestartWithTheSourcesOff)
{
    const auto film = service->buscar_metadata("Matrix", "movie");
    const auto series = service->buscar_metadata("Saga", "series");
    ASSERT_TRUE(film && series);
    // From here on no source can reply, so equal answers prove that the database file supplied
    // them.
    sources.http().stop();
    config.user_agent = DEFAULT_USER_AGENT;
    restart();

    // Accents, case and punctuation are not part of the key, so this finds the row stored for
    // Matrix.
    EXPECT_EQ(service->buscar_metadata("MÁTRIX!", "movie"), film);
    EXPECT_EQ(service->buscar_metadata("Saga", "series"), series);
    // A refresh skips the cache and needs the film source, which refuses to work under the default
    // agent.
    EXPECT_THROW(service->buscar_metadata("Matrix", "movie", true), MetadataConfigurationError);
}

TEST_F(MetadataLookup, AnAnswerIsReusedUntilItsOwnTimeRunsOut)
{
    // Moves the clock first, then returns only the subjects added by these two lookups.
    const auto ask_after = [&](std::chrono::seconds wait) {
        clock.advance(wait);
        const std::size_t before = sources.subjects().size();
        service->buscar_metadata("Saga", "series");
        service->buscar_metadata("Nada", "series");
        const auto subjects = sources.subjects();
        return std::vector(subjects.begin() + static_cast<std::ptrdiff_t>(before), subjects.end());
    };
    // Pacing sleeps would move the fake clock and spoil the exact ages below.
    config.tvmaze_request_interval = {};
    restart();

    EXPECT_THAT(ask_after(0s), ElementsAre("Saga", "Nada"));
    // A miss lives 7 days and a match 90, both still valid at the exact limit. One second past 7
    // days only Nada is asked again, which restarts its own term. The next wait brings Saga to
    // exactly 90 days, as 7 days + 1 s + 83 days - 1 s, and one more second expires it while Nada
    // is only a second old.
    EXPECT_THAT(ask_after(7 * 24h), IsEmpty());
    EXPECT_THAT(ask_after(1s), ElementsAre("Nada"));
    EXPECT_THAT(ask_after(83 * 24h - 1s), ElementsAre("Nada"));
    EXPECT_THAT(ask_after(1s), ElementsAre("Saga"));
}

TEST_F(MetadataLookup, ARefreshOverwritesTheCachedAnswerEitherWay)
{
    ASSERT_TRUE(service->buscar_metadata("Saga", "series"));
    // An empty search turns the stored match into a stored miss, which the plain lookup after the
    // refresh then repeats without asking. Three requests in all: the first lookup and the two
    // refreshes.
    sources.answer_next({Reply::json("[]")});
    EXPECT_FALSE(service->buscar_metadata("Saga", "series", true));
    EXPECT_FALSE(service->buscar_metadata("Saga", "series"));
    EXPECT_TRUE(service->buscar_metadata("Saga", "series", true));
    EXPECT_TRUE(service->buscar_metadata("Saga", "series"));
    EXPECT_THAT(sources.subjects(), SizeIs(3));
}

TEST_F(MetadataLookup, WithoutAnAgentOfItsOwnFilmsAreLeftOutOnceAndSeriesGoOn)
{
    ASSERT_TRUE(service->buscar_metadata("Saga", "series"));
    config.user_agent = DEFAULT_USER_AGENT;
    detach_log_file(PACKAGE_LOGGER_NAME);
    restart();

    EXPECT_EQ(service->buscar_metadata("Saga").value().tipo, ContentType::Series);
    // TVmaze is asked and knows no Matrix. As films could not be searched, the lookup throws
    // instead of reporting a miss.
    EXPECT_THAT([&] { service->buscar_metadata("Matrix"); },
                ThrowsMessage<MetadataConfigurationError>(HasSubstr("METADATA_USER_AGENT")));
    EXPECT_THROW(service->buscar_metadata("Matrix", "movie"), MetadataConfigurationError);
    // Enrichment swallows the configuration error and leaves the item unchecked, so a film that
    // was never looked up is not marked as not found.
    const CatalogItem film = service->enriquecer_conteudo(titled("Matrix"), ContentType::Movie);
    EXPECT_FALSE(film.metadata_checked);
    EXPECT_FALSE(film.metadata_loading);
    EXPECT_EQ(service->enriquecer_conteudo(titled("Saga"), ContentType::Series).tvmaze_id, 1);

    // Saga was asked once and then came from the cache; the one Matrix is the series search of the
    // untyped lookup, since refused film lookups send nothing.
    EXPECT_THAT(sources.subjects(), ElementsAre("Saga", "Matrix"));
    const std::string log = files::read(config.log_path);
    // Films were refused several times in this service, yet the warning is written once.
    EXPECT_EQ(std::ranges::count(log, '\n'), 1) << log;
    EXPECT_THAT(log, HasSubstr("WARNING vesko_play.services.metadata.service: Filmes"));
}

TEST_F(MetadataLookup, AnOlderCacheLosesOnlyItsNegativeRows)
{
    service->buscar_metadata("Saga", "series");
    service->buscar_metadata("Nada", "series");
    const auto requests_after_upgrade_from = [&](const char* version) {
        // The temporary connection closes at the end of this statement, before the restarted
        // service reads the changed version.
        sqlite::Database(config.database_path)
            .execute("UPDATE metadata_repository_state SET state_value = ?", version);
        restart();
        service->buscar_metadata("Saga", "series");
        service->buscar_metadata("Nada", "series");
        return sources.subjects().size();
    };
    // The total starts at 2. Version 3 keeps both rows, while 1 and +2 each count as older and
    // cost one more request for Nada. Saga is never asked again.
    EXPECT_EQ(requests_after_upgrade_from("3"), 2);
    EXPECT_EQ(requests_after_upgrade_from("1"), 3);
    EXPECT_EQ(requests_after_upgrade_from("+2"), 4);
}

TEST_F(MetadataLookup, WithoutATypeOnlyAClearLeadDecides)
{
    sources.add_show("Matrix", 2000);
    // The film has the exact year and the show is one year off, so 1.0 stands against about 0.84.
    // For 2001 the show is the closer one, and with no year the two equal titles leave no lead.
    EXPECT_EQ(service->buscar_metadata("Matrix (1999)").value().tipo, ContentType::Movie);
    EXPECT_EQ(service->buscar_metadata("Matrix (2001)").value().tipo, ContentType::Series);
    EXPECT_FALSE(service->buscar_metadata("Matrix"));

    const std::size_t before = sources.subjects().size();
    // The episode marker settles the type, so only the series source is asked.
    service->buscar_metadata("Matrix S01E02");
    EXPECT_THAT(sources.subjects(), SizeIs(before + 1));
}

TEST_F(MetadataLookup, NothingIsAskedOrStoredForUnusableInputOrWhileDisabled)
{
    EXPECT_THROW(service->buscar_metadata("Saga", ""), std::invalid_argument);
    // A blank title returns before the type is looked at, so the unknown xyz does not throw here,
    // while a usable title with an empty type does.
    EXPECT_FALSE(service->buscar_metadata("  ", "xyz"));
    // Cleaning removes HD as decoration and leaves no title, so not even a refresh sends a
    // request.
    EXPECT_FALSE(service->buscar_metadata("HD", "series", true));
    EXPECT_FALSE(service->enriquecer_conteudo(titled("  "), ContentType::Series).metadata_checked);

    config.enabled = false;
    restart();
    CatalogBundle bundle{"m3u", "", {titled("Matrix")}};
    std::vector<Json> entries{"Saga"};
    // While disabled the service returns before it checks the type.
    EXPECT_FALSE(service->buscar_metadata("Saga", "xyz"));
    EXPECT_FALSE(service->enriquecer_conteudo(titled("Saga"), ContentType::Series).metadata_checked);
    EXPECT_EQ(service->aplicar_cache_catalogo(bundle), 0);
    EXPECT_EQ(service->enriquecer_catalogo(entries).nao_encontrados, 0);

    EXPECT_THAT(sources.subjects(), IsEmpty());
    // Building a service does not create the database; that waits for a lookup that needs it.
    EXPECT_FALSE(std::filesystem::exists(config.database_path));
}

TEST_F(MetadataLookup, AnItemsOwnYearTellsNamesakesApart)
{
    sources.add_show("Saga", 2021);
    CatalogItem item = titled("Saga");
    item.year = 2021;
    // The item's year serves when its title has none. Below, the 2008 in the title overrides the
    // 2021 that is still in the field.
    EXPECT_EQ(service->enriquecer_conteudo(item, ContentType::Series).tvmaze_id, 2);
    item.title = "Saga (2008)";
    EXPECT_EQ(service->enriquecer_conteudo(item, ContentType::Series).tvmaze_id, 1);

    const CatalogItem unknown = service->enriquecer_conteudo(titled("Nada"), ContentType::Series);
    // A miss marks the item as checked but gives it no source, which tells it apart from a failed
    // lookup.
    EXPECT_TRUE(unknown.metadata_checked);
    EXPECT_FALSE(unknown.metadata_source.has_value());
}

TEST_F(MetadataLookup, OnlyAPictureOnTheWebBecomesACover)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"file:///home/ana/.ssh/id_ed25519", ""},
        {"/etc/passwd", ""},
        {"qrc:/vesko_play/ui/Main.qml", ""},
        {"data:image/png;base64,iVBORw0KGgo=", ""},
        {"https:poster.jpg", ""},
        {"HTTPS://tvmaze.invalid/p.jpg", "HTTPS://tvmaze.invalid/p.jpg"},
        {"http://tvmaze.invalid/p.jpg", "http://tvmaze.invalid/p.jpg"},
    };
    for (const auto& [picture, cover] : cases) {
        // The growing request count makes each name new, Capa 0, Capa 1 and so on, so no case is
        // answered from the cache or confused with a namesake.
        const std::string name = fmt::format("Capa {}", sources.subjects().size());
        sources.add_show(name, 2010, {{"image", {{"original", picture}}}});
        const CatalogItem found = service->enriquecer_conteudo(titled(name.c_str()), ContentType::Series);
        // A refused picture costs only the cover; the rest of the match still applies.
        EXPECT_TRUE(found.metadata_source.has_value()) << picture;
        EXPECT_EQ(found.logo_url, cover) << picture;
    }
}

TEST_F(MetadataLookup, ACatalogueTakesTheFreshMatchesOfItsTypeEvenWhileAnotherProcessWrites)
{
    service->buscar_metadata("Matrix", "movie");
    // One day past the 90 that a match lives, so Matrix is stale when the catalogue is filled.
    clock.advance(91 * 24h);
    service->buscar_metadata("Saga", "series");
    service->buscar_metadata("Nada", "series");
    restart();
    sqlite::Database other(config.database_path);
    // Stays open to the end of the test, so the cache has to be read beside another connection's
    // transaction.
    const sqlite::Transaction writing(other);

    CatalogBundle bundle{
        "m3u", "", {titled("Matrix"), titled("Saga")}, {titled("Nada"), titled("SAGA"), titled("saga.")}};
    bundle.series[2].content_genres = std::vector<std::string>{};
    // Only SAGA and saga. count. Matrix has expired, Saga among the films has the wrong type, and
    // Nada is a stored miss.
    EXPECT_EQ(service->aplicar_cache_catalogo(bundle), 2);

    EXPECT_THAT(bundle.movies, ElementsAre(titled("Matrix"), titled("Saga")));
    EXPECT_EQ(bundle.series[0], titled("Nada"));
    EXPECT_EQ(bundle.series[1].plot, "Sobre Saga & cia.");
    // Genres are filled in only where the item has a list, even an empty one; an absent list stays
    // absent.
    EXPECT_FALSE(bundle.series[1].content_genres.has_value());
    EXPECT_THAT(bundle.series[2].content_genres, ElementsAre("Drama"));
}

TEST_F(MetadataLookup, ABatchCountsEveryOutcomeAndCarriesOnAfterAFailure)
{
    sources.add_show("Outra", 2010);
    service->buscar_metadata("Saga", "series");
    service->buscar_metadata("Nada", "series");
    config.user_agent = DEFAULT_USER_AGENT;
    restart();
    const auto given = parse_json(R"([{"title": " Nunca ", "type": "tv"}, {"nome": "Nada", "tipo": "série"},
        {"title": "Matrix", "tipo": "vod"}, {"title": "Saga", "tipo": "series"}, {"name": "Outra", "type": "Série"},
        "Saga  S01E01"])")
                           .value()
                           .get<std::vector<Json>>();

    std::vector<Json> entries = given;
    // Passing false leaves the entries untouched, but the lookups still run and are stored. Only
    // Saga was known before this run.
    EXPECT_EQ(service->enriquecer_catalogo(entries, false).to_dict()["ja_existentes"], 1);
    EXPECT_EQ(entries, given);

    // Past the 7 days of a miss, so Nunca is asked again and now found, while Nada gets a fresh
    // miss first.
    clock.advance(8 * 24h);
    service->buscar_metadata("Nada", "series");
    sources.add_show("Nunca", 2011);
    const CatalogEnrichmentResult result = service->enriquecer_catalogo(entries);
    // Already known are Saga and Outra, the latter stored by the first run. Nunca is the one
    // found, Nada and the episode name are the two misses, and Matrix fails for want of an agent:
    // 2 + 1 + 2 + 1 = 6.
    EXPECT_EQ(dump_json(result.to_dict()),
              R"({"total":6,"ja_existentes":2,"encontrados":1,"nao_encontrados":2,"erros":1,)"
              R"("titulos_nao_encontrados":["Nada","Saga S01E01"],"titulos_com_erro":["Matrix"]})");
    EXPECT_EQ(entries[0]["tvmazeId"], 3);
    // The failed entry stays as it came, and the entries behind it are still handled.
    EXPECT_EQ(entries[2], given[2]);
    EXPECT_EQ(entries[3]["tvmazeId"], 1);
}

// The callback throws at the first outcome. Its exception must reach the caller, with at most 4 of
// the 100 lookups started by then.
TEST(LookupPool, StaysWithinItsWindowWhenTheCallerFails)
{
    std::atomic<int> started = 0;
    const auto look_up = [&](std::size_t) {
        ++started;
        return std::optional<MetadataMatch>();
    };
    EXPECT_THROW(
        run_lookups(100, 2, look_up, [](const LookupOutcome&) { throw std::runtime_error("falhou"); }),
        std::runtime_error);
    EXPECT_LE(started, 4);
}

} // namespace
} // namespace vesko::test
