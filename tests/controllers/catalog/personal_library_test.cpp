/*
 * Checks what becomes of progress and favourites while lists are opened, refreshed, renamed, reset
 * and refused by the stores. A typical test opens a catalogue, saves through `watch` or
 * `salvar_favoritos`, then compares three things: the controller's properties, the signals taken
 * since the last call of `take_signals`, and what the stores hold. Saves show in the properties
 * before they are written, since a separate thread does the writing, so a test that reads a store
 * first waits for the queue or for the entry. Where titles are renamed, cards kept from the former
 * list stand for views or players that still hold its keys.
 */
#include "controllers/rig/catalog_rig.h"

#include "vesko_play/controllers/catalog/prepared_catalog.h"
#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/providers/m3u_catalog.h"
#include "vesko_play/support/sqlite.h"

#include <QSignalSpy>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace vesko::test {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;
using testing::UnorderedElementsAre;

// The readers here look a card up anew at each call, so an expectation after a refresh sees the
// present list. A test that needs a former key must copy the card before the list changes.
class PersonalLibrary : public testing::Test, public CatalogRig {
protected:
    // Reads the details of the series opened last, so `open_series` has to come first, and again
    // after a reopening. The index counts from 0 and is not checked.
    QVariantMap episode(int index) const
    {
        return map("serieDetalhada")["episodeItems"].toList()[index].toMap();
    }
    // With no series in the row, `value(0)` gives an invalid variant and so an empty map; tests
    // use `IsEmpty()` on it to say that nothing is resumed.
    QVariantMap resumed_series() const { return list("continuarAssistindoSeries").value(0).toMap(); }
    // Only the key of the card is sent, so a card copied from an earlier list asks for a removal
    // under its former key.
    void remove(const QVariantMap& card) { controller->remover_do_historico(card["progressKey"].toString()); }
    /// The first card in a list property with this title; an empty map without one.
    QVariantMap titled(const char* property, const QString& title) const
    {
        // Titles may repeat. Of two films named alike the one listed first is taken, and the other
        // cannot be reached through this helper.
        for (const QVariant& entry : list(property)) {
            if (entry.toMap().value("title") == title) {
                return entry.toMap();
            }
        }
        return {};
    }
    /// Whether the store holds an entry under the key of this card.
    bool stored(const QVariantMap& card) const
    {
        // Asks the store itself and not the controller, so this stays false while the save is
        // still queued, though the card already shows the progress.
        return progress_store.load_source(fingerprint).contains(card["progressKey"].toString().toStdString());
    }

    void reopen()
    {
        // Whatever shows after this has to come from the stores, as the running state is given up.
        // `open()` gets no catalogue here, and the tests that call this after a rename go on
        // expecting the renamed titles.
        restart();
        open();
    }

    /// Erases the open source's library and waits for the sentence that tells how it went.
    std::pair<bool, QString> reset()
    {
        // Empty until the signal comes, which keeps "no answer yet" apart from an answer that
        // reports a failure.
        std::optional<std::pair<bool, QString>> told;
        const QMetaObject::Connection connection =
            QObject::connect(controller.get(), &CatalogController::resetDeDadosConcluido,
                             [&](bool erased, const QString& message) { told.emplace(erased, message); });
        controller->resetar_dados_locais();
        EXPECT_TRUE(wait_until([&] { return told.has_value(); }));
        // The slot writes into a local variable, so it must be gone before this returns: a later
        // reset would otherwise write into a variable that no longer exists.
        QObject::disconnect(connection);
        // If no answer came, the expectation above has already failed; the fallback merely avoids
        // reading an empty optional.
        return told.value_or(std::pair(false, QString()));
    }

    /// The film's progress in each view that has it on show.
    QVariantList progress_everywhere(int provider_id) const
    {
        // Yields five values, one for each of the four lists and one for the highlighted film. A
        // view without the film adds an invalid variant, so a comparison with five equal numbers
        // also proves that the film is on show in each. The search results count too, so a
        // matching search must be open.
        QVariantList found;
        for (const char* view :
             {"filmes", "filmesDaPagina", "resultadosDaBusca", "adicionadosRecentemente"}) {
            found.append(card(view, provider_id)["progress"]);
        }
        // The highlight is a single map and is not looked up by `provider_id`. The fifth value
        // therefore belongs to the film asked for only when that film is the highlighted one, as
        // 104 is in these tests.
        found.append(map("filmeEmDestaque")["progress"]);
        return found;
    }
};

