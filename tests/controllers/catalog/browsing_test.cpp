/*
 * Drives the catalogue controller through a rig that serves a made-up provider, and reads its
 * pages, search results, recommendations and featured titles as properties by name. A request
 * starts work on the pool, and `settle` waits until its results have been taken in.
 * `pool.waitForDone()` alone finishes the work but leaves its results waiting for this thread,
 * which lets a test choose what happens in between. `take_signals` returns the signals recorded
 * since it was last called, so a test calls it first to discard the earlier ones.
 */
#include "controllers/rig/catalog_rig.h"

#include "vesko_play/support/json.h"

#include <QJsonDocument>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class CatalogBrowsing : public testing::Test, public CatalogRig {
protected:
    void ask_for(const QString& category) { controller->carregar_pagina_de_filmes(0, 24, category, "A–Z"); }

    QString adult_category(const char* options) const
    {
        // The category is found by its adult flag, so the tests do not depend on how its value is
        // written.
        for (const QVariant& option : list(options)) {
            if (option.toMap()["adult"].toBool()) {
                return option.toMap()["value"].toString();
            }
        }
        ADD_FAILURE() << "no adult category";
        return {};
    }

    /// The newest, and so featured at the first opening of a list: the film 106 and the series 204, both
    /// adult by their details alone.
    void serve_titles_that_their_details_show_adult()
    {
        const auto cover = [](int id) { return fmt::format("http://127.0.0.1/art/{}.jpg", id); };
        // The film's listing says "Drama", and the genre that shows it adult is given apart, for
        // its details. The high ratings and the covers make both titles fit for the rated and
        // featured views.
        const XtreamCatalog catalog =
            sample_catalog()
                .add_movie(106, "Noite Quente (2023)", "Drama",
                           {{"rating", "9.9"}, {"stream_icon", cover(106)}}, {{"genre", "Eróticos"}})
                .add_series(204, "Casa Quente", "Séries de Drama", XtreamCatalog::seasons({1}),
                            {{"rating", "9.9"}, {"cover", cover(204)}, {"genre", "Drama"}});
        // The series is listed as drama; only the answer to its own details request is changed, so
        // the list alone does not give it away.
        XtreamReplies replies = catalog.replies();
        Json details = parse_json(replies.at("get_series_info/204")).value();
        details["info"]["genre"] = "Adultos";
        replies["get_series_info/204"] = dump_json(details);
        provider.serve(replies);
    }
};

TEST_F(CatalogBrowsing, QuickChangesOfCategoryShowOnlyTheLast)
{
    open();
    const QStringList before = titles("filmesDaPagina");

    ask_for("genre:Ação");
    ask_for("genre:Drama");
    // While the new page is awaited, the former one stays on show.
    EXPECT_TRUE(flag("paginaDeFilmesCarregando"));
    EXPECT_EQ(titles("filmesDaPagina"), before);
    // Drops the signals of the requests themselves, so that the check below sees only what the
    // answers bring.
    take_signals();
    settle();

    // One change of the page and one end of loading: a page shown for the first category would
    // have added another change.
    EXPECT_THAT(take_signals(), ElementsAre("paginasAlteradas", "carregamentoDePaginasAlterado"));
    EXPECT_THAT(titles("filmesDaPagina"), ElementsAre("O Poderoso Chefão (1972)"));
    EXPECT_EQ(read("totalFilmesDaPagina"), 1);
}

TEST_F(CatalogBrowsing, APageSeenBeforeComesAtOnceAndOutrunsTheOneAwaited)
{
    open();
    // Asked for once and settled, so that this page is kept and can be given again without work.
    ask_for("genre:Drama");
    settle();

    ask_for("genre:Ação");
    ask_for("genre:Drama");

    // Checked before settling: the kept page needs no wait, although the other category's is still
    // under way.
    EXPECT_FALSE(flag("paginaDeFilmesCarregando"));
    // The page overtaken now arrives, and must not replace the one on show.
    settle();
    EXPECT_THAT(titles("filmesDaPagina"), ElementsAre("O Poderoso Chefão (1972)"));
}

