/*
 * Checks what the catalogue controller shows and announces when a catalogue is prepared,
 * published, refreshed, replaced or cleared. Preparing yields a value and changes nothing visible;
 * applying that value fills the views and sends the signals. Several tests change favourites or
 * progress between the two steps, to see that the newer state wins over what was prepared. The
 * fingerprint ties favourites and progress to a source: publishing again under the same one keeps
 * them, under another one starts afresh. Large lists get their recommendations from a background
 * ranking, so those tests wait for a condition on the row.
 */
#include "controllers/rig/catalog_rig.h"

#include "vesko_play/controllers/catalog/prepared_catalog.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace vesko::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::UnorderedElementsAre;

// Compared as a whole list, so the order counts and each signal must come exactly once. Publishing
// and clearing are both held to it.
const QStringList EVERY_CHANGE{"catalogoAlterado",
                               "destaquesAlterados",
                               "categoriasAlteradas",
                               "favoritosAlterados",
                               "continuarAssistindoAlterado",
                               "recomendacoesAlteradas",
                               "recentesAlterados",
                               "top10Alterado",
                               "detalhesDaSerieAlterados",
                               "buscaAlterada",
                               "paginasAlteradas",
                               "carregamentoDePaginasAlterado"};

class CatalogPublication : public testing::Test, public CatalogRig {
protected:
    static QVariantMap properties_of(const QObject& object)
    {
        const QMetaObject* const meta = object.metaObject();
        QVariantMap values;
        // Starting at the offset leaves out what the base class declares, such as objectName. A
        // property added to the controller later is compared without a change here.
        for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
            values[meta->property(index).name()] = meta->property(index).read(&object);
        }
        return values;
    }

    /// Large enough to have its recommendations ranked in the background: three horror films and three
    /// westerns, before or after so many others.
    static XtreamCatalog large_list(int other_films, bool genres_last, std::string_view others = "Filme")
    {
        XtreamCatalog made;
        const auto add_genres = [&] {
            // Id 1 gives "Terror 1" and "Faroeste 4", id 3 gives "Terror 3" and "Faroeste 6", so
            // the number in a title is its provider id.
            for (const int id : {1, 2, 3}) {
                made.add_movie(id, fmt::format("Terror {}", id), "Terror");
                made.add_movie(id + 3, fmt::format("Faroeste {}", id + 3), "Faroeste");
            }
        };
        if (!genres_last) {
            add_genres();
        }
        // The first six ids belong to the two genres. With 600 others the ids run from 7 to 606,
        // with 550 they end at 556.
        for (int id = 7; id < 7 + other_films; ++id) {
            made.add_movie(id, fmt::format("{} {}", others, id), "Variedades");
        }
        if (genres_last) {
            add_genres();
        }
        return made;
    }

    /// As a sync stores them, after a preparation that could not know of them.
    void store_favorites(std::initializer_list<int> provider_ids)
    {
        std::vector<Favorite> favorites;
        for (const int id : provider_ids) {
            // Reads the cards of the catalogue now on show, so one that holds these ids must be
            // open, even when the favourites are saved for a source about to be published. Saving
            // goes straight to the store, and the controller is not told.
            const QVariantMap film = card("filmes", id);
            favorites.push_back({film["id"].toString().toStdString(), film["title"].toString().toStdString(),
                                 film["type"].toString().toStdString()});
        }
        favorite_store.save_source(fingerprint, favorites);
    }
};