// Film 101 is saved first so that the later save of 104 has something to overtake, and so that the
// removal of 104 has a neighbour that must stay.
TEST_F(PersonalLibrary, AWatchedFilmHeadsTheRowAndOnceRemovedHasProgressNowhere)
{
    open();
    // Both films need not match; the search is open so that one view of results has to follow the
    // save and `buscaAlterada` is due.
    search("robo");
    watch(card("filmes", 101), 10);
    // Drops what the opening, the search and the first save announced, so that the exact list
    // below holds the signals of the second save alone.
    take_signals();

    watch(card("filmes", 104), 40);

    EXPECT_THAT(take_signals(), ElementsAre("continuarAssistindoAlterado", "recomendacoesAlteradas",
                                            "paginasAlteradas", "buscaAlterada"));
    EXPECT_THAT(titles("continuarAssistindoTodos"),
                ElementsAre("Eu, Robô (2004)", "O Poderoso Chefão (1972)"));
    // `watch` reports a percentage of a film of 100,000 ms: 40 becomes position 40,000 and a
    // progress of 0.4, as the 10 of film 101 becomes the 10,000 ms read at the end.
    EXPECT_EQ(progress_everywhere(104), QVariantList(5, 0.4));
    EXPECT_THAT(card("recomendadosParaVoce", 104), IsEmpty());

    remove(card("filmes", 104));

    EXPECT_THAT(take_signals(), ElementsAre("continuarAssistindoAlterado", "recomendacoesAlteradas",
                                            "paginasAlteradas", "buscaAlterada"));
    EXPECT_EQ(progress_everywhere(104), QVariantList(5, 0.0));
    // Clearing and repeating the search has the results built again, so a fresh result is checked
    // as well as the one that was on show during the removal.
    search("");
    search("robo");
    EXPECT_EQ(card("resultadosDaBusca", 104)["positionMs"], 0);
    reopen();
    EXPECT_THAT(titles("continuarAssistindoTodos"), ElementsAre("O Poderoso Chefão (1972)"));
    EXPECT_EQ(card("continuarAssistindoFilmes", 101)["positionMs"], 10'000);
}

// The threshold is tried from both sides: 89 percent keeps the series in the row, 90 takes it out.
// Two episodes are watched so that the latest one can be seen to decide, with the older one left
// at 30 percent throughout.
TEST_F(PersonalLibrary, ASeriesLeavesTheRowAtNinetyPercentAndReturnsOnARestart)
{
    open();
    open_series(201);
    watch(episode(0), 30);
    watch(episode(1), 89);
    EXPECT_EQ(resumed_series()["progress"], 0.89);
    EXPECT_EQ(resumed_series()["subtitle"], "Retomar episódio");
    EXPECT_EQ(resumed_series()["resumeEpisode"].toMap(), episode(1));

    watch(episode(1), 90);
    EXPECT_THAT(resumed_series(), IsEmpty()) << "though an older episode is unfinished";
    // An ordinary report of 5 percent does not undo the finished state. Without this rule a
    // player's late or repeated report would bring a finished series back.
    watch(episode(1), 5);
    EXPECT_THAT(resumed_series(), IsEmpty());
    EXPECT_TRUE(episode(1)["watched"].toBool());

    // The third argument marks a deliberate restart. It clears the watched mark, and the series
    // returns to the row even at position 0, with this episode as the one to resume.
    watch(episode(1), 0, true);
    const QVariant key = episode(1)["progressKey"];
    EXPECT_EQ(resumed_series()["resumeEpisodeKey"], key);
    EXPECT_FALSE(episode(1)["watched"].toBool());

    take_signals();
    // With the record of the second episode gone, the first one is again the latest, so the series
    // falls back to its 30 percent.
    remove(episode(1));
    EXPECT_TRUE(take_signals().contains("detalhesDaSerieAlterados"));
    EXPECT_EQ(resumed_series()["progress"], 0.3);

    reopen();
    // The share is known from the stored record alone, whereas the episode's own card needs the
    // details of the series, which no one has asked for since the reopening.
    EXPECT_EQ(resumed_series()["progress"], 0.3);
    EXPECT_THAT(resumed_series()["resumeEpisode"].toMap(), IsEmpty()) << "its episodes are not loaded yet";
}

// A record of the series under a key that names none of its listed episodes, as one whose episode was not
// found in a new list leaves it, resumes nothing: the series goes on with the episode that it names.
TEST_F(PersonalLibrary, ASeriesGoesOnWithTheLastEpisodeThatARecordOfItNames)
{
    open();
    open_series(201);
    watch(episode(0), 30);
    const std::string key = episode(0)["progressKey"].toString().toStdString();
    // The stray record has to be newer than that of the first episode. Otherwise the series would
    // go on with the first episode by order of time, and the test would pass without the stray one
    // being skipped.
    clock.advance(std::chrono::minutes(1));
    // The key keeps everything up to its last colon, which ties it to the same series, and changes
    // just the end. It is stored at 45 percent, so a series that wrongly resumed it would show
    // 0.45 and not 0.3.
    progress_store.save(fingerprint, key.substr(0, key.rfind(':') + 1) + "episode-gone-0a1b2c3d", 45'000,
                        100'000, false);

    reopen();
    open_series(201);
    EXPECT_EQ(resumed_series()["progress"], 0.3);
    EXPECT_EQ(resumed_series()["resumeEpisode"].toMap(), episode(0));
}

// Films 1 to 25 are watched in order, where 25 is a second version of "Filme 24". The latest
// twenty-four are 25 down to 2, so "Filme 1" drops out. Within these, 24 repeats the work of 25
// and goes to the end: 25, 23, 22 and so on to 2, then 24. Had the repeats been moved before the
// cut, "Filme 1" would have stayed and 24 been lost, so the last two titles prove the order of the
// two steps.
TEST_F(PersonalLibrary, TheRowKeepsTheLastTwentyFourWithOneVersionOfEachWorkFirst)
{
    XtreamCatalog catalog;
    for (int id = 1; id <= 24; ++id) {
        catalog.add_movie(id, fmt::format("Filme {}", id), "Drama");
    }
    open(catalog.add_movie(25, "Filme 24 [4K]", "Drama"));
    for (int id = 1; id <= 25; ++id) {
        watch(card("filmes", id), 50);
    }

    const QStringList row = titles("continuarAssistindoFilmes");

    ASSERT_THAT(row, SizeIs(24));
    EXPECT_THAT(row.first(2), ElementsAre("Filme 24 [4K]", "Filme 23"));
    EXPECT_THAT(row.last(2), ElementsAre("Filme 2", "Filme 24"));
}

TEST_F(PersonalLibrary, OddReportsAreReadTolerantly)
{
    open();
    const QString key = card("filmes", 101)["progressKey"].toString();
    // Sends a report and returns the position, the watched mark and the size of the film row. The
    // reports build on one another, as they go to the same film. The spaces around the key must be
    // ignored, or no report would reach the film.
    const auto report = [&](QVariantMap snapshot) {
        snapshot["progressKey"] = " " + key + " ";
        controller->salvar_progresso(snapshot);
        const QVariantMap film = card("filmesDaPagina", 101);
        return QVariantList{film["positionMs"], film["watched"], list("continuarAssistindoFilmes").size()};
    };

    // Text in scientific notation is read as 2500. With a duration of 0 there is no share to
    // compute, so the position is kept but the film stays out of the row.
    EXPECT_THAT(report({{"positionMs", " 2.5e3 "}, {"durationMs", 0}}), ElementsAre(2500, false, 0));
    // A negative position counts as 0, and so does an infinite one; a film at 0 does not enter the
    // row.
    EXPECT_THAT(report({{"positionMs", -40}, {"durationMs", 100}}), ElementsAre(0, false, 0));
    EXPECT_THAT(report({{"positionMs", std::numeric_limits<double>::infinity()}}), ElementsAre(0, false, 0));
    // The fraction is cut off and not rounded: 12.9 becomes 12, which is 12 percent of 100 and
    // puts the film in the row.
    EXPECT_THAT(report({{"positionMs", 12.9}, {"durationMs", 100}}), ElementsAre(12, false, 1));
    // A completion given as the number 1 is accepted and outweighs the position: at 1 percent the
    // film is watched and leaves the row.
    EXPECT_THAT(report({{"positionMs", 1}, {"durationMs", 100}, {"completed", 1}}), ElementsAre(1, true, 0));
    // A restart given as text is not accepted, unlike the completion above. The film therefore
    // keeps the watched mark of the previous report, though its position moves to 2.
    EXPECT_THAT(report({{"positionMs", 2}, {"durationMs", 100}, {"restart", "true"}}),
                ElementsAre(2, true, 0));
}

TEST_F(PersonalLibrary, WhileAVideoPlaysSavesAreAnnouncedOnlyWhenItCloses)
{
    open();
    search("robo");
    // A search and an open series give the later signals something to refresh; without them
    // `buscaAlterada` and `detalhesDaSerieAlterados` would not be expected.
    open_series(201);
    take_signals();

    controller->set_playback_active(true);
    watch(card("filmes", 104), 10);
    watch(card("filmes", 101), 0);
    EXPECT_THAT(take_signals(), IsEmpty());

    controller->set_playback_active(false);
    // Closing twice checks that the held announcements come once: the second call finds nothing
    // left to tell.
    controller->set_playback_active(false);
    EXPECT_THAT(take_signals(), ElementsAre("continuarAssistindoAlterado", "recomendacoesAlteradas",
                                            "paginasAlteradas", "detalhesDaSerieAlterados", "buscaAlterada"));

    // The same film is saved at the same 10 percent, so neither the row nor the recommendations
    // change and their two signals are missing. This also shows that saves are announced at once
    // again after the playback.
    watch(card("filmes", 104), 10);
    EXPECT_THAT(take_signals(), ElementsAre("paginasAlteradas", "detalhesDaSerieAlterados", "buscaAlterada"));
}

TEST_F(PersonalLibrary, FavouritesAreStoredWithoutAddressesAndShownWithTheCataloguesCovers)
{
    open();
    QVariantMap film = card("filmes", 101);
    // The card gets a foreign cover address while the catalogue's own is kept aside. After the
    // reopening the favourite must show the latter, which proves that the address in the report
    // was not used.
    const QVariant cover = std::exchange(film["logoUrl"], "http://elsewhere.invalid/cover");
    QVariantMap channel = card("canais", 301);
    channel["type"] = "Canal";

    // The same film is given twice on purpose; a repeated entry must not upset the save or the
    // announcement.
    controller->salvar_favoritos({film, film});
    EXPECT_THAT(take_signals(), ElementsAre("favoritosAlterados", "recomendacoesAlteradas"));
    EXPECT_EQ(titles("recomendadosParaVoce").value(0), "Maré Alta") << "the other drama";
    // The list given replaces the former one as a whole. Adding a channel changes the favourites
    // but leaves the recommendations as they were, so only the first signal is due.
    controller->salvar_favoritos({film, channel});
    EXPECT_THAT(take_signals(), ElementsAre("favoritosAlterados"));

    reopen();
    EXPECT_THAT(titles("favoritos"), ElementsAre("O Poderoso Chefão (1972)", "Canal Aurora"));
    // The list of keys is exact: a field added to the favourite's card, or one that slips through
    // from the film's card, fails here.
    EXPECT_THAT(list("favoritos").value(0).toMap().keys(),
                ElementsAre("accent", "badge", "id", "logoUrl", "meta", "shade", "title", "type"));
    EXPECT_EQ(list("favoritos").value(0).toMap()["logoUrl"], cover);
}

TEST_F(PersonalLibrary, ATitleThatTheProviderRenamesKeepsItsProgressAndItsFavourite)
{
    // Builds the list before and after the renaming. The suffix goes on each title but "Eu, Robô",
    // which serves as the unchanged neighbour, and `twins` sets how many films share the
    // identifier 107.
    const auto catalogue = [](std::string_view suffix, int twins) {
        XtreamCatalog catalog;
        catalog.add_movie(101, fmt::format("Duna (2021){}", suffix), "Ficção Científica");
        catalog.add_movie(102, "Eu, Robô (2004)", "Ficção Científica");
        for (int twin = 0; twin < twins; ++twin) {
            // With two twins, "Gêmeos" and "Gêmeos II" both carry 107 and the suffix. Neither can
            // be told to be the film saved earlier, so its progress may be given to neither.
            catalog.add_movie(107, fmt::format("Gêmeos{}{}", twin == 0 ? "" : " II", suffix), "Drama");
        }
        catalog.add_series(201, fmt::format("Maré Alta{}", suffix), "Séries de Drama",
                           XtreamCatalog::seasons({3}));
        return catalog;
    };
    open(catalogue("", 1));
    watch(card("filmes", 101), 40);
    watch(card("filmes", 102), 20);
    watch(card("filmes", 107), 30);
    open_series(201);
    watch(episode(1), 50);
    controller->salvar_favoritos({card("filmes", 101), card("series", 201), card("filmes", 107)});
    const QString twin_key = card("filmes", 107)["progressKey"].toString();
    // Written in their order, before the provider renames anything. Saves still on their way when a list
    // comes are another test's.
    ASSERT_TRUE(wait_until([&] { return stored(episode(1)); }));

    provider.serve(catalogue(" [Dublado]", 2));
    refresh();
    // The first pass reads the state right after the refresh, the second what comes back from the
    // stores; the reopening at the end of the loop separates them.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "after the refresh" : "opened again");
        EXPECT_THAT(titles("continuarAssistindoFilmes"),
                    UnorderedElementsAre("Duna (2021) [Dublado]", "Eu, Robô (2004)"));
        EXPECT_EQ(card("filmes", 101)["progress"], 0.4);
        EXPECT_EQ(resumed_series()["title"], "Maré Alta [Dublado]");
        EXPECT_EQ(resumed_series()["progress"], 0.5);
        // Under their present titles; the twins' digest names neither, and the favourite stays as it was.
        EXPECT_THAT(titles("favoritos"),
                    ElementsAre("Duna (2021) [Dublado]", "Maré Alta [Dublado]", "Gêmeos"));
        EXPECT_EQ(list("favoritos").value(0).toMap()["id"], card("filmes", 101)["id"]);
        EXPECT_EQ(list("favoritos").value(1).toMap()["id"], card("series", 201)["id"]);
        reopen();
    }
    open_series(201);
    EXPECT_EQ(episode(1)["progress"], 0.5);
    EXPECT_TRUE(progress_store.load_source(fingerprint).contains(twin_key.toStdString()))
        << "two titles carry its digest";
    // Three films and one episode were saved, so four entries mean that the moves left no copy
    // under a former key and that the unmatched twin was kept.
    EXPECT_THAT(progress_store.load_source(fingerprint), SizeIs(4));
}

TEST_F(PersonalLibrary, AnEpisodeThatTheProviderRenamesKeepsItsProgressOnceItsSeriesIsOpened)
{
    const auto catalogue = [](std::string_view suffix) {
        std::vector<XtreamCatalog::Episode> episodes = XtreamCatalog::seasons({3});
        // Only the second episode is renamed; the series and the other episodes keep their names,
        // so any change of key comes from the episode's title.
        episodes[1].title = fmt::format("O Farol{}", suffix);
        return sample_catalog().add_series(205, "Costa Norte", "Séries de Drama", episodes);
    };
    open(catalogue(""));
    open_series(205);
    watch(episode(1), 40);
    const QString former_key = episode(1)["progressKey"].toString();

    provider.serve(catalogue(" [Versão Estendida]"));
    refresh();
    // The episodes arrive with the details of the series, so the record can be matched to the new
    // title only once it is opened.
    open_series(205);

    EXPECT_EQ(episode(1)["title"], "O Farol [Versão Estendida]");
    // Guards the test itself: if the key had stayed the same, the progress would show without
    // having been moved.
    EXPECT_NE(episode(1)["progressKey"], former_key);
    EXPECT_EQ(episode(1)["progress"], 0.4);
    EXPECT_EQ(resumed_series()["resumeEpisodeKey"], episode(1)["progressKey"]);
    EXPECT_EQ(resumed_series()["progress"], 0.4);
    const QString present_key = episode(1)["progressKey"].toString();
    restart();
    // The store is read before the list is opened again, so the move must have been written by the
    // earlier run. A single pair means that the former key is gone.
    EXPECT_THAT(progress_store.load_source(fingerprint), ElementsAre(Pair(present_key.toStdString(), _)));
    open();
    open_series(205);
    EXPECT_EQ(episode(1)["progress"], 0.4);
}

TEST_F(PersonalLibrary, AnEpisodeThatStoodInForAnotherKeepsItsProgressInTheStoreThoughNothingNamesItThere)
{
    // Before episodes without a number took their place, this one read as episode 1 and, being the longer,
    // stood in for the pilot: its progress was saved under the identifier of "Episódio 1", with no evidence.
    // No title bears that key now, and only a digest in it would tell which episode it was: it shows nowhere,
    // and stays in the store as it was.
    open(sample_catalog().add_series(206, "Costa Sul", "Séries de Drama", {}));
    // The second episode has neither number nor title, so it takes its place in the season and
    // reads as "Episódio 2". The list entry of the series has no episodes of its own; they come
    // from this reply.
    provider.override_reply("get_series_info", Reply::json(R"({"info":{"name":"Costa Sul"},"episodes":{"1":[
        {"id":"61","episode_num":1,"title":"Piloto","info":{"duration_secs":1200}},
        {"id":"62","info":{"duration_secs":2400}}]}})"));
    const auto present = [&] {
        open_series(206);
        return episode(1)["progressKey"].toString().toStdString();
    };
    std::string former_key = present();
    // The replaced text is 19 characters long, and the new one as well, so the rest of the key
    // stays as it was. The result differs from the present key just in the number.
    former_key.replace(former_key.find("episode-episodio-2-"), 19, "episode-episodio-1-");
    // Written straight to the store and not through the controller, so that the entry comes
    // without the evidence that a save by the controller would leave.
    progress_store.save(fingerprint, former_key, 40'000, 100'000, false);

    restart();
    open(sample_catalog().add_series(206, "Costa Sul", "Séries de Drama", {}));
    // Called for its effect: loading the episodes gives the controller its chance to match the old
    // record, which it must not take. The writes are then finished so that a wrong move would be
    // visible in the store.
    present();
    controller->finish_queued_writes();

    EXPECT_EQ(episode(0)["title"], "Piloto");
    EXPECT_EQ(episode(0)["progress"], 0.0);
    EXPECT_EQ(episode(1)["title"], "Episódio 2");
    EXPECT_EQ(episode(1)["progress"], 0.0);
    EXPECT_THAT(progress_store.load_source(fingerprint), ElementsAre(Pair(former_key, _)));
}