TEST_F(CatalogBrowsing, ScrollingAppendsTheSameQueryToItsEndWithoutRepeats)
{
    XtreamCatalog catalog;
    QStringList ended;
    // Fifty series, of which the 25 with ids 10 to 34 have ended. In pages of ten, the filter
    // shows 10, then 20, then all 25.
    for (int id = 10; id < 60; ++id) {
        const std::string title = fmt::format("Saga {}", id);
        catalog.add_series(id, title, "Drama", {}, {{"status", id < 35 ? "Encerrada" : "No ar"}});
        if (id < 35) {
            ended.append(QString::fromStdString(title));
        }
    }
    open(catalog);
    controller->carregar_pagina_de_series(0, 10, "Todos", "Encerrada", "A–Z");
    settle();
    // Kept to check at the end that the first card is still the very same object.
    const QVariantMap first = list("seriesDaPagina").value(0).toMap();
    // Asks for the start of the query already on show, so it must add nothing: the first round
    // below still expects 10 cards.
    controller->carregar_mais_series(0, 10, "Todos", "Encerrada", "A–Z");

    for (const int visible : {10, 20, 25}) {
        EXPECT_THAT(list("seriesDaPagina"), SizeIs(visible));
        take_signals();
        // Two requests in a row, as quick scrolling may send, must bring one page and not two.
        controller->carregar_mais_da_secao("series");
        controller->carregar_mais_da_secao("series");
        settle();
    }

    // The signals were last cleared with all 25 on show, so this says that asking beyond the end
    // changes nothing.
    EXPECT_THAT(take_signals(), IsEmpty());
    EXPECT_EQ(titles("seriesDaPagina"), ended);
    EXPECT_EQ(read("totalSeriesDaPagina"), 25);
    // `isSharedWith` compares the data behind the maps, so a card built again with equal contents
    // would fail.
    EXPECT_TRUE(list("seriesDaPagina").value(0).toMap().isSharedWith(first))
        << "an unchanged card is not redrawn";
}

TEST_F(CatalogBrowsing, TheBestRatedFollowFilmsRatedAnewWhileTheSortsAreKeptAhead)
{
    // The sorts kept ahead then run on the pool beside each card replaced and each page asked for. A page cut
    // before a film was rated anew may be shown, but is not given again as the current order.
    dependencies.follow_up_delay = std::chrono::milliseconds(10);
    // The controller is made anew so that it takes up the changed delay.
    restart();
    const std::set<int> rated_anew{1'500, 20, 999, 1'234, 7};
    XtreamCatalog catalog;
    // The listing rates the films from 1.0 to 5.0, so a film whose details say 9.9 belongs above
    // all those not yet rated anew.
    for (int id = 1; id <= 2'000; ++id) {
        catalog.add_movie(id, fmt::format("Filme {}", id), "Variedades",
                          {{"rating", fmt::format("{}.0", 1 + id % 5)}},
                          rated_anew.contains(id) ? Json{{"rating", "9.9"}} : Json{});
    }
    open(catalog);

    QStringList rated;
    for (const int id : rated_anew) {
        rated.append(QString::fromStdString(fmt::format("Filme {}", id)));
        // The sizes run from 11 to 15, one for each film, so no round is answered with a page kept
        // from an earlier one.
        const int page_size = 10 + static_cast<int>(rated.size()); // a query not asked before
        controller->carregar_detalhes_do_filme(QString::number(id), card("filmes", id)["id"].toString());
        pool.waitForDone(); // the new rating waits on this thread
        controller->carregar_pagina_de_filmes(0, page_size, "Todos", "Melhor avaliados");
        pool.waitForDone(); // and after it, a page cut from the former ratings
        settle();
        ASSERT_TRUE(card("filmes", id)["detailsLoaded"].toBool());

        // The same query again: the first answer may have been cut from the former ratings, but
        // this one must follow the new ones.
        controller->carregar_pagina_de_filmes(0, page_size, "Todos", "Melhor avaliados");
        settle();
        // The films rated anew all stand at 9.9, so they must fill the first places, but their
        // order among themselves is left open.
        EXPECT_THAT(titles("filmesDaPagina").mid(0, static_cast<int>(rated.size())),
                    testing::UnorderedElementsAreArray(rated));
    }
}