TEST_F(CatalogPublication, PreparingShowsNothingAndPublishingFillsEveryRow)
{
    // The blank before the fingerprint must be gone from the prepared value, or it would not match
    // what is stored for the source.
    PreparedCatalog prepared = controller->preparar_catalogo(download(), " " + fingerprint);
    EXPECT_EQ(prepared.fingerprint, fingerprint);
    EXPECT_FALSE(flag("possuiCatalogo"));
    EXPECT_EQ(read("nomeDaFonte"), "Conteúdo de demonstração");

    controller->aplicar_catalogo_preparado(std::move(prepared));

    EXPECT_EQ(take_signals(), EVERY_CHANGE);
    EXPECT_TRUE(flag("possuiCatalogo"));
    EXPECT_THAT(list("filmes"), SizeIs(5));
    EXPECT_THAT(list("filmesDaPagina"), SizeIs(4));
    EXPECT_EQ(read("totalFilmesDaPagina"), 4) << "the adult film is not counted";
    EXPECT_THAT(titles("seriesDaPagina"), UnorderedElementsAre("Maré Alta", "Os Vizinhos"));
    EXPECT_THAT(titles("canaisEmDestaque"), ElementsAre("Canal Aurora", "Esporte Total"));
    EXPECT_EQ(map("filmeEmDestaque")["title"], "Eu, Robô (2004)");
    EXPECT_EQ(map("serieEmDestaque")["title"], "Os Vizinhos");
    EXPECT_THAT(list("capasPerfis"), SizeIs(6));
    EXPECT_THAT(list("recomendadosParaVoce"), SizeIs(6));
    EXPECT_EQ(read("totalAdicionadosRecentemente"), 5);
    EXPECT_EQ(list("categoriasDeCanais").value(0).toMap()["value"], "Todos");

    const QVariantMap first = list("top10DeSeries").value(0).toMap();
    EXPECT_EQ(first["source"], "Vesko");
    EXPECT_EQ(first["catalogItem"].toMap()["type"], "Série");
}

TEST_F(CatalogPublication, ResolvesACardByItsIdAndExactType)
{
    open();
    const QString channel_id = card("canais", 301)["id"].toString();

    // A blank before the id and one after the type still find the channel. The calls below show
    // that a lower-case type, or the type of another kind of title, finds nothing.
    const QVariantMap channel = controller->resolver_conteudo_atual(" " + channel_id, "Canal ");

    EXPECT_TRUE(channel["streamUrl"].toString().contains("/301."));
    EXPECT_FALSE(channel.contains("type"));
    EXPECT_THAT(controller->resolver_conteudo_atual(channel_id, "canal"), IsEmpty());
    EXPECT_THAT(controller->resolver_conteudo_atual(channel_id, "Filme"), IsEmpty());
}

TEST_F(CatalogPublication, ClearingLeavesNothingToSeeOrFindWhateverWasUnderWay)
{
    // Taken before anything is opened, as the state that clearing must bring back, property by
    // property.
    const QVariantMap untouched = properties_of(*controller);
    open();
    const QVariantMap film = card("filmes", 101);
    watch(film, 40);
    controller->salvar_favoritos({film});
    search("poderoso");
    controller->carregar_pagina_de_filmes(0, 24, "Todos", "A–Z");
    controller->carregar_detalhes_da_serie("201");
    controller->carregar_detalhes_do_filme("101", film["id"].toString());
    // The search, like the details asked for just above, has not been awaited, so clearing meets
    // work still under way.
    controller->buscar("cidade");
    // Empties the record, so that the signals compared below come from clearing alone.
    take_signals();

    controller->limpar();
    // Gives late answers the time to arrive; they may neither send a signal nor put anything back.
    settle();

    EXPECT_EQ(take_signals(), EVERY_CHANGE);
    EXPECT_EQ(properties_of(*controller), untouched);
    EXPECT_FALSE(catalog_service.session());
    search("poderoso");
    EXPECT_THAT(list("resultadosDaBusca"), IsEmpty());
    EXPECT_THAT(controller->resolver_conteudo_atual(film["id"].toString(), "Filme"), IsEmpty());
}

TEST_F(CatalogPublication, TheInterfaceMayClearFromInsideAnySignal)
{
    open();
    const QString film_id = card("filmes", 104)["id"].toString();
    controller->carregar_detalhes_do_filme("104", film_id);
    // Sender and receiver are the same object, so the slot runs inside the signal, while the
    // controller is still busy announcing a change. Clearing sends this very signal too, so
    // without the single-shot connection it would call itself again and again.
    QObject::connect(controller.get(), &CatalogController::recentesAlterados, controller.get(),
                     &CatalogController::limpar, Qt::SingleShotConnection);

    settle();

    EXPECT_FALSE(flag("possuiCatalogo"));
}