TEST_F(PersonalLibrary, APlaylistEpisodeShowsOnNoOtherEpisodeWhenAnEpisodeIsPutBeforeIt)
{
    using Episodes = std::vector<std::pair<int, int>>; // number, address
    // The episodes share the name of the series, the series identifier and the group, so just the
    // number and the address tell them apart. The cases below set these two against each other.
    const auto playlist = [](const Episodes& episodes) {
        std::string text = "#EXTM3U\n";
        for (const auto& [number, address] : episodes) {
            text += fmt::format("#EXTINF:-1 type=\"series\" series-id=\"mar-aberto\" group-title=\"Séries\","
                                "Mar Aberto S01E{:02}\nhttp://tv.test/{}.mp4\n",
                                number, address);
        }
        return m3u::build_catalog(text, "Lista", m3u::Origin::Download);
    };
    // The first list is the one in which the episode is saved. Each of the others is applied after
    // a restart, and the expectations hold for the state after the last.
    struct Case {
        int saved; ///< the number of the episode saved in the first list
        std::vector<Episodes> lists;
        int resumed; ///< the number under which it shows after the last, 0 for nowhere
        int stored;  ///< the number of the key it is stored under then
    };
    const Case cases[] = {
        // The others' names move up by one; their addresses stay. Its address names one episode, its name
        // and number another: as when the addresses are dealt anew, either could be it.
        {1, {{{1, 6205}, {2, 6206}, {3, 6207}}, {{1, 6209}, {2, 6205}, {3, 6206}, {4, 6207}}}, 0, 1},
        // Its episode taken down, then another renamed to its name and number: that one is not it.
        {3,
         {{{1, 6205}, {2, 6206}, {3, 6207}},
          {{1, 6205}, {2, 6206}},
          {{1, 6205}, {2, 6206}},
          {{1, 6209}, {2, 6205}, {3, 6206}}},
         0,
         3},
    };
    for (const Case& row : cases) {
        // Both stores are emptied, since evidence left by the previous case could decide the match
        // in this one. The restart follows so that the controller forgets what it read before.
        progress_store.clear_source(fingerprint);
        evidence_store.clear_source(fingerprint);
        restart();
        controller->aplicar_catalogo(playlist(row.lists.front()), fingerprint);
        const QString series = list("series").value(0).toMap()["id"].toString();
        // Builds the key of an episode of season 1 from its number, as the list gives it. Number 1
        // of a series with identifier X becomes "episode:X:s1:e1".
        const auto key = [&](int number) { return QString("episode:%1:s1:e%2").arg(series).arg(number); };
        watch({{"progressKey", key(row.saved)}}, 40);
        controller->finish_queued_writes();
        // The first list was applied above. In the second case the short list comes twice in a
        // row, so the entry must outlive more than one opening in which its episode is missing.
        for (const Episodes& episodes : row.lists | std::views::drop(1)) {
            restart(); // what the last run withheld is not remembered
            controller->aplicar_catalogo(playlist(episodes), fingerprint);
            settle();
            controller->finish_queued_writes();
        }
        EXPECT_EQ(resumed_series()["resumeEpisodeKey"],
                  row.resumed == 0 ? QVariant() : QVariant(key(row.resumed)))
            << "saved on episode " << row.saved << ": the episode at its address, or none";
        controller->carregar_detalhes_da_serie(list("series").value(0).toMap()["providerId"].toString());
        for (const QVariant& episode : map("serieDetalhada")["episodeItems"].toList()) {
            const bool shows = episode.toMap()["progress"].toDouble() > 0;
            // When the progress should show nowhere, the number is 0 and `key(0)` ends in "e0",
            // which no listed episode has. The comparison is then false for each episode, so none
            // may show progress.
            EXPECT_EQ(shows, episode.toMap()["progressKey"] == key(row.resumed))
                << episode.toMap()["title"].toString().toStdString() << ", saved on episode " << row.saved;
        }
        // Even when it shows nowhere, the entry has to remain, alone and under the key it was
        // saved with.
        EXPECT_THAT(progress_store.load_source(fingerprint),
                    ElementsAre(Pair(key(row.stored).toStdString(), _)));
    }
}

