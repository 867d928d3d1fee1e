#include "controllers/rig/catalog_rig.h"

#include "vesko_play/controllers/catalog/prepared_catalog.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/providers/m3u_catalog.h"

#include <QSignalSpy>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::test {
namespace {

/// A stored favourite and progress show on the title that they were saved for, or nowhere, whatever the
/// next list gives the keys they are stored under.
class EntriesOnTheirTitles : public testing::Test, public CatalogRig {
protected:
    /// A story of a table begins with empty stores and a new session, on the first list it opens.
    void begin_story(const std::function<void()>& first)
    {
        progress_store.clear_source(fingerprint);
        evidence_store.clear_source(fingerprint);
        restart();
        first();
        settle();
    }

    /// The first film card with this cover; an empty map without one.
    QVariantMap film_with_cover(const QString& cover) const
    {
        for (const QVariant& entry : list("filmes")) {
            if (entry.toMap().value("logoUrl") == cover) {
                return entry.toMap();
            }
        }
        return {};
    }

    /// The first film card with this title; an empty map without one.
    QVariantMap titled_card(const QString& title) const
    {
        for (const QVariant& entry : list("filmes")) {
            if (entry.toMap().value("title") == title) {
                return entry.toMap();
            }
        }
        return {};
    }

    /// Watches the film to 40% and makes it the one favourite, and waits until both are stored.
    void keep(const QVariantMap& film)
    {
        watch(film, 40);
        controller->salvar_favoritos({film});
        const std::string key = film["progressKey"].toString().toStdString();
        ASSERT_TRUE(wait_until([&] { return progress_store.load_source(fingerprint).contains(key); }));
        // The progress and what it was saved for are written by one job, in that order.
        ASSERT_TRUE(wait_until(
            [&] { return evidence_store.load_source(fingerprint).contains(EvidenceKey::progress(key)); }));
        settle();
    }

    /// Restarts on the stores without their evidence, and opens the list from a snapshot with no title marked
    /// a place: as an earlier version left the folder.
    void reopen_as_an_earlier_version_left_it()
    {
        controller->finish_queued_writes();
        evidence_store.clear_source(fingerprint);
        restart();
        CatalogBundle snapshot = download();
        snapshot.identities_marked = false;
        for (MovieItem& movie : snapshot.movies) {
            movie.loose_identity = Flag();
        }
        controller->aplicar_catalogo_preparado(
            controller->preparar_catalogo(std::move(snapshot), fingerprint, true));
    }