TEST_F(CatalogPublication, ARefreshKeepsThePageAndTheSearchOnTheNewCards)
{
    open(XtreamCatalog().add_movie(1, "Rio Azul", "Drama").add_movie(2, "Rio Bravo", "Drama"));
    controller->carregar_pagina_de_filmes(0, 24, "Todos", "A–Z");
    search("rio");
    settle();
    // The details never arrive, so both cards are marked as loading when the refresh comes. The
    // new cards must not inherit a mark that no answer would remove.
    provider.stall("get_vod_info");
    for (const int id : {1, 2}) {
        controller->carregar_detalhes_do_filme(QString::number(id), card("filmes", id)["id"].toString());
    }

    // The new list drops film 1, adds film 3 and gives film 2 a rating, one case each for a title
    // that is gone, new or changed.
    provider.serve(XtreamCatalog()
                       .add_movie(3, "Rio Claro", "Drama")
                       .add_movie(2, "Rio Bravo", "Drama", {{"rating", 8}}));
    refresh();
    watch(card("filmes", 2), 40);

    for (const char* view : {"filmesDaPagina", "resultadosDaBusca"}) {
        SCOPED_TRACE(view);
        // The page and the search keep their rows: "Rio Azul" stays although the provider dropped
        // it, and "Rio Claro" does not push in. What is new shows in the card of film 2, with its
        // rating and progress.
        EXPECT_THAT(titles(view), ElementsAre("Rio Azul", "Rio Bravo"));
        EXPECT_EQ(card(view, 2)["rating"], 8.0);
        EXPECT_EQ(card(view, 2)["progress"], 0.4);
        EXPECT_FALSE(card(view, 1)["detailsLoading"].toBool());
        EXPECT_FALSE(card(view, 2)["detailsLoading"].toBool());
    }
}

TEST_F(CatalogPublication, ARefreshStillAnswersWhatWasAwaited)
{
    open();
    // Neither this page nor the search below is awaited, so the refresh overtakes both. Their
    // answers must come from the new list, where "Poderoso Rio" alone fits the genre and the
    // search, and not from the former one, which also has a title with that word.
    controller->carregar_pagina_de_filmes(0, 24, "genre:Drama", "A–Z");
    controller->buscar("poderoso");

    provider.serve(XtreamCatalog().add_movie(1, "Outro", "Terror").add_movie(2, "Poderoso Rio", "Drama"));
    refresh();

    ASSERT_TRUE(wait_until([&] { return !flag("paginaDeFilmesCarregando") && !flag("buscaCarregando"); }));
    EXPECT_THAT(titles("filmesDaPagina"), ElementsAre("Poderoso Rio"));
    EXPECT_THAT(titles("resultadosDaBusca"), ElementsAre("Poderoso Rio"));
}

TEST_F(CatalogPublication, ARefreshKeepsWhatWasWatchedOrRemovedWhileItWasPrepared)
{
    open();
    // Film 101 has progress before the preparation and loses it afterwards, while film 104 is
    // watched only afterwards. A row built from the prepared state alone would be wrong about
    // both.
    progress_store.save(fingerprint, card("filmes", 101)["progressKey"].toString().toStdString(), 1, 2,
                        false);
    PreparedCatalog prepared = controller->preparar_catalogo(download(), fingerprint);
    controller->remover_do_historico(card("filmes", 101)["progressKey"].toString());
    watch(card("filmes", 104), 40);

    controller->aplicar_catalogo_preparado(std::move(prepared), true);

    EXPECT_THAT(titles("continuarAssistindoTodos"), ElementsAre("Eu, Robô (2004)"));
    EXPECT_THAT(card("recomendadosParaVoce", 104), IsEmpty()) << "it is being watched";
    EXPECT_THAT(card("recomendadosParaVoce", 101), Not(IsEmpty()));
}

TEST_F(CatalogPublication, FavouritesStoredWhileARefreshWasPreparedAreShownAndSteerItsRecommendations)
{
    open();
    const QVariantMap film = card("filmes", 101);
    PreparedCatalog prepared = controller->preparar_catalogo(download(), fingerprint);
    // As a sync stores them.
    favorite_store.save_source(fingerprint, {{film["id"].toString().toStdString(), "O Poderoso Chefão (1972)",
                                              film["type"].toString().toStdString()}});

    controller->aplicar_catalogo_preparado(std::move(prepared), true);

    EXPECT_THAT(titles("favoritos"), ElementsAre("O Poderoso Chefão (1972)"));
    EXPECT_THAT(card("recomendadosParaVoce", 101), IsEmpty());
    EXPECT_EQ(titles("recomendadosParaVoce").value(0), "Maré Alta") << "the other drama";
}