TEST_F(CatalogBrowsing, ScrollingToTheEndShowsEveryTitleOnceWhateverMovedMeanwhile)
{
    // Thirty horror films in three pages, the first or all three on show when the details of one film come,
    // or a refresh of the list that changes it.
    enum class Then : std::uint8_t { Stays, Joins, Leaves };
    struct Case {
        const char* what;
        int film;
        Json details;
        Json refreshed;
        Then then = Then::Stays;
    };
    // Film `id` is listed at (31 - id) / 4, so the best rated come in the order of their ids, from
    // 7.50 for film 1 to 0.25 for film 30. A rating of 9.9 therefore goes to the very top and 0.1
    // to the very bottom. Film 28, at 0.75, starts on the last of the three pages, and films 2 and
    // 3 on the first.
    const Case cases[] = {
        {"rated up from the last page", 28, {{"rating", "9.9"}}, {}},
        {"rated down from the first page", 2, {{"rating", "0.1"}}, {}},
        {"joining the category at its top", 40, {{"genre", "Terror"}, {"rating", "9.9"}}, {}, Then::Joins},
        {"leaving the category", 3, {{"genre", "Adultos +18"}}, {}, Then::Leaves},
        {"rated up by a refresh", 28, {}, {{"rating", "9.9"}}},
    };
    const auto scroll_to_the_end = [&] {
        // Two steps bring the other twenty films; the rest leave room for pages that have to be
        // asked for again, and must do no harm at the end.
        for (int step = 0; step < 5; ++step) {
            controller->carregar_mais_da_secao("filmes");
            settle();
        }
    };
    for (const Case& change : cases) {
        for (const bool at_the_end : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {}", change.what,
                                     at_the_end ? "the grid at its end" : "its first page on show"));
            // Builds the listing, with the changed fields put over those of the one film. A null
            // argument gives the listing as it was at first.
            const auto catalog = [&](const Json& changed) {
                XtreamCatalog made;
                for (int id = 1; id <= 30; ++id) {
                    Json listed{{"rating", fmt::format("{:.2f}", (31 - id) / 4.0)}};
                    if (id == change.film && !changed.is_null()) {
                        listed.update(changed);
                    }
                    made.add_movie(id, fmt::format("Terror {}", id), "Terror", listed,
                                   id == change.film ? change.details : Json{});
                }
                // Film 40 is listed in another category, so it counts among the horror films only
                // once its details say so.
                return made.add_movie(40, "Drama 40", "Variedades", {{"rating", "5.0"}},
                                      change.film == 40 ? change.details : Json{});
            };
            open(catalog({}));
            QSet<QString> horror;
            for (int id = 1; id <= 30; ++id) {
                horror.insert(card("filmes", id)["title"].toString());
            }
            controller->carregar_pagina_de_filmes(0, 10, "genre:Terror", "Melhor avaliados");
            settle();
            if (at_the_end) {
                scroll_to_the_end();
                ASSERT_EQ(list("filmesDaPagina").size(), read("totalFilmesDaPagina").toInt());
            }
            // Taken before the change, since these cards must keep their places even if the new
            // order would put them elsewhere.
            QStringList on_show = titles("filmesDaPagina");

            // The change comes by one of two ways: the details of the film, or a new listing from
            // the provider.
            if (change.refreshed.empty()) {
                controller->carregar_detalhes_do_filme(QString::number(change.film),
                                                       card("filmes", change.film)["id"].toString());
                settle();
                ASSERT_TRUE(card("filmes", change.film)["detailsLoaded"].toBool());
            } else {
                provider.serve(catalog(change.refreshed));
                refresh();
            }
            scroll_to_the_end();

            const QString moved = card("filmes", change.film)["title"].toString();
            // The expected titles follow the case: 31 once film 40 joins, 29 once film 3 leaves,
            // and otherwise the same 30.
            if (change.then == Then::Joins) {
                horror.insert(moved);
            } else if (change.then == Then::Leaves) {
                horror.remove(moved);
                // A film that leaves is taken off the screen too, and the cards around it close up
                // in their order.
                on_show.removeOne(moved);
            }
            const QStringList shown = titles("filmesDaPagina");
            // The sets show a title missing or out of place; the sizes below show a repeated one,
            // which a set would hide.
            EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), horror);
            EXPECT_EQ(shown.size(), horror.size()) << "each once";
            EXPECT_EQ(read("totalFilmesDaPagina"), horror.size());
            EXPECT_EQ(shown.mid(0, static_cast<int>(on_show.size())), on_show) << "the cards on show stay";
        }
    }
}