TEST_F(PersonalLibrary, WhereTheProviderNumbersItsTitlesByPlaceAnEntryKeepsToItsUnchangedTitle)
{
    // Without "stream_id", each record is known by "num", its place in the list. The time it was added is
    // the title's own, and stays as the places move.
    const auto catalogue = [](const std::vector<const char*>& films,
                              const std::vector<const char*>& channels) {
        // Places run on from the films to the channels. The first list has Alfa at 1, Beta at 2
        // and "Canal Um" at 6; in the second they stand at 2, 3 and 8. Place 2 thus passes from
        // Beta to Alfa, and a match by place would show Beta's 0.7 on Alfa. The time added is the
        // same for each film, so it cannot settle the match alone.
        XtreamCatalog catalog;
        int id = 0;
        for (const char* film : films) {
            catalog.add_movie(++id, film, "Drama", {{"stream_id", nullptr}, {"added", "1700000000"}});
        }
        for (const char* channel : channels) {
            catalog.add_channel(++id, channel, "Notícias", {{"stream_id", nullptr}});
        }
        return catalog;
    };
    open(catalogue({"Alfa", "Beta", "Gama", "Gama", "Delta"}, {"Canal Um"}));
    watch(titled("filmes", "Alfa"), 40);
    watch(titled("filmes", "Beta"), 70);
    watch(titled("filmes", "Gama"), 30);
    watch(titled("filmes", "Delta"), 20);
    QVariantMap channel = titled("canais", "Canal Um");
    channel["type"] = "Canal";
    controller->salvar_favoritos({titled("filmes", "Alfa"), channel});
    const QVariantMap twin = titled("filmes", "Gama");
    const QVariantMap renamed = titled("filmes", "Delta");
    ASSERT_TRUE(wait_until([&] { return stored(renamed); })); // the last save, so all of them

    // A new title first moves every other one place on; Delta is renamed as well.
    provider.serve(
        catalogue({"Novo", "Alfa", "Beta", "Gama", "Gama", "Delta [Dublado]"}, {"Novo", "Canal Um"}));
    refresh();
    // The first pass sees the second list, the next one a third list that moves the films once
    // more, and the last one the stores after a reopening.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        // "Novo" takes the place that Alfa had in the first list, and must not inherit its
        // progress.
        EXPECT_EQ(titled("filmes", "Novo")["progress"], 0.0);
        EXPECT_EQ(titled("filmes", "Alfa")["progress"], pass == 0 ? 0.4 : 0.5);
        EXPECT_EQ(titled("filmes", "Beta")["progress"], 0.7);
        EXPECT_THAT(titles("continuarAssistindoFilmes"), UnorderedElementsAre("Alfa", "Beta"));
        EXPECT_THAT(titles("favoritos"), ElementsAre("Alfa", "Canal Um"));
        EXPECT_EQ(list("favoritos").value(0).toMap()["id"], titled("filmes", "Alfa")["id"]);
        EXPECT_EQ(list("favoritos").value(1).toMap()["id"], titled("canais", "Canal Um")["id"]);
        // Neither names one title: what they had stays where it was, for a list that holds them again.
        EXPECT_TRUE(stored(twin));
        EXPECT_TRUE(stored(renamed));
        if (pass == 0) {
            const QVariantMap alfa = titled("filmes", "Alfa");
            watch(alfa, 50);
            // The next list may be served only when the store holds the new position; otherwise
            // the refresh would test a save still under way, which other tests cover.
            ASSERT_TRUE(wait_until([&] {
                return progress_store.load_source(fingerprint)[alfa["progressKey"].toString().toStdString()]
                           .position_ms
                       == 50'000;
            }));
            provider.serve(catalogue({"Outro", "Novo", "Alfa", "Beta", "Gama", "Gama", "Delta [Dublado]"},
                                     {"Canal Um"}));
            refresh();
        } else {
            reopen();
        }
    }
}

