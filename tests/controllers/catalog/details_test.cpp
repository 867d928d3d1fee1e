/*
 * Drives the catalogue controller against a fake provider and checks how the details of one film
 * or series reach the cards already on show. A test opens a catalogue, asks for details, lets the
 * answer arrive with `settle()`, then reads the controller's properties back. A `take_signals()`
 * just before `settle()` drops the signals of the request, so that those of the answer can be
 * checked alone. Overridden replies supply failures and sparse data, and the provider's request
 * counts show what was served without asking again.
 */
#include "controllers/rig/catalog_rig.h"

#include <QSignalSpy>

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace vesko::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class CatalogDetails : public testing::Test, public CatalogRig {
protected:
    // The card's id is looked up in "filmes" at the moment of the call, so the film must be in the
    // list that is open then.
    void ask_about_film(int provider_id, bool backdrop = false)
    {
        controller->carregar_detalhes_do_filme(QString::number(provider_id),
                                               card("filmes", provider_id)["id"].toString(), backdrop);
    }

    bool offers_film_category(const QString& value) const
    {
        return std::ranges::any_of(list("categoriasDeFilmes"),
                                   [&](const QVariant& option) { return option.toMap()["value"] == value; });
    }
};

TEST_F(CatalogDetails, ASeriesFetchesItsEpisodesOnceForEveryView)
{
    open();
    // The spaces must not make this another series. Both calls come before any answer, and the
    // count at the end allows one request for these two and the later third call together.
    controller->carregar_detalhes_da_serie(" 202 ");
    controller->carregar_detalhes_da_serie("202");
    EXPECT_TRUE(flag("detalhesDaSerieCarregando"));
    EXPECT_EQ(map("serieDetalhada")["title"], "Os Vizinhos");
    take_signals();
    settle();

    EXPECT_THAT(take_signals(),
                ElementsAre("destaquesAlterados", "detalhesDaSerieAlterados", "paginasAlteradas"));
    EXPECT_EQ(read("idDaSerieDetalhada"), "202");
    EXPECT_THAT(map("serieDetalhada")["episodeItems"].toList(), SizeIs(2));
    EXPECT_EQ(card("seriesDaPagina", 202), map("serieDetalhada"));

    controller->carregar_detalhes_da_serie("202");
    EXPECT_FALSE(flag("detalhesDaSerieCarregando"));
    EXPECT_EQ(provider.count("get_series_info"), 1);
}

TEST_F(CatalogDetails, ALateAnswerReachesItsCardButNotTheSeriesOpenedSince)
{
    open();
    controller->carregar_detalhes_da_serie("201");
    // The list has no series 999, so the view is left empty with an error while the answer about
    // 201 is still pending. That answer then gives 201's card its 5 episodes, and must neither
    // bring 201 back into the view nor clear the error.
    controller->carregar_detalhes_da_serie("999");
    settle();

    EXPECT_EQ(card("seriesDaPagina", 201)["episodes"], 5);
    EXPECT_THAT(map("serieDetalhada"), IsEmpty());
    EXPECT_EQ(read("erroDosDetalhesDaSerie"), "A série não pertence ao catálogo atual.");
}

TEST_F(CatalogDetails, ASeriesThatFailedSaysSoAndCanBeOpenedAgain)
{
    open();
    provider.override_reply("get_series_info", Reply::empty(404));
    open_series(201);
    EXPECT_THAT(read("erroDosDetalhesDaSerie").toString().toStdString(), testing::HasSubstr("404"));
    // The title is known from the list, so a failed request still leaves the series open under its
    // name.
    EXPECT_EQ(map("serieDetalhada")["title"], "Maré Alta");

    provider.clear_overrides();
    open_series(201);

    EXPECT_EQ(read("erroDosDetalhesDaSerie"), "");
    EXPECT_EQ(map("serieDetalhada")["episodes"], 5);
}

TEST_F(CatalogDetails, SparseSeriesDetailsEraseNeitherItsDescriptionNorItsStatus)
{
    open(XtreamCatalog().add_series(1, "Saga", "Drama", {}, {{"plot", "Longa."}, {"status", "Encerrada"}}));
    provider.override_reply("get_series_info", Reply::json(R"({"info": {"name": "Saga"}, "episodes": {}})"));

    open_series(1);
    // The page is filtered by the status "Encerrada", so finding the card on it below shows that
    // the status outlived an answer that carried none.
    controller->carregar_pagina_de_series(0, 24, "Todos", "Encerrada", "A–Z");
    settle();

    EXPECT_EQ(card("seriesDaPagina", 1)["plot"], "Longa.");
    EXPECT_EQ(card("seriesDaPagina", 1)["meta"], "Nenhum episódio informado pelo provedor");
}