TEST_F(CatalogBrowsing, QuickTypingShowsOnlyTheLastQueryEvenBeforeTheIndexIsBuilt)
{
    open();
    QList<QStringList> shown;
    // Records the results each time the search is no longer loading, so an answer to an earlier
    // query would show up as an entry of its own.
    QObject::connect(controller.get(), &CatalogController::buscaAlterada, [&] {
        if (!flag("buscaCarregando")) {
            shown.append(titles("resultadosDaBusca"));
        }
    });

    // Nothing is settled between the three queries, so the first two are still unanswered when the
    // last comes.
    controller->buscar("cidade");
    controller->buscar("vizinhos");
    search("aurora");

    EXPECT_THAT(shown, ElementsAre(ElementsAre("Canal Aurora")));
    EXPECT_EQ(card("resultadosDaBusca", 301)["type"], "Canal");
    EXPECT_EQ(read("totalResultadosDaBusca"), 1);
}

TEST_F(CatalogBrowsing, ARecentQueryIsAnsweredAtOnceAndABlankOneClears)
{
    open();
    search("maré");

    controller->buscar("cidade");
    // The blank query also gives up the one before it, which is still unanswered.
    controller->buscar("  ");
    EXPECT_FALSE(flag("buscaCarregando"));
    EXPECT_THAT(list("resultadosDaBusca"), IsEmpty());

    // Case, accent and punctuation do not count, so this is "maré" again, answered from what was
    // kept, without a wait.
    controller->buscar("MARE!");
    EXPECT_FALSE(flag("buscaCarregando"));
    EXPECT_THAT(titles("resultadosDaBusca"), ElementsAre("Maré Alta"));
}

TEST_F(CatalogBrowsing, ASearchUnderWayLeavesOutATitleFoundAdultBeforeItsAnswerCame)
{
    serve_titles_that_their_details_show_adult();
    open();
    const QString film = card("filmes", 106)["id"].toString();
    controller->carregar_detalhes_do_filme("106", film);
    pool.waitForDone(); // the details are taken in after the search has begun, and before its answer

    // Both titles match "quente", but only the film's details have been loaded, so the series may
    // still appear. The second round, after clearing, checks that the answer kept does not hold
    // the film either.
    for (int asked = 0; asked < 2; ++asked) {
        SCOPED_TRACE(asked == 0 ? "the answer" : "the answer kept, asked for again");
        search("quente");
        EXPECT_THAT(titles("resultadosDaBusca"), ElementsAre("Casa Quente"));
        EXPECT_EQ(read("totalResultadosDaBusca"), 1);
        controller->buscar("");
    }
    EXPECT_TRUE(card("filmes", 106)["isAdult"].toBool());
}