TEST_F(PersonalLibrary, SavesQueuedBeforeARenameAndThoseOfAPlayerOpenedBeforeItFollowTheTitle)
{
    const auto catalogue = [](std::string_view suffix) {
        return sample_catalog()
            .add_movie(106, fmt::format("Duna (2021){}", suffix), "Ficção Científica")
            .add_movie(107, fmt::format("Ilha (2005){}", suffix), "Ficção Científica");
    };
    open(catalogue(""));
    // Keeps the card of the first list, as an open player does. Its key no longer belongs to a
    // listed title once the new list is published.
    const QVariantMap playing = card("filmes", 106);
    watch(playing, 20);
    ASSERT_TRUE(wait_until([&] { return stored(playing); }));

    // As a refresh in the background goes: the new list is read from the stores while the old one is still
    // watched, and published after these saves were queued.
    provider.serve(catalogue(" [Dublado]"));
    // The preparation reads the stores while they hold 20 percent for film 106 and nothing for
    // 107. The two saves that follow are therefore unknown to the prepared list and have to reach
    // it after the publication.
    PreparedCatalog prepared = controller->preparar_catalogo(download(), fingerprint);
    watch(playing, 40);
    watch(card("filmes", 107), 30); // a title that the store has never held
    controller->aplicar_catalogo_preparado(std::move(prepared), true);
    ASSERT_TRUE(wait_until([&] { return card("filmes", 106)["progress"] == 0.4; }));
    ASSERT_TRUE(wait_until([&] { return card("filmes", 107)["progress"] == 0.3; }));
    // The old card is used again after the publication, so the controller must lead its former key
    // to the present title.
    watch(playing, 50);
    EXPECT_EQ(card("filmes", 106)["progress"], 0.5);

    restart();
    open();
    EXPECT_EQ(card("filmes", 106)["progress"], 0.5);
    EXPECT_EQ(card("filmes", 107)["progress"], 0.3);
    EXPECT_THAT(progress_store.load_source(fingerprint), SizeIs(2)) << "nothing under a former key";
}

TEST_F(PersonalLibrary, APlayerOpenedBeforeRenamesSavesEachReportOnTheTitlesPresentKey)
{
    const auto catalogue = [](std::string_view suffix) {
        return sample_catalog()
            .add_movie(106, fmt::format("Duna (2021){}", suffix), "Ficção Científica")
            .add_movie(107, fmt::format("Ilha (2005){}", suffix), "Ficção Científica")
            .add_series(205, fmt::format("Costa Norte{}", suffix), "Séries de Drama",
                        XtreamCatalog::seasons({3}));
    };
    open(catalogue(""));
    open_series(205);
    // What the player took from the first list: its keys name no title of the lists that follow.
    const QVariantMap next_episode = episode(2);
    const QVariantMap film = card("filmes", 106);
    const QVariantMap first_saved_later = card("filmes", 107);
    watch(episode(1), 40);
    watch(film, 20);
    controller->finish_queued_writes();
    // Each saved title shows its progress, and the store holds each under the key that the list shows.
    const auto expect_followed = [&](const std::map<int, QVariant>& films, const QVariant& series) {
        EXPECT_EQ(resumed_series()["progress"], series);
        for (const auto& [provider_id, progress] : films) {
            EXPECT_EQ(card("filmes", provider_id)["progress"], progress) << provider_id;
        }
        std::set<std::string> present;
        for (const int provider_id : {106, 107}) {
            present.insert(card("filmes", provider_id)["progressKey"].toString().toStdString());
        }
        open_series(205);
        // The third episode was saved last, so the series must resume it, and by its present key,
        // though the player sent the former one.
        EXPECT_EQ(resumed_series()["resumeEpisodeKey"], episode(2)["progressKey"]);
        for (const int index : {1, 2}) {
            present.insert(episode(index)["progressKey"].toString().toStdString());
        }
        // The saves and the moves have to be written before the store is read, or former keys
        // might still be found there.
        controller->finish_queued_writes();
        std::set<std::string> stored_keys;
        for (const auto& [key, record] : progress_store.load_source(fingerprint)) {
            stored_keys.insert(key);
        }
        EXPECT_EQ(stored_keys, present) << "nothing under a former key";
    };

    provider.serve(catalogue(" [Dublado]"));
    refresh();
    watch(next_episode, 10);      // the next episode, from the player's own list
    watch(first_saved_later, 30); // never stored before the move
    {
        SCOPED_TRACE("after the first list");
        expect_followed({{107, 0.3}}, 0.1);
    }
    provider.serve(catalogue(" [Dublado] [HD]"));
    refresh();
    // This card is now two lists old. Its key has to be followed through both renamings to reach
    // the present title.
    watch(film, 50);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "after a second list" : "opened again");
        expect_followed({{106, 0.5}, {107, 0.3}}, 0.1);
        EXPECT_EQ(resumed_series()["title"], "Costa Norte [Dublado] [HD]");
        reopen();
    }
}

TEST_F(PersonalLibrary, WhatIsTakenOffJustBeforeARenamingListStaysOff)
{
    const auto catalogue = [](std::string_view suffix) {
        return sample_catalog()
            .add_movie(106, fmt::format("Duna (2021){}", suffix), "Ficção Científica")
            .add_movie(107, fmt::format("Ilha (2005){}", suffix), "Ficção Científica");
    };
    open(catalogue(""));
    watch(card("filmes", 106), 40);
    watch(card("filmes", 107), 20);
    controller->salvar_favoritos({card("filmes", 106), card("filmes", 107)});
    controller->finish_queued_writes();
    provider.serve(catalogue(" [Dublado]"));
    // Prepared while both films are still in the history and among the favourites, so the prepared
    // list carries the entries that are taken off below. Publishing it must not bring them back.
    PreparedCatalog prepared = controller->preparar_catalogo(download(), fingerprint);
    {
        // Keeps the thread of the writes from the stores until the list is on show and edited: the removal
        // from the history and the move of the renamed titles wait.
        const std::scoped_lock writes_wait(LIBRARY_LOCK);
        remove(card("continuarAssistindoFilmes", 106));
        controller->aplicar_catalogo_preparado(std::move(prepared), true);
        ASSERT_THAT(titles("continuarAssistindoFilmes"), ElementsAre("Ilha (2005) [Dublado]"))
            << "removed before the list came";
        ASSERT_THAT(titles("favoritos"), ElementsAre("Duna (2021) [Dublado]", "Ilha (2005) [Dublado]"));
        // Edits the favourites with a card of the new list, while the stores still hold both films
        // under their former keys. The later move must then carry over one favourite, not two.
        controller->salvar_favoritos({titled("favoritos", "Duna (2021) [Dublado]")});
    }
    // The lock has been released at the end of the block, so the writes can go on. Waiting for
    // them inside it would wait for a thread that cannot proceed.
    controller->finish_queued_writes();
    QCoreApplication::processEvents();

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "once the stores have followed" : "opened again");
        EXPECT_THAT(titles("continuarAssistindoFilmes"), ElementsAre("Ilha (2005) [Dublado]"));
        EXPECT_EQ(card("filmes", 106)["progress"], 0.0);
        EXPECT_THAT(titles("favoritos"), ElementsAre("Duna (2021) [Dublado]"));
        EXPECT_THAT(favorite_store.load_source(fingerprint), SizeIs(1));
        EXPECT_THAT(progress_store.load_source(fingerprint), SizeIs(1));
        reopen();
    }
}

