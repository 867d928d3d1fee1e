/*
 * Checks how the catalogue controller fills cards with public metadata, both when a title is
 * opened and when a background prefetch asks by itself. The fixture feeds two fake sides, a
 * provider that serves the catalogue and the metadata sources, and passes a metadata service to
 * the controller through the rig's dependencies. A typical test opens a catalogue, starts a
 * lookup, lets the event loop settle, then reads the card again and checks which subjects the
 * sources were asked about. Dependencies are changed before a restart, and the catalogue is opened
 * after it.
 */
#include "controllers/rig/catalog_rig.h"
#include "fakes/metadata_sources.h"

#include "vesko_play/services/metadata/metadata_service.h"
#include "vesko_play/support/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class PublicMetadata : public testing::Test, public CatalogRig {
protected:
    PublicMetadata()
    {
        sources.add_film({"Q83495", "The Matrix", "Matrix", 1999, ""}, "Um filme de ficção científica.");
        sources.add_show("Saga", 2008);
        // The film's details bring a plot and a cast, while the series comes with an empty plot
        // and genre. Tests lean on this difference: the film must keep the provider's text and the
        // series has gaps for the public sources to fill.
        provider.serve(
            XtreamCatalog()
                .add_movie(1, "Matrix (1999)", "Filmes", {}, {{"plot", "Do provedor."}, {"cast", "Ana"}})
                .add_series(2, "Saga", "Novelas", XtreamCatalog::seasons({2}),
                            {{"plot", ""}, {"genre", ""}}));
        dependencies.metadata_service = &service;
        // With an hour before its first step the prefetch stays out of the tests that do not ask
        // for it, so the requests they see come from their own calls.
        dependencies.prefetch_delays.first = 1h;
        restart();
    }

    ~PublicMetadata() override
    {
        // Members of this class are destroyed before its bases, so the service would go while work
        // in the rig's pool might still use it. Stopping and draining the pool first prevents
        // that.
        shutdown.request_stop();
        pool.waitForDone();
    }

    QVariantMap film() const { return card("filmesDaPagina", 1); }
    QVariantMap series() const { return card("seriesDaPagina", 2); }

    void enrich(const QVariantMap& opened)
    {
        controller->enriquecer_conteudo(opened["id"].toString(), opened["title"].toString(),
                                        opened["type"].toString());
    }

    void prefetch_at_once()
    {
        // The constructor has already restarted the rig with the one-hour delay, hence the second
        // restart. Call this before opening a catalogue.
        dependencies.prefetch_delays = {0ms, 0ms, 0ms};
        restart();
    }

    /// More turns of the event loop than the longest queue needs when nothing holds it back.
    void let_prefetch_run()
    {
        // Meant for checks that nothing more happens, where there is no condition to wait for.
        for (int turn = 0; turn < 100; ++turn) {
            settle();
        }
    }

    // Must stay declared before the service, whose initialiser calls config() on it.
    MetadataSources sources;
    metadata::MetadataService service{sources.config(folder.path()), http, clock};
};

TEST_F(PublicMetadata, AnOpenedTitleIsLookedUpOnceAndComesFromTheCacheAfterARestart)
{
    open();
    // A blank title, then a type that does not belong to the card: both are ignored without a
    // signal.
    controller->enriquecer_conteudo(series()["id"].toString(), " ", "Série");
    controller->enriquecer_conteudo(series()["id"].toString(), "Saga", "Filme");
    EXPECT_THAT(take_signals(), IsEmpty());

    enrich(series());
    // The repeated call falls while the first lookup is still under way and must not start
    // another.
    enrich(series());
    EXPECT_EQ(series()["metadataLoading"], true);
    EXPECT_THAT(take_signals(), testing::Not(Contains("metadadosDoConteudoAlterados")));
    settle();

    EXPECT_THAT(take_signals(), Contains("metadadosDoConteudoAlterados").Times(1));
    EXPECT_EQ(series()["plot"], "Sobre Saga & cia.");
    EXPECT_EQ(series()["metadataLoading"], false);
    enrich(series());
    EXPECT_THAT(take_signals(), IsEmpty());

    restart();
    open();
    EXPECT_EQ(series()["metadataLicense"], "CC BY-SA");
    EXPECT_THAT(series()["contentGenres"].toStringList(), Contains("Drama"));
    // One request in the whole test, so the data shown after the restart was not fetched again.
    EXPECT_THAT(sources.subjects(), ElementsAre("Saga"));
}