    /// Neither the film's card nor the rows show on it the entries kept for another.
    void expect_nothing_on(const QVariantMap& film) const
    {
        ASSERT_FALSE(film.isEmpty());
        EXPECT_EQ(film["progress"], 0.0) << film["title"].toString().toStdString();
        for (const char* row : {"favoritos", "continuarAssistindoFilmes"}) {
            for (const QVariant& card : list(row)) {
                EXPECT_NE(card.toMap()["id"], film["id"]) << row;
            }
        }
    }
};

// A `num` is a place: in a list numbered by place the number that was a film's own stream id names whatever
// stands there now.
TEST_F(EntriesOnTheirTitles, AStreamIdIsNotFoundAgainInThePlaceThatNowBearsItsNumber)
{
    open(XtreamCatalog().add_movie(7, "Amor de Mãe (2019)", "Drama",
                                   {{"stream_icon", "http://img.test/mae.jpg"}}));
    keep(titled_card("Amor de Mãe (2019)"));

    XtreamCatalog numbered;
    numbered.add_movie(90, "Amor Bandido (1979)", "Drama",
                       {{"stream_id", nullptr}, {"num", 7}, {"stream_icon", "http://img.test/bandido.jpg"}});
    provider.serve(numbered);
    refresh();
    settle();

    expect_nothing_on(titled_card("Amor Bandido (1979)"));
}

// Stream ids whose short digests agree give two films of one name one key. While the second is listed
// alone, it holds the key of the first's entries, which its evidence withholds from it: a save on the second
// sets them aside, and they come back with their film.
TEST_F(EntriesOnTheirTitles, ASaveOnAFilmWhoseKeyHoldsAnotherFilmsEntriesKeepsThemForThatFilm)
{
    const auto alfa = [](XtreamCatalog& catalog, int stream_id, const char* cover, const char* added) {
        catalog.add_movie(stream_id, "Alfa", "Drama", {{"stream_icon", cover}, {"added", added}});
    };
    XtreamCatalog first;
    alfa(first, 35097, "http://img.test/a.jpg", "1700000000");
    open(first);
    keep(titled_card("Alfa"));
    XtreamCatalog second;
    alfa(second, 40686, "http://img.test/b.jpg", "1800000000");
    provider.serve(second);
    refresh();
    settle();
    const QVariantMap other = titled_card("Alfa");
    // The premise: it holds the key of the first film's entries.
    ASSERT_EQ(other["progressKey"].toString().toStdString(),
              progress_store.load_source(fingerprint).begin()->first);
    expect_nothing_on(other);

    watch(other, 60);
    controller->salvar_favoritos({other});
    controller->finish_queued_writes();
    settle();

    EXPECT_THAT(progress_store.load_source(fingerprint), testing::SizeIs(2));
    EXPECT_THAT(favorite_store.load_source(fingerprint), testing::SizeIs(2));
    XtreamCatalog both = first;
    alfa(both, 40686, "http://img.test/b.jpg", "1800000000");
    provider.serve(both);
    refresh();
    settle();
    const QVariantMap returned = film_with_cover("http://img.test/a.jpg");
    const QVariantMap saved = film_with_cover("http://img.test/b.jpg");
    EXPECT_EQ(returned["progress"], 0.4);
    EXPECT_EQ(saved["progress"], 0.6);
    QStringList favorites;
    for (const QVariant& card : list("favoritos")) {
        favorites.append(card.toMap()["id"].toString());
    }
    EXPECT_THAT(favorites, testing::UnorderedElementsAre(returned["id"].toString(), saved["id"].toString()));
}

// A record with neither `stream_id` nor `num` is known by its name, which names no film by itself: another
// film of that name and another cover and time added is another film.
TEST_F(EntriesOnTheirTitles, AFilmKnownOnlyByItsNameLendsNothingToAnotherOfThatName)
{
    const auto listed = [](const char* cover, const char* added) {
        return Json{{"stream_id", nullptr}, {"num", nullptr}, {"stream_icon", cover}, {"added", added}};
    };
    open(XtreamCatalog().add_movie(1, "Alfa", "Drama", listed("http://img.test/a.jpg", "1700000000")));
    keep(titled_card("Alfa"));

    provider.serve(
        XtreamCatalog().add_movie(2, "Alfa", "Drama", listed("http://img.test/b.jpg", "1800000000")));
    refresh();
    settle();

    expect_nothing_on(titled_card("Alfa"));
}

// Two namesakes numbered by place change places. What the entry was saved for cannot be read in this run:
// the title that its key names now is another film.
TEST_F(EntriesOnTheirTitles, EvidenceThatCannotBeOpenedPutsNoEntryOnTheTitleNowAtItsKey)
{
    // The time added is each film's own, and moves with it.
    const auto twins = [](const char* first, const char* second) {
        const auto listed = [](const char* cover) {
            return Json{{"stream_id", nullptr},
                        {"stream_icon", cover},
                        {"added", std::string_view(cover).ends_with("1.jpg") ? "1700000001" : "1700000002"}};
        };
        XtreamCatalog catalog;
        catalog.add_movie(1, "Gama (2010)", "Drama", listed(first));
        catalog.add_movie(2, "Gama (2010)", "Drama", listed(second));
        return catalog;
    };
    const QString first = "http://img.test/gama-1.jpg";
    const QString second = "http://img.test/gama-2.jpg";
    open(twins("http://img.test/gama-1.jpg", "http://img.test/gama-2.jpg"));
    ASSERT_FALSE(film_with_cover(first).isEmpty());
    keep(film_with_cover(first));

    provider.serve(twins("http://img.test/gama-2.jpg", "http://img.test/gama-1.jpg"));
    const std::filesystem::path file = folder / EntryEvidenceStore::FILE_NAME;
    std::filesystem::rename(file, folder / "set-aside");
    std::filesystem::create_directory(file); // a file that SQLite cannot open
    restart();
    open();
    settle();

    expect_nothing_on(film_with_cover(second));
}

// The key of a film that left is given to another, which is watched under it. What the key was saved for
// cannot be recorded anew at that save: the record of the film that left must not stand for it.
TEST_F(EntriesOnTheirTitles, AProgressSavedWhileItsEvidenceCannotBeWrittenIsNotTakenForTheFilmBefore)
{
    const QString first = "http://img.test/gama-1.jpg";
    const QString second = "http://img.test/gama-2.jpg";
    const auto listing = [](const std::vector<QString>& covers) {
        XtreamCatalog catalog;
        int id = 0;
        for (const QString& cover : covers) {
            // The time added is each film's own.
            catalog.add_movie(++id, "Gama (2010)", "Drama",
                              {{"stream_id", nullptr},
                               {"stream_icon", cover.toStdString()},
                               {"added", cover.endsWith("1.jpg") ? "1700000001" : "1700000002"}});
        }
        return catalog;
    };
    open(listing({first}));
    keep(film_with_cover(first));
    provider.serve(listing({second})); // the first leaves, another comes at its place
    refresh();
    settle();
    const QVariantMap other = film_with_cover(second);
    ASSERT_EQ(other["progress"], 0.0);
    const std::string key = other["progressKey"].toString().toStdString();
    // The list's own writes are done: the entry of the film that left is recorded as shown nowhere.
    ASSERT_TRUE(wait_until([&] {
        const EntryEvidence recorded = evidence_store.load_source(fingerprint);
        const auto found = recorded.find(EvidenceKey::progress(key));
        return found != recorded.end() && !found->second.shown;
    }));

    const std::filesystem::path file = folder / EntryEvidenceStore::FILE_NAME;
    std::filesystem::rename(file, folder / "set-aside");
    std::filesystem::create_directory(file);
    // The 40% of the film that left cannot be set aside with what it was saved for: the save is refused and
    // told, rather than written over it.
    const QSignalSpy told(controller.get(), &CatalogController::bibliotecaNaoSalva);
    watch(other, 70);
    controller->finish_queued_writes();
    settle();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.front().front().toString(),
              "Não foi possível salvar o progresso. Onde você parou não será "
              "lembrado depois que o programa for fechado.");
    restart(); // as quitting does: the queued writes end
    ASSERT_EQ(progress_store.load_source(fingerprint)[key].position_ms, 40'000);
    std::filesystem::remove(file);
    std::filesystem::rename(folder / "set-aside", file);

    open(listing({second, first})); // the first comes back
    settle();

    EXPECT_NE(film_with_cover(first)["progress"], 0.7) << "the 70% is of the other film";
    EXPECT_NE(film_with_cover(second)["progress"], 0.4) << "the 40% is of the first film";
}

// Films are often added in batches, at one time. A film that leaves and another of its name and year, of
// another stream and another cover, added at the same time, are two films.
TEST_F(EntriesOnTheirTitles, AFilmOfAnotherCoverAddedAtTheSameTimeTakesNothingOfOneThatLeft)
{
    const auto listing = [](int id, const char* cover) {
        return XtreamCatalog().add_movie(id, "Gama (2010)", "Drama",
                                         {{"stream_icon", cover}, {"added", "1700000000"}});
    };
    open(listing(5, "http://img.test/gama-1.jpg"));
    keep(titled_card("Gama (2010)"));

    provider.serve(listing(6, "http://img.test/gama-2.jpg"));
    refresh();
    settle();

    expect_nothing_on(titled_card("Gama (2010)"));
}

// An earlier version kept the entry under the key of its place and nothing beside it; its snapshot, opened
// first after the upgrade, shows the list as that version did. The list that comes next gives stream ids,
// and the namesakes other ones than their places.
TEST_F(EntriesOnTheirTitles, AnEntryOfAnEarlierVersionShownFromItsSnapshotStaysWithItsTitleAtTheNextList)
{
    const std::string first = "http://img.test/gama-1.jpg";
    const std::string second = "http://img.test/gama-2.jpg";
    const auto twins = [&](bool by_place) {
        XtreamCatalog catalog;
        int place = 0;
        for (const std::string& cover : by_place ? std::vector{first, second} : std::vector{second, first}) {
            Json listed = {{"stream_icon", cover}, {"added", cover == first ? "1700000001" : "1700000002"}};
            if (by_place) {
                listed["stream_id"] = nullptr;
            }
            catalog.add_movie(++place, "Gama (2010)", "Drama", listed);
        }
        return catalog;
    };
    open(twins(true));
    keep(film_with_cover(QString::fromStdString(first)));
    reopen_as_an_earlier_version_left_it();
    ASSERT_EQ(film_with_cover(QString::fromStdString(first))["progress"], 0.4);

    provider.serve(twins(false));
    refresh();
    settle();

    expect_nothing_on(film_with_cover(QString::fromStdString(second)));
}

// Namesakes numbered by place that nothing tells apart, as an earlier version left them: its snapshot, opened
// first after the upgrade, shows the entry on the one at its key's place. Once one of them leaves, the one
// left at the first place may be either.
TEST_F(EntriesOnTheirTitles, AnEntryOfAnEarlierVersionOnOneOfNamesakesShowsNowhereOnceOneOfThemLeaves)
{
    const auto namesakes = [](int count) {
        XtreamCatalog catalog;
        for (int place = 1; place <= count; ++place) {
            catalog.add_movie(place, "Gama (2010)", "Drama",
                              {{"stream_id", nullptr}, {"added", "1700000000"}});
        }
        return catalog;
    };
    open(namesakes(2));
    keep(list("filmes").value(0).toMap());
    const QString key = list("filmes").value(0).toMap()["progressKey"].toString();
    reopen_as_an_earlier_version_left_it();
    const auto progress_on_key = [&] {
        for (const QVariant& film : list("filmes")) {
            if (film.toMap()["progressKey"] == key) {
                return film.toMap()["progress"];
            }
        }
        return QVariant();
    };
    ASSERT_EQ(progress_on_key(), 0.4) << "shown as the earlier version showed it";

    provider.serve(namesakes(1));
    refresh();
    settle();

    expect_nothing_on(list("filmes").value(0).toMap());
}

// A playlist's series without a series id or a guide id is known by its name; its episodes by their
// addresses. A cover given another token is the same series, and the episode at the same address the same
// episode.
TEST_F(EntriesOnTheirTitles, AnEpisodeAtItsAddressKeepsItsProgressWhenTheSeriesCoverChanges)
{
    const auto playlist = [](std::string_view cover) {
        std::string text = "#EXTM3U\n";
        for (int number = 1; number <= 2; ++number) {
            text += fmt::format("#EXTINF:-1 type=\"series\" tvg-logo=\"{}\" group-title=\"Séries\","
                                "Mar Aberto S01E{:02}\nhttp://tv.test/620{}.mp4\n",
                                cover, number, number);
        }
        return m3u::build_catalog(text, "Lista", m3u::Origin::Download);
    };
    controller->aplicar_catalogo(playlist("http://img.test/mar.jpg?t=1"), fingerprint);
    const QString series = list("series").value(0).toMap()["id"].toString();
    const QString key = QString("episode:%1:s1:e2").arg(series);
    watch({{"progressKey", key}}, 40);
    controller->finish_queued_writes();
    ASSERT_EQ(list("continuarAssistindoSeries").value(0).toMap()["resumeEpisodeKey"], key);

    restart();
    controller->aplicar_catalogo(playlist("http://img.test/mar.jpg?t=2"), fingerprint);
    settle();
    controller->finish_queued_writes();

    ASSERT_EQ(list("series").value(0).toMap()["id"].toString(), series) << "the key is the same";
    EXPECT_EQ(list("continuarAssistindoSeries").value(0).toMap()["resumeEpisodeKey"], key);
}

// An episode put in first moves the others' names and numbers on, at unchanged addresses: the one watched
// cannot be told from an episode whose address was dealt anew, and shows its progress nowhere. Nor may the
// series' card in the rows go on with it, or with the episode now under its key.
TEST_F(EntriesOnTheirTitles, AnEpisodePutInFirstLeavesTheSeriesNothingToGoOnWith)
{
    const auto playlist = [](bool put_in_first) {
        std::string text = "#EXTM3U\n";
        const int first = put_in_first ? 0 : 1;
        for (int address = first; address <= 3; ++address) {
            text += fmt::format("#EXTINF:-1 type=\"series\" group-title=\"Séries\","
                                "Mar Aberto S01E{:02}\nhttp://tv.test/620{}.mp4\n",
                                address - first + 1, address);
        }
        return m3u::build_catalog(text, "Lista", m3u::Origin::Download);
    };
    controller->aplicar_catalogo(playlist(false), fingerprint);
    const QString series = list("series").value(0).toMap()["id"].toString();
    const QString key = QString("episode:%1:s1:e2").arg(series);
    watch({{"progressKey", key}}, 15);
    controller->finish_queued_writes();
    ASSERT_TRUE(wait_until([&] {
        return evidence_store.load_source(fingerprint).contains(EvidenceKey::progress(key.toStdString()));
    }));
    ASSERT_EQ(list("continuarAssistindoSeries").value(0).toMap()["resumeEpisodeKey"], key);

    restart();
    controller->aplicar_catalogo(playlist(true), fingerprint);
    settle();
    controller->finish_queued_writes();
    QCoreApplication::processEvents();

    ASSERT_EQ(list("series").value(0).toMap()["id"].toString(), series);
    for (const char* row : {"continuarAssistindoSeries", "continuarAssistindoTodos"}) {
        for (const QVariant& card : list(row)) {
            EXPECT_NE(card.toMap()["id"].toString(), series) << row;
        }
    }
    for (const QVariant& episode : list("series").value(0).toMap()["episodeItems"].toList()) {
        EXPECT_EQ(episode.toMap()["progress"], 0.0) << episode.toMap()["title"].toString().toStdString();
    }
}

// A provider that lists one film twice in one category: the two listings bear one stream id and one key,
// and are one film to the user, not namesakes that nothing tells apart. Imported again under other stream
// ids, it is found by its whole name, as a film listed once is.
TEST_F(EntriesOnTheirTitles, AFilmListedTwiceInOneCategoryIsFoundAgainUnderAnotherStreamId)
{
    const auto listing = [](int first) {
        const Json listed{{"stream_icon", "http://img.test/lobo.jpg"}, {"added", "1700000000"}};
        return XtreamCatalog()
            .add_movie(first, "Alfa", "Drama")
            .add_movie(first + 1, "Lobo", "Drama", listed)
            .add_movie(first + 1, "Lobo", "Drama", listed)
            .add_movie(first + 2, "Gama", "Drama");
    };
    open(listing(100));
    keep(card("filmes", 101));

    provider.serve(listing(500));
    refresh();
    settle();
    controller->finish_queued_writes();

    EXPECT_EQ(card("filmes", 501)["progress"], 0.4);
    EXPECT_EQ(titles("favoritos"), QStringList{"Lobo"});
    EXPECT_EQ(titles("continuarAssistindoFilmes"), QStringList{"Lobo"});
}

// An Xtream episode's key is made of its title and a short digest of its id, and the digests of 290273 and
// 295080 agree: the episode of the other id, in another season and at another address, is another episode.
TEST_F(EntriesOnTheirTitles, AnEpisodeOfAnotherIdWhoseKeyIsTheSameTakesNothing)
{
    const auto listing = [](int season, int number) {
        return XtreamCatalog().add_series(29, "Longa Série", "Drama",
                                          {{.season = season, .number = number, .title = "Piloto"}});
    };
    ASSERT_EQ(XtreamCatalog::episode_id(29, 2, 73), 290273);
    ASSERT_EQ(stable_identifier("episode", "290273", "Piloto"),
              stable_identifier("episode", "295080", "Piloto"));
    open(listing(2, 73));
    open_series(29);
    const QVariantMap first = map("serieDetalhada")["episodeItems"].toList().value(0).toMap();
    watch(first, 40);
    const std::string key = first["progressKey"].toString().toStdString();
    ASSERT_TRUE(wait_until([&] { return progress_store.load_source(fingerprint).contains(key); }));
    ASSERT_TRUE(wait_until(
        [&] { return evidence_store.load_source(fingerprint).contains(EvidenceKey::progress(key)); }));

    provider.serve(listing(50, 80)); // the first taken down, another put up
    restart();
    open();
    open_series(29);
    settle();

    const QVariantMap other = map("serieDetalhada")["episodeItems"].toList().value(0).toMap();
    ASSERT_EQ(other["season"], 50);
    EXPECT_EQ(other["progress"], 0.0);
}

// Erasing the library of a list stops at a store that cannot be written: what it keeps keeps what it was
// saved for. Numbered by place, two namesakes then change places.
TEST_F(EntriesOnTheirTitles, AnEraseThatFailsLeavesNoEntryWithoutWhatItWasSavedFor)
{
    const std::string first = "http://img.test/gama-1.jpg";
    const std::string second = "http://img.test/gama-2.jpg";
    const auto twins = [&](const std::string& one, const std::string& other) {
        XtreamCatalog catalog;
        for (const std::string& cover : {one, other}) {
            catalog.add_movie(0, "Gama (2010)", "Drama",
                              {{"stream_id", nullptr},
                               {"stream_icon", cover},
                               {"added", cover == first ? "1700000001" : "1700000002"}});
        }
        return catalog;
    };
    open(twins(first, second));
    keep(film_with_cover(QString::fromStdString(first)));
    const std::filesystem::path file = folder / FavoriteStore::FILE_NAME;
    std::filesystem::rename(file, folder / "set-aside");
    std::filesystem::create_directory(file);
    bool erased = true;
    const QMetaObject::Connection told =
        QObject::connect(controller.get(), &CatalogController::resetDeDadosConcluido,
                         [&](bool done, const QString&) { erased = done; });
    controller->resetar_dados_locais();
    controller->finish_queued_writes();
    QCoreApplication::processEvents();
    QObject::disconnect(told);
    ASSERT_FALSE(erased);
    std::filesystem::remove(file);
    std::filesystem::rename(folder / "set-aside", file);

    provider.serve(twins(second, first));
    refresh();
    settle();

    expect_nothing_on(film_with_cover(QString::fromStdString(second)));
}

// The key of a film that left names another, whose entry it held shows nowhere. The other film is watched
// and made a favourite while a refresh of the same list is being prepared: the list shows it as before.
TEST_F(EntriesOnTheirTitles, WhatIsSavedWhileAnUnchangedListIsPreparedShowsOnceItIsShown)
{
    const auto listing = [](const char* cover) {
        return XtreamCatalog().add_movie(1, "Gama (2010)", "Drama",
                                         {{"stream_id", nullptr}, {"stream_icon", cover}, {"added", cover}});
    };
    open(listing("http://img.test/gama-1.jpg"));
    keep(titled_card("Gama (2010)"));
    provider.serve(listing("http://img.test/gama-2.jpg")); // the first leaves, another comes at its place
    refresh();
    settle();
    controller->finish_queued_writes();
    const QVariantMap other = titled_card("Gama (2010)");
    ASSERT_EQ(other["progress"], 0.0);

    PreparedCatalog prepared = controller->preparar_catalogo(download(), fingerprint);
    // The first film's favourite, which the key held, is set aside by the save: it stays, as a favourite of
    // a film that the list no longer holds.
    const auto favorites = [&] {
        QStringList ids;
        for (const QVariant& card : list("favoritos")) {
            ids.append(card.toMap()["id"].toString());
        }
        return ids;
    };
    watch(other, 70);
    controller->salvar_favoritos({other});
    ASSERT_EQ(titled_card("Gama (2010)")["progress"], 0.7);
    ASSERT_THAT(favorites(), testing::AllOf(testing::SizeIs(2), testing::Contains(other["id"].toString())));
    controller->aplicar_catalogo_preparado(std::move(prepared), true);
    settle();
    controller->finish_queued_writes();
    QCoreApplication::processEvents();

    EXPECT_EQ(titled_card("Gama (2010)")["progress"], 0.7);
    EXPECT_THAT(favorites(), testing::AllOf(testing::SizeIs(2), testing::Contains(other["id"].toString())));
    EXPECT_EQ(titles("favoritos"), (QStringList{"Gama (2010)", "Gama (2010)"}));
}

// Two namesakes numbered by place, told apart by their covers and times added, change places: their entries
// trade keys. A player opened on the first before the change reports the key it was given then, which names
// the other film now: its saves go to its own film.
TEST_F(EntriesOnTheirTitles, APlayerOpenedBeforeTwoNamesakesTradeKeysSavesOnItsOwnFilm)
{
    const QString first = "http://img.test/gama-1.jpg";
    const QString second = "http://img.test/gama-2.jpg";
    const auto twins = [&](const QString& one, const QString& other) {
        XtreamCatalog catalog;
        for (const QString& cover : {one, other}) {
            catalog.add_movie(cover == one ? 1 : 2, "Gama (2010)", "Drama",
                              {{"stream_id", nullptr},
                               {"stream_icon", cover.toStdString()},
                               {"added", cover == first ? "1700000001" : "1700000002"}});
        }
        return catalog;
    };
    open(twins(first, second));
    watch(film_with_cover(second), 20);
    const QVariantMap played = film_with_cover(first);
    controller->set_playback_active(true);
    watch(played, 10);
    controller->finish_queued_writes();

    provider.serve(twins(second, first));
    refresh();
    settle();
    controller->finish_queued_writes();
    ASSERT_EQ(film_with_cover(second)["progressKey"], played["progressKey"]) << "the keys traded";
    ASSERT_EQ(film_with_cover(second)["progress"], 0.2);
    watch(played, 40); // the player's next save, of the first film
    controller->set_playback_active(false);
    controller->finish_queued_writes();
    settle();

    EXPECT_EQ(film_with_cover(first)["progress"], 0.4);
    EXPECT_EQ(film_with_cover(second)["progress"], 0.2);
}

// A player opened on a film that the next list takes down reports the key that it was given then, which names
// another film now: one that the list moved there (a playlist film given the first one's tvg-id), or one that
// took the stream id under a name of no slug. Its saves go under a key of their own, and what is kept for the
// other film stays as it was, also through a second list, which knows the key only as the other film's.
TEST_F(EntriesOnTheirTitles, APlayerOpenedOnAFilmThatLeavesWritesOverNothingUnderTheKeyThatItHolds)
{
    struct Story {
        const char* name;
        std::function<void()> first;
        std::function<void()> next;
        QString played_cover;
        QString other_cover;
        bool other_saved;  ///< whether the other film holds an entry of its own
        bool played_saved; ///< whether the player saved before the list came
    };
    const auto playlist = [&](const std::string& text) {
        controller->aplicar_catalogo(m3u::build_catalog("#EXTM3U\n" + text, "Lista", m3u::Origin::Download),
                                     fingerprint);
    };
    const auto film = [](int stream_id, const char* name, const char* cover, const char* added) {
        return XtreamCatalog().add_movie(stream_id, name, "Drama",
                                         {{"stream_icon", cover}, {"added", added}});
    };
    const Story stories[] = {
        {"a playlist film given the tvg-id of the one played",
         [&] {
             playlist("#EXTINF:-1 type=\"movie\" tvg-id=\"d1\" tvg-logo=\"http://img.test/a.jpg\",Duna\n"
                      "http://tv.test/1.mp4\n"
                      "#EXTINF:-1 type=\"movie\" tvg-id=\"d2\" tvg-logo=\"http://img.test/b.jpg\",Duna\n"
                      "http://tv.test/2.mp4\n");
         },
         [&] {
             playlist("#EXTINF:-1 type=\"movie\" tvg-id=\"d1\" tvg-logo=\"http://img.test/b.jpg\",Duna\n"
                      "http://tv.test/2.mp4\n");
         },
         "http://img.test/a.jpg", "http://img.test/b.jpg", true, false},
        {"a film of another script given the stream id of the one played",
         [&] { open(film(16, "東京物語", "http://img.test/a.jpg", "1700000001")); },
         [&] {
             provider.serve(film(16, "حب", "http://img.test/b.jpg", "1700000099"));
             refresh();
         },
         "http://img.test/a.jpg", "http://img.test/b.jpg", false, true},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        begin_story(story.first);
        if (story.other_saved) {
            watch(film_with_cover(story.other_cover), 50);
        }
        const QVariantMap played = film_with_cover(story.played_cover);
        ASSERT_FALSE(played.isEmpty());
        controller->set_playback_active(true);
        if (story.played_saved) {
            watch(played, 10);
        }
        controller->finish_queued_writes();

        story.next();
        settle();
        controller->finish_queued_writes();
        ASSERT_EQ(film_with_cover(story.other_cover)["progressKey"], played["progressKey"])
            << "the key names the other film";
        watch(played, 70); // the player's next save, of the film that left
        controller->finish_queued_writes();
        // The same list again, which knows the key only as the other film's: the player's film was nowhere in
        // the list before it too.
        story.next();
        settle();
        controller->finish_queued_writes();
        watch(played, 80);
        controller->set_playback_active(false);
        controller->finish_queued_writes();
        settle();

        EXPECT_EQ(film_with_cover(story.other_cover)["progress"], story.other_saved ? 0.5 : 0.0);
        const ProgressRecords stored = progress_store.load_source(fingerprint);
        EXPECT_THAT(stored, testing::SizeIs(story.other_saved ? 2 : 1));
        EXPECT_TRUE(std::ranges::any_of(stored, [](const auto& entry) {
            return entry.second.position_ms == 80 * entry.second.duration_ms / 100;
        })) << "the player's last save is kept";
        restart();
        story.next();
        settle();
        EXPECT_EQ(film_with_cover(story.other_cover)["progress"], story.other_saved ? 0.5 : 0.0)
            << "once opened again";
    }
}

// The same player's film, whose entry the list set aside for the other film's under the key: the player's
// saves go on under that key of its own, one record of the film beside the other film's, with what it was
// saved for.
TEST_F(EntriesOnTheirTitles, APlayerWhoseFilmWasSetAsideSavesOverItsOwnEntryAlone)
{
    const auto playlist = [&](const std::string& text) {
        controller->aplicar_catalogo(m3u::build_catalog("#EXTM3U\n" + text, "Lista", m3u::Origin::Download),
                                     fingerprint);
        settle();
        controller->finish_queued_writes();
    };
    playlist("#EXTINF:-1 type=\"movie\" tvg-id=\"d1\" tvg-logo=\"http://img.test/a.jpg\",Duna\n"
             "http://tv.test/1.mp4\n"
             "#EXTINF:-1 type=\"movie\" tvg-id=\"d2\" tvg-logo=\"http://img.test/b.jpg\",Duna\n"
             "http://tv.test/2.mp4\n");
    watch(film_with_cover("http://img.test/b.jpg"), 50);
    const QVariantMap played = film_with_cover("http://img.test/a.jpg");
    controller->set_playback_active(true);
    watch(played, 10);
    controller->finish_queued_writes();

    // Gone, and the other film given its tvg-id: the key that the player holds is the other film's now.
    playlist("#EXTINF:-1 type=\"movie\" tvg-id=\"d1\" tvg-logo=\"http://img.test/b.jpg\",Duna\n"
             "http://tv.test/2.mp4\n");
    watch(played, 20);
    watch(played, 30);
    controller->set_playback_active(false);
    controller->finish_queued_writes();

    EXPECT_EQ(film_with_cover("http://img.test/b.jpg")["progress"], 0.5);
    const ProgressRecords stored = progress_store.load_source(fingerprint);
    EXPECT_THAT(stored, testing::SizeIs(2)) << "one record of each film";
    const auto last = std::ranges::find_if(stored, [](const auto& entry) {
        return entry.second.position_ms == 30 * entry.second.duration_ms / 100;
    });
    ASSERT_NE(last, stored.end()) << "the player's last save";
    // Its evidence is of that save, or the next list would take the record for one of another title.
    const EntryEvidence evidence = evidence_store.load_source(fingerprint);
    const auto recorded = evidence.find(EvidenceKey::progress(last->first));
    ASSERT_NE(recorded, evidence.end());
    EXPECT_EQ(recorded->second.cover, "http://img.test/a.jpg");
    EXPECT_EQ(recorded->second.saved_position_ms, last->second.position_ms);
}

// A player stays open on a film while one list takes the film down and the next one follows. Its key is no
// key of the later lists: another film that took it meanwhile (a namesake of the dummy guide id at the
// address that came first, or a namesake re-imported under its stream id) keeps its own entry, and the film
// back as it was takes the player's saves, shown at once.
TEST_F(EntriesOnTheirTitles, APlayerLeftOpenWhileItsFilmLeavesAndAListFollowsSavesOnNoOtherFilm)
{
    struct Story {
        const char* name;
        std::function<void()> first;
        std::function<void()> without;
        std::function<void()> then;
        QString other_cover;      ///< of the other film, which holds 50% of its own; empty for none
        QString played_cover_now; ///< of the film played, in the last list; empty where it is not listed
    };
    const auto playlist = [&](const std::string& text) {
        controller->aplicar_catalogo(m3u::build_catalog("#EXTM3U\n" + text, "Lista", m3u::Origin::Download),
                                     fingerprint);
    };
    const std::string filmes = "#EXTINF:-1 type=\"movie\" tvg-id=\"0\" tvg-logo=\"http://img.test/a.jpg\" "
                               "group-title=\"Filmes\",Matrix\nhttp://tv.test/12.mp4\n";
    const std::string four_k = "#EXTINF:-1 type=\"movie\" tvg-id=\"0\" tvg-logo=\"http://img.test/b.jpg\" "
                               "group-title=\"4K\",Matrix\nhttp://tv.test/61.mp4\n";
    const std::string duna = "#EXTINF:-1 type=\"movie\" tvg-id=\"0\" group-title=\"Filmes\",Duna\n"
                             "http://tv.test/10.mp4\n";
    const auto films = [&](std::initializer_list<std::pair<int, const char*>> listed) {
        XtreamCatalog catalog;
        for (const auto& [stream_id, which] : listed) {
            const bool the_4k = std::string_view(which) == "4K";
            catalog.add_movie(stream_id, "Matrix", which,
                              {{"stream_icon", the_4k ? "http://img.test/b.jpg" : "http://img.test/a.jpg"},
                               {"added", the_4k ? "1690000000" : "1600000000"}});
        }
        return catalog.add_movie(10, "Duna", "Filmes");
    };
    const Story stories[] = {
        {"a playlist of one dummy guide id, the list as it was", [&] { playlist(filmes + four_k + duna); },
         [&] { playlist(four_k + duna); }, [&] { playlist(filmes + four_k + duna); }, "http://img.test/b.jpg",
         "http://img.test/a.jpg"},
        {"a namesake re-imported under the stream id of the film played",
         [&] {
             open(films({{12, "Filmes"}, {61, "4K"}}));
         },
         [&] {
             provider.serve(films({{61, "4K"}}));
             refresh();
         },
         [&] {
             provider.serve(films({{12, "4K"}}));
             refresh();
         },
         "http://img.test/b.jpg", ""},
        {"the list as it was",
         [&] {
             open(films({{12, "Filmes"}}));
         },
         [&] {
             provider.serve(films({}));
             refresh();
         },
         [&] {
             provider.serve(films({{12, "Filmes"}}));
             refresh();
         },
         "", "http://img.test/a.jpg"},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        begin_story(story.first);
        if (!story.other_cover.isEmpty()) {
            watch(film_with_cover(story.other_cover), 50);
        }
        const QVariantMap played = film_with_cover("http://img.test/a.jpg");
        ASSERT_FALSE(played.isEmpty());
        controller->set_playback_active(true);
        watch(played, 10);
        controller->finish_queued_writes();
        for (const auto& [list, percent] : {std::pair{story.without, 20}, std::pair{story.then, 30}}) {
            list();
            settle();
            controller->finish_queued_writes();
            watch(played, percent);
            controller->finish_queued_writes();
        }
        if (!story.other_cover.isEmpty()) {
            EXPECT_EQ(film_with_cover(story.other_cover)["progress"], 0.5);
        }
        if (!story.played_cover_now.isEmpty()) {
            EXPECT_EQ(film_with_cover(story.played_cover_now)["progress"], 0.3) << "shown at once";
        }
        controller->set_playback_active(false);
        controller->finish_queued_writes();
        const ProgressRecords stored = progress_store.load_source(fingerprint);
        EXPECT_EQ(std::ranges::count_if(stored,
                                        [](const auto& entry) {
                                            return entry.second.position_ms == entry.second.duration_ms / 2;
                                        }),
                  story.other_cover.isEmpty() ? 0 : 1)
            << "the other film's record";
        EXPECT_TRUE(std::ranges::any_of(stored, [](const auto& entry) {
            return entry.second.position_ms == 30 * entry.second.duration_ms / 100;
        })) << "the player's last save";
    }
}

// A player keeps the keys of the list that it was opened on, and a playlist's episode is known by its season
// and number. A list that comes while it plays puts an episode first: the key that it holds names another
// episode now, which was never played, and its saves show nowhere there.
TEST_F(EntriesOnTheirTitles, APlayerOpenedBeforeAnEpisodeIsPutInFirstSavesNothingOnTheOneNowAtItsNumber)
{
    const auto playlist = [](std::initializer_list<int> addresses) {
        std::string text = "#EXTM3U\n";
        int number = 0;
        for (const int address : addresses) {
            text += fmt::format("#EXTINF:-1 type=\"series\" group-title=\"Séries\",Mar Aberto S01E{:02}\n"
                                "http://tv.test/{}.mp4\n",
                                ++number, address);
        }
        return m3u::build_catalog(text, "Lista", m3u::Origin::Download);
    };
    controller->aplicar_catalogo(playlist({6201, 6202}), fingerprint);
    const QString series = list("series").value(0).toMap()["id"].toString();
    const QString played = QString("episode:%1:s1:e2").arg(series); // at 6202
    controller->set_playback_active(true);
    watch({{"progressKey", played}}, 10);
    controller->finish_queued_writes();

    controller->aplicar_catalogo(playlist({6200, 6201, 6202}), fingerprint);
    settle();
    controller->finish_queued_writes();
    ASSERT_EQ(list("series").value(0).toMap()["id"].toString(), series) << "the key is the same";
    watch({{"progressKey", played}}, 40); // the player's next save, of the episode at 6202
    controller->set_playback_active(false);
    controller->finish_queued_writes();
    settle();

    // Its key names the episode at 6201 now.
    const auto resumed = [&] {
        QStringList keys;
        for (const QVariant& card : list("continuarAssistindoSeries")) {
            keys << card.toMap()["resumeEpisodeKey"].toString();
        }
        return keys;
    };
    EXPECT_THAT(resumed(), testing::Not(testing::Contains(played))) << "shown on the episode at 6201";
    restart();
    controller->aplicar_catalogo(playlist({6200, 6201, 6202}), fingerprint);
    settle();
    controller->finish_queued_writes();
    EXPECT_THAT(resumed(), testing::Not(testing::Contains(played)))
        << "shown on the episode at 6201 once opened again";
}

// Two films under one stream id whose names make no slug: each keeps its own entries, through a reorder too.
TEST_F(EntriesOnTheirTitles, TwoFilmsOfOneStreamIdWhoseNamesMakeOneKeyKeepTheirOwnEntries)
{
    const auto listing = [](const char* first, const char* second) {
        XtreamCatalog catalog;
        catalog.add_movie(5, first, "Drama");
        catalog.add_movie(5, second, "Drama");
        return catalog;
    };
    open(listing("東京物語", "七人の侍"));
    keep(titled_card("東京物語"));
    expect_nothing_on(titled_card("七人の侍"));

    provider.serve(listing("七人の侍", "東京物語"));
    refresh();
    settle();

    EXPECT_EQ(titled_card("東京物語")["progress"], 0.4);
    expect_nothing_on(titled_card("七人の侍"));
    EXPECT_THAT(titles("favoritos"), testing::ElementsAre("東京物語"));
}

// An episode withheld when its series' details came, the id of its key given to another: the same list
// opened again reads its record afresh, withholds it again, and a save on the episode now at the key sets it
// aside.
TEST_F(EntriesOnTheirTitles, AnEpisodeWithheldInTheListBeforeIsKeptWhenTheOneNowAtItsKeyIsWatched)
{
    using Episode = XtreamCatalog::Episode;
    const auto listing = [](std::vector<Episode> episodes) {
        return XtreamCatalog().add_series(7, "Mar Aberto", "Drama", episodes);
    };
    const auto third = [this] { return map("serieDetalhada")["episodeItems"].toList().value(2).toMap(); };
    open(listing({{.number = 1, .title = "Mar Aberto S01E01", .id = 11, .added = "1690000300"},
                  {.number = 2, .title = "Mar Aberto S01E02", .id = 12, .added = "1690000360"},
                  {.number = 3, .title = "Mar Aberto S01E03", .id = 4, .added = "1690000420"}}));
    open_series(7);
    const QVariantMap watched = third();
    watch(watched, 40);
    const std::string key = watched["progressKey"].toString().toStdString();
    ASSERT_TRUE(wait_until([&] { return progress_store.load_source(fingerprint).contains(key); }));

    // Re-imported: the watched episode is 8 now, and 4 another, that a new first episode brings to the third
    // place and the key of the watched one.
    const std::vector<Episode> moved = {
        {.number = 1, .title = "Mar Aberto S01E01", .id = 21, .added = "1690000480"},
        {.number = 2, .title = "Mar Aberto S01E02", .id = 11, .added = "1690000300"},
        {.number = 3, .title = "Mar Aberto S01E03", .id = 4, .added = "1690000360"},
        {.number = 4, .title = "Mar Aberto S01E04", .id = 8, .added = "1690000420"}};
    for (int list = 0; list < 3; ++list) {
        open(listing(moved));
        open_series(7);
        settle();
        controller->finish_queued_writes();
        ASSERT_EQ(third()["progressKey"].toString().toStdString(), key) << list;
        EXPECT_EQ(third()["progress"], 0.0) << list;
    }
    watch(third(), 70);
    controller->finish_queued_writes();

    const ProgressRecords stored = progress_store.load_source(fingerprint);
    EXPECT_EQ(stored.size(), 2) << "the 40% of the episode that left is kept";
}

// Two series of one name in two groups, under the guide id that every entry of the list carries: the key of
// each is its place among them, which a reorder hands to the other. The watched episode of one, found at its
// address, takes the key of the other's episode that left: that entry goes under a spare key, and is kept.
TEST_F(EntriesOnTheirTitles, AnEpisodeFoundAtItsAddressTakesTheKeyOfAnotherSeriesEpisodeThatLeft)
{
    const auto entry = [](const char* group, const char* series, int number, int address) {
        return fmt::format(
            "#EXTINF:-1 tvg-id=\"0\" group-title=\"{}\" series-id=\"{}\",Mar Aberto S01E{:02}\n"
            "http://tv.test/series/{}.mp4\n",
            group, series, number, address);
    };
    const std::string home = entry("Séries", "mar-aberto", 1, 6201);
    const std::string abroad = entry("Séries Portugal", "mar-aberto-pt", 1, 6301);
    const auto publish = [&](const std::string& text) {
        controller->aplicar_catalogo(m3u::build_catalog("#EXTM3U\n" + text, "Lista", m3u::Origin::Download),
                                     fingerprint);
        settle();
        controller->finish_queued_writes();
        settle();
    };
    const auto episode_at = [this](int address) {
        for (const QVariant& series : list("series")) {
            for (const QVariant& episode : series.toMap()["episodeItems"].toList()) {
                if (episode.toMap()["streamUrl"].toString().endsWith(QString("/%1.mp4").arg(address))) {
                    return episode.toMap();
                }
            }
        }
        return QVariantMap();
    };
    publish(home + abroad);
    watch(episode_at(6201), 15);
    watch(episode_at(6301), 40);
    controller->finish_queued_writes();
    ASSERT_TRUE(wait_until([&] { return progress_store.load_source(fingerprint).size() == 2; }));

    publish(abroad + entry("Séries", "mar-aberto", 2, 6202));

    ASSERT_FALSE(episode_at(6301).isEmpty());
    EXPECT_DOUBLE_EQ(episode_at(6301)["progress"].toDouble(), 0.40);
    EXPECT_EQ(episode_at(6202)["progress"], 0.0);
    EXPECT_EQ(progress_store.load_source(fingerprint).size(), 2)
        << "the 15% of the episode that left is kept";
}

} // namespace
} // namespace vesko::test