TEST_F(PersonalLibrary, AListPreparedWhileAProgressIsBeingWrittenShowsItOnTheRenamedTitle)
{
    const auto catalogue = [](std::string_view suffix) {
        return sample_catalog().add_movie(106, fmt::format("Duna (2021){}", suffix), "Ficção Científica");
    };
    open(catalogue(""));
    watch(card("filmes", 106), 40);
    controller->finish_queued_writes();
    provider.serve(catalogue(" [Dublado]"));
    // Downloaded in advance, so the task started below has just the preparation to do while the
    // write is held.
    CatalogBundle renamed = download();

    // The record is written, and what it was saved for waits to be: the list is prepared meanwhile, as the
    // refresh that follows the opening of a day-old snapshot does.
    protection->hold();
    watch(card("filmes", 106), 50);
    protection->wait_until_waited_on();
    // The preparation runs on another thread because it may have to wait for the held write. On
    // this thread it could block before `release` is reached, and nothing would end the wait.
    std::future<PreparedCatalog> prepared = std::async(
        std::launch::async, [&] { return controller->preparar_catalogo(std::move(renamed), fingerprint); });
    protection->release();
    controller->aplicar_catalogo_preparado(prepared.get(), true);

    // Read before the queue is finished: the first view of the new list must already have 0.5,
    // with neither 0.4 nor nothing shown in between.
    EXPECT_EQ(card("filmes", 106)["progress"], 0.5) << "as published";
    EXPECT_THAT(titles("continuarAssistindoFilmes"), ElementsAre("Duna (2021) [Dublado]"));
    controller->finish_queued_writes();
    QCoreApplication::processEvents();
    EXPECT_EQ(card("filmes", 106)["progress"], 0.5) << "once the stores have moved";
    EXPECT_TRUE(stored(card("filmes", 106)));
    reopen();
    EXPECT_EQ(card("filmes", 106)["progress"], 0.5) << "opened again";
}

// The same for a title's first save in a list numbered by place, whose next list swaps two titles: without
// what it was saved for, the entry would be taken for one of an earlier version and shown on the title now at
// its place.
TEST_F(PersonalLibrary, AListPreparedWhileAFirstProgressIsBeingWrittenShowsItOnItsOwnTitle)
{
    // Each title's cover and time added are its own, and move with it.
    const auto numbered = [](const std::vector<const char*>& names) {
        XtreamCatalog catalog;
        int place = 0;
        // Each name becomes a string so that its first four letters can name the cover. "Alfa
        // (2001)" gets Alfa.jpg and its own time added at whichever place it stands, and the place
        // itself goes into "num".
        for (const std::string name : names) {
            ++place;
            catalog.add_movie(place, name, "Drama",
                              {{"stream_id", nullptr},
                               {"num", place},
                               {"stream_icon", fmt::format("http://img.test/{}.jpg", name.substr(0, 4))},
                               {"added", name.starts_with("Alfa") ? "1700000001" : "1700000002"}});
        }
        return catalog;
    };
    // Hides the helper of the fixture within this test and searches the films alone.
    const auto titled = [&](const char* name) {
        for (const QVariant& film : list("filmes")) {
            if (film.toMap()["title"] == name) {
                return film.toMap();
            }
        }
        return QVariantMap();
    };
    open(numbered({"Alfa (2001)", "Beta (2002)"}));
    // Alfa moves from place 1 to 2 and Beta from 2 to 1. A record matched by place would thus show
    // Alfa's 50 percent on Beta, which the expectations below rule out both at publication and
    // after the writes.
    provider.serve(numbered({"Beta (2002)", "Alfa (2001)"}));
    CatalogBundle swapped = download();
    // Without this, a card that was not found would give an empty key and the save below would not
    // concern Alfa at all.
    ASSERT_FALSE(titled("Alfa (2001)").isEmpty());

    protection->hold();
    watch(titled("Alfa (2001)"), 50);
    protection->wait_until_waited_on();
    std::future<PreparedCatalog> prepared = std::async(
        std::launch::async, [&] { return controller->preparar_catalogo(std::move(swapped), fingerprint); });
    // A preparation that read the stores at once would be done long before: it is let read them before the
    // write goes on. One that waits for the write, as it must, waits this long and no more.
    static_cast<void>(prepared.wait_for(std::chrono::milliseconds(300)));
    protection->release();
    controller->aplicar_catalogo_preparado(prepared.get(), true);

    EXPECT_EQ(titled("Beta (2002)")["progress"], 0.0) << "as published";
    EXPECT_EQ(titled("Alfa (2001)")["progress"], 0.5) << "as published";
    controller->finish_queued_writes();
    QCoreApplication::processEvents();
    EXPECT_EQ(titled("Beta (2002)")["progress"], 0.0) << "once the stores have moved";
    EXPECT_EQ(titled("Alfa (2001)")["progress"], 0.5) << "once the stores have moved";
}

TEST_F(PersonalLibrary, ARemovalUnderTheKeyOfAFormerListTakesOffThePresentTitle)
{
    const auto catalogue = [](std::string_view suffix) {
        return sample_catalog().add_movie(106, fmt::format("Duna (2021){}", suffix), "Ficção Científica");
    };
    open(catalogue(""));
    const QVariantMap former = card("filmes", 106);
    watch(former, 40);
    controller->finish_queued_writes();
    provider.serve(catalogue(" [Dublado]"));
    refresh();
    // The move to the present key is completed first, so the removal below meets a store in which
    // the former key no longer exists.
    controller->finish_queued_writes();
    QCoreApplication::processEvents();
    ASSERT_EQ(card("filmes", 106)["progress"], 0.4);

    remove(former); // as a view made before the list came sends it
    controller->finish_queued_writes();
    QCoreApplication::processEvents();

    EXPECT_EQ(card("filmes", 106)["progress"], 0.0);
    EXPECT_THAT(list("continuarAssistindoTodos"), IsEmpty());
    // Nothing may remain under either key; a removal applied to the former key alone would leave
    // the moved entry behind.
    EXPECT_THAT(progress_store.load_source(fingerprint), IsEmpty());
}

TEST_F(PersonalLibrary, ARenamedTitleKeepsItsProgressWhenItsFavouriteCannotBeMoved)
{
    const auto catalogue = [](std::string_view suffix) {
        return sample_catalog().add_movie(106, fmt::format("Duna (2021){}", suffix), "Ficção Científica");
    };
    open(catalogue(""));
    watch(card("filmes", 106), 40);
    controller->salvar_favoritos({card("filmes", 106)});
    ASSERT_TRUE(wait_until([&] { return stored(card("filmes", 106)); }));
    // The list stays readable, and refuses every write.
    sqlite::Database favorites(folder / FavoriteStore::FILE_NAME);
    // One trigger for each kind of write. RAISE(ABORT) makes the statement fail and undoes its
    // changes, while reading goes on as before.
    for (const char* write : {"INSERT", "UPDATE"}) {
        favorites.execute(fmt::format(
            "CREATE TRIGGER refused_{0} BEFORE {0} ON favorites BEGIN SELECT RAISE(ABORT, 'x'); END", write));
    }

    provider.serve(catalogue(" [Dublado]"));
    refresh();
    // The card now has the key of the renamed title, so this wait ends only when the progress has
    // been moved, though the move of the favourite was refused.
    ASSERT_TRUE(wait_until([&] { return stored(card("filmes", 106)); }));
    settle();

    EXPECT_EQ(card("filmes", 106)["progress"], 0.4);
    EXPECT_EQ(titles("continuarAssistindoFilmes"), QStringList{"Duna (2021) [Dublado]"});
    // The favourite could not be rewritten, but the failed attempt must not have lost it.
    EXPECT_THAT(favorite_store.load_source(fingerprint), SizeIs(1));
}