TEST_F(CatalogBrowsing, AdultTitlesAppearNowhereWhileLocked)
{
    open();
    const QVariantMap adult = card("filmes", 105);
    // Written straight to the store, past the controller, which then finds it there when it is
    // made anew and opened.
    favorite_store.save_source(fingerprint,
                               {{adult["id"].toString().toStdString(), "Noite Reservada", "Filme"}});
    watch(adult, 40);
    restart();
    open();

    QVariantMap channel = card("canais", 303);
    channel["type"] = "Canal";
    // The list given leaves out the stored favourite, as a locked screen would, and saving it must
    // not be taken as a wish to delete that one.
    controller->salvar_favoritos({channel});
    watch(adult, 50);
    search("reservad");
    // Asks for the adult category outright, as if its value were still at hand; the lock must hold
    // there too.
    ask_for(adult_category("categoriasDeFilmes"));
    settle();

    for (const char* view : {"filmesDaPagina", "resultadosDaBusca", "favoritos", "continuarAssistindoTodos",
                             "recomendadosParaVoce", "adicionadosRecentemente", "top10DaSemana",
                             "top10DeFilmes", "canaisEmDestaque", "filmeEmDestaque"}) {
        // The whole view is searched as text, so the title is found in whatever field it hides.
        // The stem covers both "Reservada" and "Reservado".
        EXPECT_FALSE(QJsonDocument::fromVariant(read(view)).toJson().contains("Reservad")) << view;
    }
    EXPECT_EQ(read("totalFilmesDaPagina"), 0);
    EXPECT_THAT(favorite_store.load_source(fingerprint), SizeIs(1)) << "a hidden favourite is not deleted";
}

TEST_F(CatalogBrowsing, ATitleFoundAdultByItsDetailsLeavesEveryViewAtOnce)
{
    serve_titles_that_their_details_show_adult();
    struct Case {
        const char* title;
        const char* kind;
        std::function<void(CatalogBrowsing&)> find_adult;
    };
    // Each title is found adult by the request that loads its own kind of details.
    const std::vector<Case> cases{
        {"Noite Quente", "filmes",
         [](CatalogBrowsing& rig) {
             rig.controller->carregar_detalhes_do_filme("106", rig.card("filmes", 106)["id"].toString());
         }},
        {"Casa Quente", "series",
         [](CatalogBrowsing& rig) { rig.controller->carregar_detalhes_da_serie("204"); }},
    };
    for (const Case& found : cases) {
        for (const QString category : {"Todos", "genre:Drama"}) {
            SCOPED_TRACE(fmt::format("{} in {}", found.title, category.toStdString()));
            ++fingerprint.back(); // the first opening of its list, which features the newest
            restart();
            open();
            const bool series = std::string_view(found.kind) == "series";
            // An ordinary title of the same kind: saved as a favourite, it gives the
            // recommendations something to go by, and its related titles are one of the views
            // checked.
            const QVariantMap seed = card(found.kind, series ? 201 : 101);
            controller->salvar_favoritos({seed});
            const auto ask_for_page = [&](int size) {
                if (series) {
                    controller->carregar_pagina_de_series(0, size, category, "Todas", "A–Z");
                } else {
                    controller->carregar_pagina_de_filmes(0, size, category, "A–Z");
                }
            };
            ask_for_page(24);
            search("quente");
            settle();
            // A view with no function is a property read by its name; the related titles come from
            // a call instead.
            const std::vector<std::pair<const char*, std::function<QVariant()>>> views{
                {series ? "seriesDaPagina" : "filmesDaPagina", {}},
                {"resultadosDaBusca", {}},
                {"recomendadosParaVoce", {}},
                {"adicionadosRecentemente", {}},
                {"top10DaSemana", {}},
                {series ? "top10DeSeries" : "top10DeFilmes", {}},
                {series ? "serieEmDestaque" : "filmeEmDestaque", {}},
                {"relacionados_ao_titulo",
                 [&] { return controller->relacionados_ao_titulo(seed, series ? "Série" : "Filme"); }},
            };
            const auto shows = [&](const auto& view) {
                const QVariant shown = view.second ? view.second() : read(view.first);
                return QJsonDocument::fromVariant(shown).toJson().contains(found.title);
            };
            for (const auto& view : views) {
                // Each view must show the title first, or its absence later would prove nothing.
                ASSERT_TRUE(shows(view)) << view.first << " before";
            }
            take_signals();

            found.find_adult(*this);
            pool.waitForDone(); // the details wait on this thread
            // A size of 23 instead of 24 makes this a new query, so it is not answered with the
            // page kept from before.
            ask_for_page(23);   // and a page is cut before they are taken in
            pool.waitForDone();
            settle();

            for (const auto& view : views) {
                EXPECT_FALSE(shows(view)) << view.first;
            }
            EXPECT_FALSE(QJsonDocument::fromVariant(read("serieDetalhada")).toJson().contains(found.title));
            // Taken before the searches below, whose own signals would otherwise count as
            // announcements of the change.
            const QStringList announced = take_signals();
            // Another query in between, so that "quente" is really asked again and not taken for
            // the one already on show.
            search("casa");
            search("quente"); // as it was asked for before
            settle();
            EXPECT_FALSE(shows(views[1])) << "resultadosDaBusca asked for again";
            for (const char* change : {"paginasAlteradas", "buscaAlterada", "recomendacoesAlteradas",
                                       "recentesAlterados", "top10Alterado", "destaquesAlterados"}) {
                EXPECT_TRUE(announced.contains(change)) << change;
            }
            // The total must leave out the hidden title as well, or it would promise a card that
            // never comes.
            EXPECT_EQ(read(series ? "totalSeriesDaPagina" : "totalFilmesDaPagina"),
                      titles(series ? "seriesDaPagina" : "filmesDaPagina").size());
            // What is featured in its place is asked for what it lacks, as a step of the rotation asks.
            const char* featured = series ? "serieEmDestaque" : "filmeEmDestaque";
            // A film shows by `backdropChecked` that it was asked for, a series by
            // `detailsLoaded`. The new featured title gets this without any request from the test.
            EXPECT_TRUE(wait_until(
                [&] { return map(featured)[series ? "detailsLoaded" : "backdropChecked"].toBool(); },
                std::chrono::seconds(10)))
                << featured;
        }
    }
}