TEST_F(CatalogPublication, ARefreshOfALargeListShowsOnlyItsOwnTitlesWhileItsRecommendationsAreRanked)
{
    // The refresh reorders the list and drops its last fifty films.
    open(large_list(600, false));
    // A horror favourite brings the horror films to the front, which tells a finished ranking from
    // the row shown before it.
    controller->salvar_favoritos({card("filmes", 1)});
    ASSERT_TRUE(wait_until([&] { return titles("recomendadosParaVoce").value(0).startsWith("Terror"); }));
    const QStringList former = titles("recomendadosParaVoce");

    provider.serve(large_list(550, true));
    PreparedCatalog prepared = controller->preparar_catalogo(download(), fingerprint);
    // Adds a western to the favourites after the preparation, so the new ranking must differ from
    // the row carried over.
    store_favorites({1, 4});
    controller->aplicar_catalogo_preparado(std::move(prepared), true);

    QStringList kept = former;
    // The prefix is six characters long, so "Filme 600" gives 600, beyond the last id of 556, and
    // is dropped, while "Filme 300" stays.
    kept.removeIf(
        [](const QString& title) { return title.startsWith("Filme ") && title.mid(6).toInt() > 556; });
    // Read right after publishing, before the event loop turns again, so the new ranking cannot
    // have replaced the row yet.
    EXPECT_EQ(titles("recomendadosParaVoce"), kept) << "carried over by title until the new ranking";
    ASSERT_TRUE(wait_until([&] { return titles("recomendadosParaVoce").contains("Faroeste 5"); }));
    // The favourites "Terror 1" and "Faroeste 4" are not recommended themselves, which leaves two
    // titles of each genre. Their order among themselves is not fixed.
    EXPECT_THAT(titles("recomendadosParaVoce").mid(0, 4),
                UnorderedElementsAre("Terror 2", "Terror 3", "Faroeste 5", "Faroeste 6"));
}

TEST_F(CatalogPublication, AnotherLargeListShowsNoRecommendationUntilItsOwnAreRanked)
{
    open(large_list(600, false));
    controller->salvar_favoritos({card("filmes", 1)});
    ASSERT_TRUE(wait_until([&] { return titles("recomendadosParaVoce").value(0).startsWith("Terror"); }));

    // It holds the same horror films and westerns, which a row carried over by title would keep.
    provider.serve(large_list(600, false, "Outro"));
    fingerprint = std::string(64, 'b');
    PreparedCatalog prepared = controller->preparar_catalogo(download(), fingerprint);
    // The fingerprint has already changed, so this favourite is stored for the new source, though
    // its card is read from the former list still on show.
    store_favorites({4});
    controller->aplicar_catalogo_preparado(std::move(prepared), true);

    // Unlike a refresh of the same source, the row stays empty until the ranking is done.
    EXPECT_THAT(titles("recomendadosParaVoce"), IsEmpty());
    ASSERT_TRUE(wait_until([&] { return !list("recomendadosParaVoce").isEmpty(); }));
    const QStringList ranked = titles("recomendadosParaVoce");
    EXPECT_THAT(ranked.mid(0, 2), UnorderedElementsAre("Faroeste 5", "Faroeste 6"));
    for (const QString& title : ranked) {
        EXPECT_FALSE(title.startsWith("Filme ")) << "of the former list: " << title.toStdString();
    }
}

TEST_F(CatalogPublication, InALargeListATitleFoundAdultLeavesTheRecommendationsRankedAgain)
{
    XtreamCatalog catalog = large_list(600, false);
    // The list shows a highly rated horror film; the adult genre appears only in its details. It
    // can therefore be recommended until those are loaded.
    catalog.add_movie(700, "Terror Quente", "Terror", {{"rating", "9.9"}}, {{"genre", "Eróticos"}});
    open(catalog);
    controller->salvar_favoritos({card("filmes", 1)});
    ASSERT_TRUE(wait_until([&] { return titles("recomendadosParaVoce").contains("Terror Quente"); }));

    controller->carregar_detalhes_do_filme("700", card("filmes", 700)["id"].toString());

    // Taken out, then ranked again on another thread, from the catalogue that knows it adult: the horror
    // films that it kept out take its place. The ranking that the favourite asked for may still come first,
    // made before the details, so the row is followed to where it settles rather than counted by
    // announcements.
    const auto settled = [&] {
        const QStringList ranked = titles("recomendadosParaVoce");
        return !ranked.contains("Terror Quente") && ranked.mid(0, 2).contains("Terror 2")
               && ranked.mid(0, 2).contains("Terror 3");
    };
    EXPECT_TRUE(wait_until(settled)) << titles("recomendadosParaVoce").join(", ").toStdString();
}