TEST_F(PersonalLibrary, ATitleFoundAdultByItsDetailsLeavesThePersonalRowsAtOnce)
{
    XtreamCatalog catalog = sample_catalog();
    // Neither the title nor the category gives the film away; just the genre in its details does.
    // It can therefore be saved and shown until the details are loaded.
    catalog.add_movie(106, "Noite Quente (2019)", "Drama", {}, {{"genre", "Eróticos"}});
    open(catalog);
    watch(card("filmes", 106), 40);
    controller->salvar_favoritos({card("filmes", 106), card("filmes", 101)});
    ASSERT_EQ(titles("continuarAssistindoFilmes"), QStringList{"Noite Quente (2019)"});
    take_signals();

    // After the reply has arrived, the rows must drop the film without a new list or another save.
    // The second favourite shows that only this title goes.
    controller->carregar_detalhes_do_filme("106", card("filmes", 106)["id"].toString());
    settle();

    EXPECT_TRUE(take_signals().contains("continuarAssistindoAlterado"));
    EXPECT_THAT(titles("continuarAssistindoTodos"), IsEmpty());
    EXPECT_THAT(titles("favoritos"), ElementsAre("O Poderoso Chefão (1972)"));
}

TEST_F(PersonalLibrary, InALargeCatalogueOnlyTheRecommendationsOfTheLastSaveAreShown)
{
    XtreamCatalog catalog; // large enough to be ranked in the background
    for (int id = 1; id <= 600; ++id) {
        catalog.add_movie(id, fmt::format("Filme {}", id), "Variedades");
    }
    // Adds two small groups beside the 600 films of one category: westerns 601 to 603 and horror
    // films 611 to 613. A favourite in either group should bring up the other two of it.
    for (int id = 601; id <= 603; ++id) {
        catalog.add_movie(id, fmt::format("Faroeste {}", id), "Faroeste");
        catalog.add_movie(id + 10, fmt::format("Terror {}", id + 10), "Terror");
    }
    open(catalog);
    // A separate spy is used for the wait, since `take_signals` would use up the signals that are
    // compared afterwards.
    const QSignalSpy ranked(controller.get(), &CatalogController::recomendacoesAlteradas);

    controller->salvar_favoritos({card("filmes", 601)});
    controller->salvar_favoritos({card("filmes", 611)});
    // The ranking is still running, so no change of the recommendations is announced yet.
    EXPECT_THAT(take_signals(), ElementsAre("favoritosAlterados", "favoritosAlterados"));
    ASSERT_TRUE(wait_until([&] { return !ranked.isEmpty(); }));
    settle();

    // Two saves lead to one announcement: the ranking for the first favourite is dropped. The
    // second list replaced the first, so horror films lead, without 611, which is itself the
    // favourite.
    EXPECT_THAT(take_signals(), ElementsAre("recomendacoesAlteradas"));
    EXPECT_THAT(titles("recomendadosParaVoce").mid(0, 2), UnorderedElementsAre("Terror 612", "Terror 613"));
}

TEST_F(PersonalLibrary, AFavouriteHiddenAsAdultSteersNoRecommendation)
{
    const XtreamCatalog catalog = sample_catalog().add_movie(106, "Riso Reservado", "Comédias +18");
    open(catalog);
    const QStringList unsteered = titles("recomendadosParaVoce");
    // Guards the comparison at the end: if "Os Vizinhos" came first already, a favourite that
    // steered the list towards it would go unnoticed.
    ASSERT_NE(unsteered.value(0), "Os Vizinhos");
    // Stored elsewhere, since this computer stores no adult favourite.
    favorite_store.save_source(
        fingerprint, {{card("filmes", 106)["id"].toString().toStdString(), "Riso Reservado", "Filme"}});
    restart();
    open(catalog);

    EXPECT_THAT(list("favoritos"), IsEmpty());
    EXPECT_EQ(titles("recomendadosParaVoce"), unsteered);
}

TEST_F(PersonalLibrary, AResetErasesThisSourceEverywhereEvenWithWritesQueued)
{
    // Gives another source an entry that has to outlive the reset.
    const std::string other_source(64, 'b');
    progress_store.save(other_source, "movie:1", 1, 2, false);
    open();
    search("robo");
    open_series(201);
    const QVariantMap film = card("filmes", 104);
    controller->salvar_favoritos({film});
    watch(episode(0), 30);
    // Fifty saves in a row fill the queue ahead of the reset. One written after the erasure would
    // bring the film back in the store, which is why the store is read again after a restart at
    // the end.
    for (int percent = 1; percent <= 50; ++percent) {
        watch(film, percent);
    }
    // Shows that the views had something to lose; otherwise the zeros after the reset would prove
    // nothing.
    ASSERT_EQ(progress_everywhere(104), QVariantList(5, 0.5));
    ASSERT_EQ(episode(0)["progress"], 0.3);
    take_signals();

    EXPECT_EQ(reset(), std::pair(true, QString("Favoritos e histórico apagados.")));

    EXPECT_THAT(take_signals(),
                ElementsAre("favoritosAlterados", "continuarAssistindoAlterado", "recomendacoesAlteradas",
                            "paginasAlteradas", "buscaAlterada", "detalhesDaSerieAlterados"));
    EXPECT_EQ(progress_everywhere(104), QVariantList(5, 0.0));
    EXPECT_EQ(episode(0)["progress"], 0.0);
    EXPECT_THAT(list("favoritos") + list("continuarAssistindoTodos"), IsEmpty());
    restart();
    EXPECT_THAT(progress_store.load_source(fingerprint), IsEmpty());
    EXPECT_THAT(favorite_store.load_source(fingerprint), IsEmpty());
    EXPECT_THAT(progress_store.load_source(other_source), SizeIs(1));
}

TEST_F(PersonalLibrary, AfterAStorageFailureTheRowsShowWhatIsStillStored)
{
    // Puts a directory in place of the database file, so that a store can no longer open or create
    // it under that name.
    const auto spoil = [&](std::string_view file) {
        std::filesystem::remove(folder / file);
        std::filesystem::create_directory(folder / file);
    };
    open();
    controller->finish_queued_writes(); // the move that the opening queued would make the files anew
    controller->salvar_favoritos({card("filmes", 101)});
    spoil(WatchProgressStore::FILE_NAME);
    watch(card("filmes", 104), 40);
    take_signals();

    // The answer is a failure although half of the work was done, and the message names both
    // halves. Accordingly the favourites are announced as changed and the history, still on show,
    // is not.
    EXPECT_EQ(reset(), std::pair(false, QString("Os favoritos foram apagados, mas não foi possível apagar o "
                                                "histórico. Tente novamente.")));

    EXPECT_THAT(take_signals(), ElementsAre("favoritosAlterados", "recomendacoesAlteradas"));
    EXPECT_THAT(list("favoritos"), IsEmpty());
    EXPECT_THAT(list("continuarAssistindoTodos"), SizeIs(1));

    spoil(FavoriteStore::FILE_NAME);
    // Connected only now, so that the count covers the failed save of the favourites and nothing
    // from the steps before.
    QSignalSpy told(controller.get(), &CatalogController::bibliotecaNaoSalva);
    controller->salvar_favoritos({card("filmes", 101)});

    EXPECT_THAT(take_signals(), IsEmpty());
    // A favourite that could not be stored is not shown, and no change is announced; the user gets
    // the message alone.
    EXPECT_THAT(list("favoritos"), IsEmpty());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.front().front().toString(), "Não foi possível salvar os favoritos. Tente novamente.");
}