TEST_F(PublicMetadata, ASlowAnswerKeepsTheDetailsAndTheProgressThatCameMeanwhile)
{
    open();
    // Only the metadata answer is held back. The provider's details and the viewing progress reach
    // the card first, and the late answer has to be merged into it, not written over it.
    sources.http().stall();
    controller->carregar_detalhes_do_filme("1", film()["id"].toString());
    enrich(film());
    ASSERT_TRUE(wait_until([&] { return film()["detailsLoaded"].toBool(); }));
    watch(film(), 40);
    sources.http().release();
    settle();

    EXPECT_EQ(film()["plot"], "Do provedor.");
    EXPECT_NE(film()["synopsisSource"], "Wikipedia");
    EXPECT_EQ(film()["cast"], "Ana");
    EXPECT_EQ(film()["detailsLoading"], false);
    EXPECT_EQ(film()["positionMs"], 40'000);
    // Proof that the late answer did arrive: it adds its identifier although its synopsis gives
    // way to the provider's.
    EXPECT_EQ(film()["wikidataId"], "Q83495");
    EXPECT_EQ(film()["metadataLoading"], false);
}

TEST_F(PublicMetadata, AFailedLookupMarksTheCardAndCanBeRepeated)
{
    open();
    // The 403 serves one request, so the second lookup gets the normal answer and clears the error
    // mark.
    sources.answer_next({Reply::empty(403)});
    enrich(film());
    settle();
    EXPECT_THAT(take_signals(), Contains("metadadosDoConteudoAlterados"));
    EXPECT_EQ(film()["metadataError"], true);
    EXPECT_EQ(film()["metadataLoading"], false);

    enrich(film());
    settle();
    EXPECT_EQ(film()["metadataError"], false);
    EXPECT_EQ(film()["metadataChecked"], true);
}

TEST_F(PublicMetadata, AnAnswerAboutAFormerCatalogueChangesNoCard)
{
    open();
    sources.http().stall();
    enrich(film());
    // Without this wait the catalogue could be replaced before the request had left, and no late
    // answer would be tested.
    ASSERT_TRUE(sources.http().wait_for_requests(1));
    // The new film reuses provider id 1, so film() now finds "Outro", the card a stale answer
    // could wrongly reach.
    open(XtreamCatalog().add_movie(1, "Outro", "Filmes"));
    sources.http().release();
    settle();

    EXPECT_FALSE(film().contains("metadataChecked"));
    EXPECT_THAT(take_signals(), IsEmpty());
}

TEST_F(PublicMetadata, ADamagedCacheDoesNotStopTheCatalogueFromOpening)
{
    // These bytes lack the header of an SQLite database, so the cache file cannot be read as one.
    files::write_atomically(folder / "metadata.sqlite3", std::string(4096, 'x'));
    open();
    EXPECT_EQ(film()["title"], "Matrix (1999)");
}

TEST_F(PublicMetadata, ThePrefetchWaitsForPlaybackAndAsksTheProviderAboutFilms)
{
    prefetch_at_once();
    open();
    controller->set_playback_active(true);
    let_prefetch_run();
    EXPECT_EQ(provider.count("get_vod_info"), 0);
    EXPECT_THAT(sources.subjects(), IsEmpty());

    controller->set_playback_active(false);
    ASSERT_TRUE(wait_until([&] { return series()["metadataChecked"].toBool(); }));
    EXPECT_EQ(film()["plot"], "Do provedor.");
    // The film got its plot from the provider, so the public sources were asked about the series
    // alone.
    EXPECT_THAT(sources.subjects(), ElementsAre("Saga"));
}

TEST_F(PublicMetadata, ThePrefetchLooksUpThePlaylistFilmsThatHaveAnId)
{
    prefetch_at_once();
    provider.serve_playlist(
        "#EXTM3U\n#EXTINF:-1 tvg-id=\"7\" group-title=\"Filmes\",Matrix (1999)\n{server}/movie/7.mp4\n");
    controller->aplicar_catalogo(catalog_service.load_m3u(provider.playlist_url()), fingerprint);

    ASSERT_TRUE(wait_until([&] { return map("filmeEmDestaque")["metadataChecked"].toBool(); }));
    EXPECT_EQ(map("filmeEmDestaque")["synopsisSource"], "Wikipedia");
    EXPECT_FALSE(map("filmeEmDestaque").contains("detailsLoadFailed"));
}

TEST_F(PublicMetadata, WithoutAnAgentOfItsOwnThePrefetchLeavesFilmsOutAndGoesOnWithSeries)
{
    metadata::MetadataConfig anonymous = sources.config(folder.path());
    // Same settings as the fixture's service except for the agent, so the different treatment of
    // films comes from it.
    anonymous.user_agent = metadata::DEFAULT_USER_AGENT;
    metadata::MetadataService service_without_agent(anonymous, http, clock);
    dependencies.metadata_service = &service_without_agent;
    prefetch_at_once();
    provider.serve_playlist(
        "#EXTM3U\n"
        "#EXTINF:-1 tvg-id=\"7\" group-title=\"Filmes\",Matrix (1999)\n{server}/movie/7.mp4\n"
        "#EXTINF:-1 group-title=\"Séries\",Saga S01E01\n{server}/series/1.mp4\n");
    controller->aplicar_catalogo(catalog_service.load_m3u(provider.playlist_url()), fingerprint);

    const auto playlist_series = [&] { return list("seriesDaPagina").value(0).toMap(); };
    ASSERT_TRUE(wait_until([&] { return playlist_series()["metadataChecked"].toBool(); }));
    EXPECT_EQ(playlist_series()["plot"], "Sobre Saga & cia.");
    EXPECT_EQ(map("filmeEmDestaque")["title"], "Matrix (1999)");
    // The film is passed over, not failed: it carries neither an error nor a loading mark.
    EXPECT_FALSE(map("filmeEmDestaque")["metadataError"].toBool());
    EXPECT_FALSE(map("filmeEmDestaque")["metadataLoading"].toBool());
    EXPECT_THAT(sources.subjects(), ElementsAre("Saga"));
}

TEST_F(PublicMetadata, ThePrefetchTakesTheHeadOfAGridAndGivesUpAtAFailure)
{
    XtreamCatalog catalog;
    for (int id = 1; id <= 10; ++id) {
        catalog.add_series(id, fmt::format("Novela {}", id), "Novelas", {}, {{"plot", ""}});
    }
    prefetch_at_once();
    // The first lookup fails and the remaining nine series must not be tried, so the count stays
    // at one.
    sources.answer_next({Reply::empty(403)});
    open(catalog);
    ASSERT_TRUE(wait_until([&] { return !sources.subjects().empty(); }));
    let_prefetch_run();
    EXPECT_THAT(sources.subjects(), SizeIs(1));

    open();
    // The subjects add up over both openings: the failed one, then eight of the ten series. The
    // extra turns that follow show that the last two are left alone.
    ASSERT_TRUE(wait_until([&] { return sources.subjects().size() >= 1 + 8; }));
    let_prefetch_run();
    EXPECT_THAT(sources.subjects(), SizeIs(1 + 8));
}

TEST_F(PublicMetadata, ThePrefetchSkipsCompleteAndAdultTitlesAndEndsWithItsCatalogue)
{
    prefetch_at_once();
    open();
    controller->limpar();
    let_prefetch_run();

    controller->definir_conteudo_adulto_desbloqueado(true);
    // One title for each case: the first has plot and cover, the second lacks only its cover, the
    // third is in the adult category. Only the second is worth a request.
    open(XtreamCatalog()
             .add_series(1, "Completa", "Novelas", {}, {{"plot", "Tudo."}, {"cover", "{server}/1.jpg"}})
             .add_series(2, "Saga", "Novelas", {}, {{"plot", "Sem capa."}, {"cover", ""}})
             .add_series(3, "Segredo", "Adultos", {}, {{"plot", ""}}));
    controller->carregar_pagina_de_series(0, 24, "Adultos", "Todas", "A–Z");
    ASSERT_TRUE(wait_until([&] { return !sources.subjects().empty(); }));
    let_prefetch_run();
    EXPECT_THAT(sources.subjects(), ElementsAre("Saga"));

    refresh();
    // Makes sure the adult title really is on the page; otherwise the missing request would prove
    // nothing.
    ASSERT_THAT(titles("seriesDaPagina"), ElementsAre("Segredo"));
    let_prefetch_run();
    EXPECT_THAT(sources.subjects(), ElementsAre("Saga"));
}

} // namespace
} // namespace vesko::test