TEST_F(CatalogDetails, EpisodesThatTheProviderGivesNoNumberAreAllListedEachInItsPlace)
{
    open(XtreamCatalog().add_series(1, "Saga", "Drama", {}));
    // Places fill in for missing numbers: 11 becomes 1, the first 13 becomes 3 and takes the title
    // "Episódio 3", and the repeated 13 is dropped, so 14 becomes 4. Its "1a" must not be read as
    // 1, which would clash with "Chegada".
    provider.override_reply("get_series_info", Reply::json(R"({"info":{"name":"Saga"},"episodes":{"1":[
        {"id":11,"title":"Chegada"},{"id":12,"episode_num":"E02","title":"Partida"},{"id":13},{"id":13},
        {"id":14,"episode_num":"1a","title":"Volta"}]}})"));

    open_series(1);

    QStringList listed;
    for (const QVariant& episode : map("serieDetalhada")["episodeItems"].toList()) {
        listed.append(QString("%1x%2 %3")
                          .arg(episode.toMap()["season"].toString(), episode.toMap()["number"].toString(),
                               episode.toMap()["title"].toString()));
    }
    EXPECT_THAT(listed, ElementsAre("1x1 Chegada", "1x2 Partida", "1x3 Episódio 3", "1x4 Volta"));
    EXPECT_EQ(map("serieDetalhada")["meta"], "1 temporada(s) • 4 episódio(s)");
}

TEST_F(CatalogDetails, APlaylistSeriesOpensAtOnceWithItsProgress)
{
    provider.serve_playlist("#EXTM3U\n"
                            "#EXTINF:-1 group-title=\"Séries\",Saga S01E02\n{server}/series/2.mp4\n"
                            "#EXTINF:-1 group-title=\"Séries\",Saga S01E01\n{server}/series/1.mp4\n");
    controller->aplicar_catalogo(catalog_service.load_m3u(provider.playlist_url()), fingerprint);
    // Reads the property anew at each call, so the checks after `watch` see the updated cards and
    // not a copy from before it.
    const auto episodes = [&] { return list("seriesDaPagina").value(0).toMap()["episodeItems"].toList(); };
    ASSERT_THAT(episodes(), SizeIs(2));

    watch(episodes()[1].toMap(), 40);

    EXPECT_EQ(episodes()[0].toMap()["progress"], 0.0);
    EXPECT_EQ(episodes()[1].toMap()["progress"], 0.4);
    EXPECT_EQ(list("continuarAssistindoSeries").value(0).toMap()["resumeEpisode"], episodes()[1]);
}

TEST_F(CatalogDetails, FilmDetailsAreMergedIntoTheCardAsItIsWhenTheyArrive)
{
    open();
    // The search is made before the details are asked for, so that its results too must be updated
    // by the answer.
    search("poderoso");
    QSignalSpy enriched(controller.get(), &CatalogController::metadadosDoConteudoAlterados);

    ask_about_film(101);
    ask_about_film(101);
    EXPECT_TRUE(card("filmesDaPagina", 101)["detailsLoading"].toBool());
    // Progress changes while the request is pending. An answer merged into a copy of the card
    // taken at the request would lose this 0.4.
    watch(card("filmes", 101), 40);
    take_signals();
    settle();

    const QVariantMap film = card("filmesDaPagina", 101);
    EXPECT_THAT(take_signals(), ElementsAre("categoriasAlteradas", "recentesAlterados", "paginasAlteradas",
                                            "buscaAlterada", "metadadosDoConteudoAlterados"));
    EXPECT_THAT(enriched, ElementsAre(ElementsAre(film["id"], "movie", film)));
    EXPECT_EQ(card("resultadosDaBusca", 101)["plot"], "Um patriarca passa os negócios da família ao filho.");
    EXPECT_EQ(film["rating"], 9.2);
    EXPECT_EQ(film["progress"], 0.4);
    EXPECT_FALSE(film["detailsLoading"].toBool());

    open();
    // Opening the list again brings back cards without details. Asking with the backdrop wanted
    // must still cause no second request.
    ask_about_film(101, true);
    settle();
    EXPECT_EQ(card("filmes", 101)["plot"], film["plot"]);
    EXPECT_EQ(provider.count("get_vod_info"), 1) << "the second time they come from the cache";
}