TEST_F(PersonalLibrary, AHistoryThatCannotBeStoredIsToldAndShownAsItWillBeAfterTheNextSave)
{
    const std::filesystem::path file = folder / WatchProgressStore::FILE_NAME;
    const std::filesystem::path aside = folder / "aside.sqlite3";
    const QString unsaved =
        "Não foi possível salvar o progresso. Onde você parou não será lembrado depois que o "
        "programa for fechado.";
    const QString unremoved = "Não foi possível remover o título do histórico. Tente novamente.";
    using Step = std::function<void(const QVariantMap& film)>;
    // Each case saves once with a working store, does `failing` while the file is out of reach and
    // `mended` once it is back. The two expected shares tell what the row shows during the failure
    // and what a new start finds.
    struct Case {
        const char* name;
        int stored_percent; ///< before the store fails
        Step failing;
        QString told;
        QVariant shown; ///< the film's progress in its row while the store fails
        Step mended;
        QVariant shown_at_start; ///< and once the program starts again
    };
    const Case cases[] = {
        {"saves", 20, [&](const QVariantMap& film) { watch(film, 30), watch(film, 40); }, unsaved, 0.4,
         [&](const QVariantMap& film) { watch(film, 50); }, 0.5},
        {"a restart", 95, [&](const QVariantMap& film) { watch(film, 10, true); }, unsaved, 0.1,
         [&](const QVariantMap& film) { watch(film, 20); }, 0.2},
        {"a removal", 40, [&](const QVariantMap& film) { remove(film); }, unremoved, 0.4, [](const auto&) {},
         0.4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        restart();
        // Emptied between the restart and the opening, so that the film starts without the record
        // of the previous case.
        progress_store.clear_source(fingerprint);
        open();
        const QVariantMap film = card("filmes", 104);
        // The share of the film that the store holds, once it holds `percent` of it.
        const auto stored = [&](int percent) {
            return wait_until(
                [&] {
                    const ProgressRecords records = progress_store.load_source(fingerprint);
                    const auto found = records.find(film["progressKey"].toString().toStdString());
                    // Compares by multiplication in whole numbers, which avoids rounding: position
                    // 20,000 times 100 equals duration 100,000 times 20.
                    return found != records.end()
                           && found->second.position_ms * 100 == found->second.duration_ms * percent;
                },
                std::chrono::seconds(10));
        };
        watch(film, test.stored_percent);
        ASSERT_TRUE(stored(test.stored_percent));
        const QSignalSpy told(controller.get(), &CatalogController::bibliotecaNaoSalva);
        // The real file is moved aside and later put back, so its records survive the failure, and
        // the empty directory under its name makes each access fail meanwhile.
        std::filesystem::rename(file, aside);
        std::filesystem::create_directory(file);

        test.failing(film);
        EXPECT_TRUE(wait_until([&] { return !told.isEmpty(); }, std::chrono::seconds(10)));
        EXPECT_EQ(card("continuarAssistindoFilmes", 104)["progress"], test.shown);

        std::filesystem::remove(file);
        std::filesystem::rename(aside, file);
        test.mended(film);
        // The product of a decimal share and 100 may fall just beside a whole number, so it is
        // rounded. In the case of the removal the store holds the 40 percent already and the wait
        // ends at once.
        ASSERT_TRUE(stored(qRound(test.shown_at_start.toDouble() * 100)));
        settle();
        EXPECT_EQ(told.count(), 1);
        EXPECT_EQ(told.value(0).value(0), test.told);
        reopen();
        // In the case of the restart, the film stood at 95 percent and the mended save is an
        // ordinary one, which would not clear a finished state. That 0.2 shows here means that the
        // restart, though its own save failed, went along with the next.
        EXPECT_EQ(card("continuarAssistindoFilmes", 104)["progress"], test.shown_at_start);
    }
}

TEST_F(PersonalLibrary, AResetThatErasesNothingSaysSoAndChangesNothing)
{
    const auto unreadable_favorites = [&] {
        std::filesystem::remove(folder / FavoriteStore::FILE_NAME);
        std::filesystem::create_directory(folder / FavoriteStore::FILE_NAME);
    };
    // The first case has no open source to erase. In the second the favourites cannot be read, and
    // the history has to be left alone as well, so a reset that fails there is not half done.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { controller->limpar(); }, "Nenhuma lista aberta: nada foi apagado."},
        {unreadable_favorites, "Não foi possível apagar os favoritos e o histórico. Nada foi apagado."},
    };
    for (const auto& [spoil, message] : cases) {
        restart();
        open();
        watch(card("filmes", 104), 40);
        // The save follows the move that the opening queued, which would make the file anew.
        controller->finish_queued_writes();
        // Establishes the record whose survival is checked after the reset.
        ASSERT_THAT(progress_store.load_source(fingerprint), SizeIs(1));
        spoil();
        // Drops what closing the list announced, so that the check below concerns the reset alone.
        take_signals();

        EXPECT_EQ(reset(), std::pair(false, QString(message)));

        EXPECT_THAT(take_signals(), IsEmpty()) << message;
        EXPECT_THAT(progress_store.load_source(fingerprint), SizeIs(1)) << message;
    }
}

TEST_F(PersonalLibrary, AResetDoesNotHoldTheWindowWhileASyncHoldsTheStoresAndKeepsWhatFollowsIt)
{
    open();
    controller->salvar_favoritos({card("filmes", 101)});
    // `held` tells this thread that the lock is taken, and `may_release` tells the other one to
    // give it up. Waiting for the first ensures that the reset really meets a held lock.
    std::promise<void> held;
    std::promise<void> may_release;
    std::atomic<bool> released = false;
    // The limit only bounds a failing test, in which the reset waits for the lock.
    std::thread sync([&, release = may_release.get_future()] {
        const std::scoped_lock merging(LIBRARY_LOCK);
        held.set_value();
        release.wait_for(std::chrono::seconds(10));
        released = true;
    });
    held.get_future().wait();

    controller->resetar_dados_locais();
    // If the reset waited for the lock, it would return after the other thread's limit of ten
    // seconds, with `released` already true. False therefore means that it came back while the
    // lock was held.
    const bool returned_first = !released;
    // Saved while the erasure is still waiting. It must be written after the erasure, or the reset
    // would take away what was watched later.
    watch(card("filmes", 104), 40);
    may_release.set_value();
    // The thread refers to local variables, so it is joined before the checks and well before they
    // go out of scope.
    sync.join();

    EXPECT_TRUE(returned_first);
    EXPECT_TRUE(wait_until([&] { return list("favoritos").isEmpty(); }));
    EXPECT_THAT(favorite_store.load_source(fingerprint), IsEmpty());
    EXPECT_EQ(card("filmes", 104)["progress"], 0.4) << "watched after the reset began";
    EXPECT_THAT(progress_store.load_source(fingerprint), SizeIs(1));
}

} // namespace
} // namespace vesko::test