TEST_F(CatalogPublication, AnotherSourceKeepsNothingOfTheFormerOne)
{
    open();
    watch(card("filmes", 101), 40);
    controller->salvar_favoritos({card("filmes", 101)});
    search("poderoso");

    // The same catalogue is served under another fingerprint, so equal ids and titles must not
    // bring back the progress or the favourite.
    fingerprint = std::string(64, 'b');
    refresh();

    EXPECT_THAT(list("resultadosDaBusca"), IsEmpty());
    EXPECT_THAT(list("favoritos"), IsEmpty());
    EXPECT_THAT(list("continuarAssistindoTodos"), IsEmpty());
    EXPECT_EQ(card("filmesDaPagina", 101)["progress"], 0.0);
}

TEST_F(CatalogPublication, OnlyTheLastPublicationIsFollowedUp)
{
    // Lets the follow-up run at once. The restart builds the controller again with this delay.
    dependencies.follow_up_delay = {};
    restart();
    open();
    open();
    const QVariantMap featured = map("filmeEmDestaque");

    ASSERT_TRUE(wait_until([&] { return map("filmeEmDestaque")["backdropChecked"].toBool(); }));

    EXPECT_EQ(map("filmeEmDestaque")["id"], featured["id"]);
    // Two publications but one request: the follow-up of the first was given up when the second
    // came.
    EXPECT_EQ(provider.count("get_vod_info"), 1);
    // Each poll empties the record, so the signal is caught by whichever poll comes first after it
    // was sent.
    EXPECT_TRUE(wait_until([&] { return take_signals().contains("categoriasAlteradas"); }));
}

TEST_F(CatalogPublication, TheFeaturedTitleStepsThroughTheGridAndIsAskedForItsArtwork)
{
    open();
    const QVariant series = map("serieEmDestaque")["id"];
    QStringList shown;
    // The page holds four films, so four steps show each of them once, wrapping round at the end.
    for (int step = 0; step < 4; ++step) {
        controller->avancar_destaque("inicio");
        shown.append(map("filmeEmDestaque")["providerId"].toString());
    }
    settle();

    EXPECT_THAT(shown, UnorderedElementsAre("101", "102", "103", "104"));
    EXPECT_EQ(provider.count("get_vod_info"), 4);
    take_signals();
    // The section name is matched by letter case: with a capital nothing moves and no signal is
    // sent.
    controller->avancar_destaque("Series");
    EXPECT_THAT(take_signals(), IsEmpty());
    EXPECT_EQ(map("serieEmDestaque")["id"], series);

    controller->avancar_destaque("series");
    settle();
    // The number of episodes shows that the details of the newly featured series were asked for as
    // well.
    EXPECT_EQ(map("serieEmDestaque")["episodes"], 5);
}

TEST_F(CatalogPublication, RecentAdditionsComeBlockByBlock)
{
    XtreamCatalog catalog;
    for (int id = 1; id <= 100; ++id) {
        // Integer division gives neighbours the same cover: films 2 and 3 both get number 1, films
        // 4 and 5 number 2.
        catalog.add_movie(id, fmt::format("Filme {}", id), "Drama",
                          {{"stream_icon", fmt::format("http://capas.invalid/{}", id / 2)}});
    }
    open(catalog);

    // A block is 48 titles: 48, then 96, then the last four make 100. The two calls made at 100
    // add nothing and send no signal, hence only two signals below.
    for (const int visible : {48, 96, 100, 100}) {
        EXPECT_THAT(list("adicionadosRecentemente"), SizeIs(visible));
        controller->carregar_mais_adicionados_recentemente();
    }

    EXPECT_THAT(take_signals(), ElementsAre("recentesAlterados", "recentesAlterados"));
    EXPECT_EQ(titles("adicionadosRecentemente").value(0), "Filme 100");
    EXPECT_THAT(list("capasPerfis"), SizeIs(18));
    // Repeated covers are left out. Taken film by film, the eighteenth entry would be film 18 with
    // cover 9; counting each cover once from 0, it is cover 17.
    EXPECT_EQ(list("capasPerfis").value(17), "http://capas.invalid/17");
}

} // namespace
} // namespace vesko::test