TEST_F(CatalogBrowsing, AnAdultSeriesOpenWithTheLockOffStaysOpenWhenItLeavesTheFeaturedPlace)
{
    serve_titles_that_their_details_show_adult();
    open();
    // With the lock off, adult titles may be opened, but once known as such they still give up the
    // featured place.
    controller->definir_conteudo_adulto_desbloqueado(true);
    ASSERT_EQ(map("serieEmDestaque")["providerId"], "204");

    // Opening the series loads the very details that show it adult, while it is the featured one.
    open_series(204);
    settle();
    // Settles again, so that a request set off by the first answers would show in the count below.
    settle();

    EXPECT_NE(map("serieEmDestaque")["providerId"], "204");
    EXPECT_EQ(read("idDaSerieDetalhada"), "204") << "asking about the new featured series would open it";
    // One request in all: the details of the series opened, and none for the one that took its
    // place.
    EXPECT_EQ(provider.count("get_series_info"), 1);
}

TEST_F(CatalogBrowsing, LockingTakesAdultTitlesOffTheScreenAndStopsThoseOnTheirWay)
{
    open(sample_catalog().add_series(203, "Série Reservada", "Adultos +18", {}));
    controller->definir_conteudo_adulto_desbloqueado(true);
    ask_for(adult_category("categoriasDeFilmes"));
    open_series(203);
    settle();
    ASSERT_THAT(titles("filmesDaPagina"), ElementsAre("Noite Reservada (2020)"));
    // Left unsettled on purpose: this page is still on its way when the lock closes.
    controller->carregar_pagina_de_series(0, 24, adult_category("categoriasDeSeries"), "Todas", "A–Z");
    take_signals();

    controller->definir_conteudo_adulto_desbloqueado(false);
    settle();

    EXPECT_TRUE(take_signals().contains("paginasAlteradas"));
    EXPECT_THAT(list("filmesDaPagina"), IsEmpty());
    EXPECT_THAT(list("seriesDaPagina"), IsEmpty());
    // The page given up must also end its loading state, or the screen would go on waiting for it.
    EXPECT_FALSE(flag("paginaDeSeriesCarregando"));
    EXPECT_THAT(map("serieDetalhada"), IsEmpty());
}

TEST_F(CatalogBrowsing, ClearingLocksAgain)
{
    // Unlocked before anything is opened, so that the lock itself is all that clearing has to undo
    // here.
    controller->definir_conteudo_adulto_desbloqueado(true);
    controller->limpar();
    open();

    ask_for(adult_category("categoriasDeFilmes"));
    settle();

    EXPECT_THAT(list("filmesDaPagina"), IsEmpty());
}

} // namespace
} // namespace vesko::test