TEST_F(CatalogDetails, AFilmThatFailedIsMarkedAndAskedAboutAgain)
{
    open();
    provider.override_reply("get_vod_info", Reply::empty(404));
    ask_about_film(102);
    settle();
    EXPECT_FALSE(take_signals().contains("metadadosDoConteudoAlterados"));
    EXPECT_TRUE(card("filmesDaPagina", 102)["detailsLoadFailed"].toBool());
    EXPECT_FALSE(card("filmesDaPagina", 102)["detailsLoading"].toBool());

    provider.clear_overrides();
    ask_about_film(102);
    settle();

    EXPECT_TRUE(card("filmesDaPagina", 102)["detailsLoaded"].toBool());
    EXPECT_FALSE(card("filmesDaPagina", 102)["detailsLoadFailed"].toBool());
}

TEST_F(CatalogDetails, AnswersAboutAFormerCatalogueChangeNothing)
{
    open();
    ask_about_film(101);
    controller->carregar_detalhes_da_serie("201");
    // Both replies are in before the list is replaced, so they belong to the former one, although
    // the new list has the same films and series.
    pool.waitForDone();

    open();
    settle();

    EXPECT_THAT(take_signals(), IsEmpty());
    EXPECT_EQ(card("filmes", 101)["plot"], "");
    EXPECT_THAT(card("series", 201)["episodeItems"].toList(), IsEmpty());
}

TEST_F(CatalogDetails, OfTwoCardsWithOneIdOnlyTheOneThatIsResolvedChanges)
{
    CatalogBundle bundle = download();
    // The first two films now share one id, so asking about 102 sends an id that 101 bears too.
    bundle.movies[1].id = bundle.movies[0].id;
    controller->aplicar_catalogo(std::move(bundle), fingerprint);
    // Taken before the request, so the comparison below covers every field of the card.
    const QVariantMap other = card("filmes", 101);

    ask_about_film(102);
    settle();

    EXPECT_EQ(card("filmes", 101), other);
    EXPECT_TRUE(
        controller->resolver_conteudo_atual(other["id"].toString(), "Filme")["detailsLoaded"].toBool());
}

TEST_F(CatalogDetails, DetailsThatChangeAGenreReachCategoriesGridsAndSearch)
{
    for (const int size : {3, 600}) { // rebuilt at once, and in the background
        SCOPED_TRACE(size);
        XtreamCatalog catalog;
        // The genre and the director come with the details alone: neither the category nor the
        // search can find them until the film is asked about.
        catalog.add_movie(1, "A Casa", "Lançamentos", {}, {{"genre", "Terror"}, {"director", "Zuleica"}});
        for (int id = 2; id <= size; ++id) {
            catalog.add_movie(id, fmt::format("Filme {}", id), "Drama");
        }
        open(catalog);
        search("zuleica");
        controller->carregar_pagina_de_filmes(0, 24, "genre:Terror", "A–Z");
        settle();
        // Without this premise, finding the category later would prove nothing.
        ASSERT_FALSE(offers_film_category("genre:Terror"));

        ask_about_film(1);
        // With 600 films the rebuild may outlast a `settle()`, so the test waits for the signal
        // that the categories changed before it reads them.
        ASSERT_TRUE(wait_until([&] { return take_signals().contains("categoriasAlteradas"); }));

        EXPECT_TRUE(offers_film_category("genre:Terror"));
        controller->carregar_pagina_de_filmes(0, 24, "genre:Terror", "A–Z");
        settle();
        EXPECT_THAT(titles("filmesDaPagina"), ElementsAre("A Casa"));
        // The genre from the details is added beside the provider's own category and does not
        // replace it.
        EXPECT_EQ(card("filmesDaPagina", 1)["providerCategory"], "Lançamentos");
        search("zuleica");
        EXPECT_THAT(titles("resultadosDaBusca"), ElementsAre("A Casa"));
    }
}

} // namespace
} // namespace vesko::test
