#include "services/sync/sync_peer.h"
#include "testing/damaged_database.h"

#include "vesko_play/services/sync/library_sync.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vesko::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::SizeIs;

const Favorite SERIES{.id = "series-7", .title = "Dark", .type = "Série"};
const Favorite CHANNEL{.id = "channel-7", .title = "TV", .type = "Canal"};

/// Makes a change of the feed into one that another computer or server might have written.
using Spoil = std::function<void(Json&)>;

Spoil without(const char* key)
{
    return [=](Json& change) { change.erase(key); };
}

Spoil with(const char* key, const Json& value)
{
    return [=](Json& change) { change[key] = value; };
}

class LibrarySyncTest : public testing::Test {
protected:
    void sync_both()
    {
        here.sync();
        there.sync();
    }

    /// Leaves both computers with the same small library, which is returned.
    Library share_a_library()
    {
        here.like(film_favorite(1));
        here.watch(film_key(1), 10);
        here.watch(episode_key(1, 2), 20);
        sync_both();
        return there.library();
    }

    /// From now on the feed's pages pass through `spoil`.
    void spoil_pages(const Spoil& spoil)
    {
        // The stand-in answers on its own threads: it keeps copies.
        server.intercept([spoil](const Request& request, const auto& serve) {
            Reply reply = serve();
            if (request.method != "GET" || !request.path.ends_with("/profile-state")) {
                return reply;
            }
            Json answer = Json::parse(*reply.body);
            spoil(answer);
            return Reply::json(dump_json(answer));
        });
    }

    /// From now on the feed serves the record of `film` of this kind spoiled, and counts how often it does.
    std::shared_ptr<std::atomic<int>> serve_spoiled(int film, std::string_view kind, const Spoil& spoil)
    {
        auto served = std::make_shared<std::atomic<int>>(0);
        spoil_pages([served, spoil, kind = std::string(kind), id = std::to_string(film)](Json& page) {
            for (Json& change : page["changes"]) {
                if (change["contentId"] == id && change["kind"] == kind) {
                    spoil(change);
                    ++*served;
                }
            }
        });
        return served;
    }

    bool is_favorite_on_server(int film) const
    {
        return std::ranges::any_of(server.records(server.profiles("42").at(0).id), [&](const Json& record) {
            return record["contentId"] == std::to_string(film) && record["isFavorite"] == true;
        });
    }

    std::ptrdiff_t tombstones_sent() const
    {
        return std::ranges::count_if(server.pushed_changes(),
                                     [](const Json& sent) { return sent.contains("deleted"); });
    }

    AccountServer server;
    SyncPeer here{server};
    SyncPeer there{server};
};

TEST_F(LibrarySyncTest, ALibraryReachesTheOtherComputerInItsOrderAndIdleSyncsChangeNothing)
{
    server.set_page_size(7);
    const Favorites liked{film_favorite(7), CHANNEL, film_favorite(2), SERIES};
    here.favorites.save_source(here.origin.fingerprint, liked);
    for (int turn = 0; turn < 30; ++turn) {
        here.watch(film_key(turn * 7 % 30), 1000 + turn);
    }
    const std::vector<std::string> order = here.newest_first();

    sync_both();

    const Library arrived = there.library();
    EXPECT_EQ(arrived.favorites, liked);
    EXPECT_EQ(arrived.progress.at(film_key(7)).position_ms, 1001);
    EXPECT_EQ(there.newest_first(), order);
    EXPECT_EQ(here.newest_first(), order);

    const std::size_t sent = server.pushed_changes().size();
    sync_both();
    EXPECT_EQ(there.sync().value().library, arrived);
    EXPECT_EQ(here.library(), arrived);
    EXPECT_EQ(server.pushed_changes().size(), sent);
}

TEST_F(LibrarySyncTest, RemovalsAndOfflineEditsTravelAndTheServerSettlesAConflict)
{
    share_a_library();
    server.intercept([](const Request&, const auto&) { return Reply::empty(503); });
    there.unlike(film_favorite(1));
    there.forget(episode_key(1, 2));
    there.like(CHANNEL);
    there.watch(film_key(1), 222);
    EXPECT_THROW(there.sync(), CatalogConnectionError);
    server.intercept({});
    here.watch(film_key(1), 111);

    sync_both();
    here.sync();

    EXPECT_THAT(here.library().favorites, ElementsAre(CHANNEL));
    EXPECT_THAT(here.library().progress, ElementsAre(Key(film_key(1))));
    EXPECT_EQ(here.library().progress.at(film_key(1)).position_ms, 111);
    EXPECT_EQ(there.library(), here.library());
}

TEST_F(LibrarySyncTest, WhatMatchesNothingTodayIsNotSentAsRemoved)
{
    const Library whole = share_a_library();
    CatalogBundle without_film = numbered_titles();
    without_film.movies.erase(without_film.movies.begin() + 1);

    here.open(without_film);
    here.provider_is_down = true;
    here.sync();
    here.sync();
    there.watch(film_key(1), 0, 0);
    there.sync();

    EXPECT_EQ(tombstones_sent(), 0);
    EXPECT_EQ(here.library(), whole);
    EXPECT_EQ(there.library().progress.at(film_key(1)).position_ms, 10);

    here.unlike(film_favorite(1));
    here.forget(episode_key(1, 2));
    sync_both();
    EXPECT_THAT(there.library().favorites, IsEmpty()) << "a real removal travels all the same";
    EXPECT_THAT(there.library().progress, ElementsAre(Key(film_key(1))));
}

TEST_F(LibrarySyncTest, AChangeForAMissingTitleIsAppliedOnceTheTitleIsBack)
{
    there.open({});
    EXPECT_EQ(share_a_library(), Library());

    there.open(numbered_titles());
    there.sync();

    EXPECT_EQ(there.library(), here.library());
}

TEST_F(LibrarySyncTest, AChangeThatLacksWhatTheLibraryNeedsIsSkippedAndTheRestOfTheSyncGoesOn)
{
    struct Flaw {
        const char* name;
        std::string_view kind;
        Spoil spoil;
    };
    const Flaw flaws[] = {
        {"no duration", PROGRESS_KIND, without("durationMs")},
        {"no position", PROGRESS_KIND, without("positionMs")},
        {"no time", PROGRESS_KIND, without("updatedAt")},
        {"a duration in words", PROGRESS_KIND, with("durationMs", "longa")},
        {"a position that is no number", PROGRESS_KIND, with("positionMs", Json::object())},
        {"a time out of range", PROGRESS_KIND, with("updatedAt", 1e300)},
        {"a completion in words", PROGRESS_KIND, with("completed", "sim")},
        {"a deletion in words", PROGRESS_KIND, with("deleted", "sim")},
        {"no favourite flag", FAVORITE_KIND, without("isFavorite")},
        {"a favourite flag in words", FAVORITE_KIND, with("isFavorite", "sim")},
    };
    int odd = 0;
    for (const Flaw& flaw : flaws) {
        SCOPED_TRACE(flaw.name);
        const int good = ++odd + 10;
        const int liked_here = odd + 20;
        there.like(film_favorite(odd));
        there.watch(film_key(odd), 10);
        there.sync();
        here.sync();
        // The other computer changes the title, and another one in the same push.
        if (flaw.kind == FAVORITE_KIND) {
            there.unlike(film_favorite(odd));
            there.sync();
            there.like(film_favorite(odd));
        } else {
            there.watch(film_key(odd), 20);
        }
        there.watch(film_key(good), 77);
        there.sync();
        const auto served = serve_spoiled(odd, flaw.kind, flaw.spoil);
        here.like(film_favorite(liked_here));

        EXPECT_NO_THROW(here.sync());
        EXPECT_NO_THROW(here.sync());
        server.intercept({});

        EXPECT_TRUE(is_favorite_on_server(liked_here));
        EXPECT_EQ(*served, 1) << "the cursor moves past it";
        const Library library = here.library();
        const auto position_of = [&](int film) {
            const auto found = library.progress.find(film_key(film));
            return found != library.progress.end() ? found->second.position_ms : -1;
        };
        EXPECT_EQ(position_of(good), 77);
        EXPECT_EQ(position_of(odd), 10);
        EXPECT_THAT(library.favorites, Contains(film_favorite(odd)));
    }
}

TEST_F(LibrarySyncTest, AStoredChangeThatLacksWhatTheLibraryNeedsIsSkippedWhenItsTitleIsBack)
{
    here.open({});
    there.watch(film_key(1), 10);
    there.watch(film_key(2), 20);
    there.sync();
    serve_spoiled(1, PROGRESS_KIND, without("durationMs"));
    here.sync();
    server.intercept({});

    here.open(numbered_titles());
    here.like(film_favorite(3));
    EXPECT_NO_THROW(here.sync());

    EXPECT_THAT(here.library().progress, ElementsAre(Key(film_key(2))));
    EXPECT_TRUE(is_favorite_on_server(3));
}

TEST_F(LibrarySyncTest, AChangeThatTheLibrarySkipsGivesWayToThisComputersEditOfTheTitle)
{
    struct Flaw {
        const char* name;
        std::string_view kind;
        Spoil spoil;
        std::function<void(int film)> change_there;
        std::function<void(int film)> edit_here;
        std::function<bool(const Library&, int film)> holds_edit;
    };
    const Flaw flaws[] = {
        {"a favourite without its flag, removed here", FAVORITE_KIND, without("isFavorite"),
         [&](int film) {
             there.unlike(film_favorite(film));
             there.sync();
             there.like(film_favorite(film));
         },
         [&](int film) { here.unlike(film_favorite(film)); },
         [](const Library& library, int film) {
             return std::ranges::find(library.favorites, film_favorite(film)) == library.favorites.end();
         }},
        {"a progress without its duration, saved here", PROGRESS_KIND, without("durationMs"),
         [&](int film) { there.watch(film_key(film), 20); },
         [&](int film) { here.watch(film_key(film), 30); },
         [](const Library& library, int film) {
             return library.progress.contains(film_key(film))
                    && library.progress.at(film_key(film)).position_ms == 30;
         }},
    };
    int film = 0;
    for (const Flaw& flaw : flaws) {
        SCOPED_TRACE(flaw.name);
        ++film;
        here.like(film_favorite(film));
        here.watch(film_key(film), 10);
        sync_both();
        flaw.change_there(film);
        there.sync();
        flaw.edit_here(film);

        serve_spoiled(film, flaw.kind, flaw.spoil);
        here.sync();
        server.intercept({});
        there.sync();

        EXPECT_TRUE(flaw.holds_edit(here.library(), film));
        EXPECT_TRUE(flaw.holds_edit(there.library(), film)) << "the edit reached the server";
    }
}

TEST_F(LibrarySyncTest, AChangeWithoutItsFlagOrItsOperationIsNeverTakenForTheEchoOfARemovalSentHere)
{
    here.like(film_favorite(1));
    sync_both();
    here.unlike(film_favorite(1));
    // The removal is sent, and refused on the way.
    server.intercept([](const Request& request, const auto& serve) {
        return request.method == "POST" && request.path.ends_with("/profile-state") ? Reply::empty(503)
                                                                                    : serve();
    });
    EXPECT_THROW(here.sync(), CatalogConnectionError);
    server.intercept({});
    there.unlike(film_favorite(1));
    there.sync();
    there.like(film_favorite(1));
    there.sync();

    // Told by its values, a favourite without its flag looks like the removal sent here.
    serve_spoiled(1, FAVORITE_KIND, [](Json& change) {
        change.erase("isFavorite");
        change.erase("operationId");
    });
    here.sync();
    server.intercept({});
    there.sync();

    EXPECT_THAT(here.library().favorites, IsEmpty());
    EXPECT_THAT(there.library().favorites, IsEmpty()) << "the removal reached the server";
}

TEST_F(LibrarySyncTest, AServerWhoseCursorMovesAtEveryEmptyPageIsNotAskedForPagesForEver)
{
    here.like(film_favorite(1));
    auto answers = std::make_shared<std::atomic<int>>(0);
    server.intercept([answers](const Request& request, const auto& serve) {
        Reply reply = serve();
        if (request.method != "GET" || !request.path.ends_with("/profile-state")) {
            return reply;
        }
        if (++*answers > 50) {
            return Reply::empty(503); // what would otherwise go on for ever
        }
        Json page = Json::parse(*reply.body);
        page.erase("hasMore");
        if (page["changes"].empty()) {
            page["cursor"] = page["cursor"].get<std::int64_t>() + 1;
        }
        return Reply::json(dump_json(page));
    });

    EXPECT_NO_THROW(here.sync());
    EXPECT_TRUE(is_favorite_on_server(1));
    EXPECT_LT(*answers, 50);
}

TEST_F(LibrarySyncTest, APageWrittenInOtherFormsNeverKeepsThisComputersEditsBack)
{
    struct Form {
        const char* name;
        Spoil spoil;
        bool followed; ///< whether the pages still lead to the end of the feed
    };
    const auto more_as = [](const Json& more, const Json& last) -> Spoil {
        return [=](Json& page) { page["hasMore"] = page["hasMore"] == true ? more : last; };
    };
    const Form forms[] = {
        {"flags in words", more_as("true", "false"), true},
        {"flags in digits", more_as("1", "0"), true},
        {"flags as numbers", more_as(1, 0), true},
        {"flags in other words", more_as("sim", "não"), true},
        {"no flag", without("hasMore"), true},
        {"a cursor in text", [](Json& page) { page["cursor"] = text_form(page["cursor"]); }, true},
        {"no changes written as null",
         [](Json& page) {
             if (page["changes"].empty()) {
                 page["changes"] = nullptr;
             }
         },
         true},
        {"no changes written as an object",
         [](Json& page) {
             if (page["changes"].empty()) {
                 page["changes"] = Json::object();
             }
         },
         true},
        {"changes that are no list", with("changes", "nenhuma"), false},
        {"no cursor", without("cursor"), false},
    };
    server.set_page_size(2);
    int film = -1; // the catalogue has 40 films, four for each form
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // Three titles from there take two pages.
        for (int title = 0; title < 3; ++title) {
            there.watch(film_key(++film), 10);
        }
        there.sync();
        const int last_there = film;
        const int liked_here = ++film;
        here.like(film_favorite(liked_here));

        spoil_pages(form.spoil);
        EXPECT_NO_THROW(here.sync());
        EXPECT_NO_THROW(here.sync()); // from the end of the feed, where a page is empty
        server.intercept({});

        EXPECT_TRUE(is_favorite_on_server(liked_here));
        EXPECT_EQ(here.library().progress.contains(film_key(last_there)), form.followed);
    }
}

TEST_F(LibrarySyncTest, TheEmptyStoresOfANewPlaylistVersionAreRefilled)
{
    const Library whole = share_a_library();

    there.origin.fingerprint = "playlist version 2";
    there.sync();
    sync_both();

    EXPECT_EQ(tombstones_sent(), 0);
    EXPECT_EQ(there.library(), whole);
    EXPECT_EQ(here.library(), whole);
}

TEST_F(LibrarySyncTest, AnUnreadableStoreEndsTheSyncBeforeAnythingIsQueued)
{
    const Library whole = share_a_library();
    for (const std::string_view name : {FavoriteStore::FILE_NAME, WatchProgressStore::FILE_NAME}) {
        const std::string sound = files::read(here.folder / name);
        ASSERT_TRUE(std::filesystem::remove(here.folder / name));
        std::filesystem::create_directory(here.folder / name);
        EXPECT_THROW(here.sync(), sqlite::DatabaseError);
        std::filesystem::remove(here.folder / name);
        files::write_atomically(here.folder / name, sound);
    }

    sync_both();

    EXPECT_EQ(tombstones_sent(), 0);
    EXPECT_EQ(here.library(), whole);
}

TEST_F(LibrarySyncTest, AStoreWhoseFileWasLostOrDamagedIsRefilled)
{
    const Library whole = share_a_library();
    struct Loss {
        const char* name;
        std::function<void(const std::filesystem::path&)> lose;
        bool found_by_a_read = false; ///< only a read of the damaged table shows it, and fails
    };
    const Loss losses[] = {
        {"lost", [](const auto& file) { ASSERT_TRUE(std::filesystem::remove(file)); }},
        {"garbage", [](const auto& file) { damage(file, Damage::Garbage); }},
        {"damaged pages", [](const auto& file) { damage(file, Damage::TablePages); }, true},
    };
    for (const Loss& loss : losses) {
        for (const std::string_view name : {FavoriteStore::FILE_NAME, WatchProgressStore::FILE_NAME}) {
            SCOPED_TRACE(fmt::format("{} {}", loss.name, name));
            loss.lose(here.folder / name);
            here.open(numbered_titles());
            if (loss.found_by_a_read) {
                EXPECT_THROW(here.sync(), sqlite::DatabaseError) << "a sync acts on no failed read";
            }

            sync_both();

            EXPECT_EQ(tombstones_sent(), 0);
            EXPECT_EQ(here.library().favorites, whole.favorites);
            EXPECT_THAT(here.library().progress, SizeIs(whole.progress.size()));
        }
    }
}

TEST_F(LibrarySyncTest, OfVersionsThatShareAnIdentifierOnlyTheChosenOneIsInTheLibrary)
{
    CatalogBundle titles = numbered_titles();
    titles.movies[2].provider_id = titles.movies[1].provider_id;
    titles.movies[2].title = std::string(titles.movies[1].title) + " [HD]";
    here.open(titles);
    here.like(film_favorite(2));
    here.watch(film_key(2), 10);
    sync_both();
    there.watch(film_key(1), 20);
    there.sync();
    here.sync();

    EXPECT_THAT(here.library().favorites, ElementsAre(film_favorite(2)));
    ASSERT_THAT(here.library().progress, ElementsAre(Key(film_key(2))));
    EXPECT_EQ(here.library().progress.at(film_key(2)).position_ms, 20);

    there.unlike(film_favorite(1));
    there.forget(film_key(1));
    there.sync();
    here.sync();
    EXPECT_EQ(here.library(), Library());
}

// Two films of two names under one stream id, as a provider's mistake lists them: the identifier names
// neither, and what is kept for each stays on its computer.
TEST_F(LibrarySyncTest, AnIdentifierThatFilmsOfTwoWorksShareNamesNeither)
{
    CatalogBundle titles = numbered_titles();
    titles.movies[2].provider_id = titles.movies[1].provider_id;
    here.open(titles);
    there.open(titles);
    here.like(film_favorite(1));
    here.watch(film_key(2), 10);
    sync_both();
    there.sync();

    EXPECT_EQ(there.library(), Library());
    EXPECT_THAT(here.library().favorites, ElementsAre(film_favorite(1)));
    ASSERT_THAT(here.library().progress, ElementsAre(Key(film_key(2))));
    EXPECT_EQ(here.library().progress.at(film_key(2)).position_ms, 10);
}

// Where the list gives the favourite's title a new key, the catalogue's placing moves it there, and the
// sync follows the move. One that the placing left under its key is not moved by the echo of its own record:
// the title now under its identifier may be another.
TEST_F(LibrarySyncTest, AFavouriteThatTheProviderRenamedKeepsItsPlaceAndIsNotDoubled)
{
    here.favorites.save_source(here.origin.fingerprint, {film_favorite(1), CHANNEL});
    here.sync();
    const Favorite renamed{.id = "film-1-4k", .title = "Filme 1 [4K]", .type = "Filme"};
    CatalogBundle titles = numbered_titles();
    titles.movies[1] = {.id = renamed.id, .provider_id = "1", .title = renamed.title};
    here.open(titles);

    here.sync();

    EXPECT_THAT(here.library().favorites, ElementsAre(film_favorite(1), CHANNEL));
    EXPECT_THAT(server.pushed_changes(), SizeIs(2));
}

TEST_F(LibrarySyncTest, AProfileDeletedWhileItsSyncWaitsForTheProviderIsNotCreatedAgain)
{
    share_a_library();
    const SyncDatabase database(here.folder / SyncDatabase::FILE_NAME);
    here.open(numbered_titles());
    here.while_loading_series = [&] { database.queue_profile_deletion("42", "profile-1"); };

    EXPECT_THROW(here.sync(), std::invalid_argument);

    EXPECT_EQ(database.remote_for_local("42", "profile-1"), std::nullopt);
}

TEST_F(LibrarySyncTest, AnEditBetweenAPushAndItsEchoIsNotAConflict)
{
    enum class Loss { Nothing, Answer, Echo };
    int film = 0;
    for (const bool feed_names_operations : {true, false}) {
        for (const Loss loss : {Loss::Nothing, Loss::Answer, Loss::Echo}) {
            const auto after_push = std::make_shared<std::atomic<int>>(0);
            const Favorite title = film_favorite(++film);
            server.intercept([=, this](const Request& request, const auto& serve) {
                const Reply reply = serve();
                Json answer = Json::parse(*reply.body);
                if (answer.contains("results") && *after_push == 0) {
                    ++*after_push;
                    here.unlike(title);
                    return loss == Loss::Answer ? reply.cut_short() : reply;
                }
                if (request.method == "GET" && *after_push == 1 && ++*after_push && loss == Loss::Echo) {
                    return reply.cut_short();
                }
                if (!feed_names_operations) {
                    for (Json& change : answer["changes"]) {
                        change.erase("operationId");
                    }
                }
                return Reply::json(dump_json(answer));
            });
            here.like(title);

            if (loss == Loss::Nothing) {
                here.sync();
            } else {
                EXPECT_THROW(here.sync(), CatalogConnectionError);
            }
            sync_both();

            EXPECT_THAT(here.library().favorites, IsEmpty()) << "case " << film;
            EXPECT_THAT(there.library().favorites, IsEmpty()) << "case " << film;
        }
    }
}

TEST_F(LibrarySyncTest, SpecialsAndTitlesWithoutAPlainIdentifierStayOnTheirComputer)
{
    CatalogBundle titles = numbered_titles();
    titles.movies[3].provider_id = "http://user:password@host/3";
    here.open(titles);
    here.like(film_favorite(3));
    here.watch(film_key(3), 30);
    here.watch(episode_key(1, 1), 11);
    here.watch(episode_key(0, 1), 99);

    sync_both();

    EXPECT_THAT(server.pushed_changes(), SizeIs(1));
    EXPECT_THAT(there.library().progress, ElementsAre(Key(episode_key(1, 1))));
    EXPECT_EQ(here.library().progress.at(episode_key(1, 1)).position_ms, 11);
    EXPECT_EQ(here.library().progress.at(episode_key(0, 1)).position_ms, 99);
}

TEST_F(LibrarySyncTest, ASeriesIsLoadedOnceAndHandedOverUntilTheCatalogueHasItsEpisodes)
{
    here.watch(episode_key(1, 1), 11);
    here.watch(episode_key(1, 2), 12);
    here.sync();
    there.provider_is_down = true;
    EXPECT_THAT(there.sync().value().series, IsEmpty());
    EXPECT_EQ(there.series_requests, 1);

    there.provider_is_down = false;
    there.sync();
    const LibrarySyncResult result = there.sync().value();
    EXPECT_THAT(result.library.progress, SizeIs(2));
    ASSERT_THAT(result.series, ElementsAre(Key(0)));

    SeriesItem series = there.catalog.series[0];
    series.episode_items = result.series.at(0);
    there.catalog.series.replace(0, series);
    EXPECT_THAT(there.sync().value().series, IsEmpty());
    EXPECT_EQ(there.series_requests, 2);
}

TEST_F(LibrarySyncTest, AnotherSourceIsLeftAloneAndAMalformedOneIsNotSynchronised)
{
    there.origin.source = std::string(64, 'b');
    EXPECT_EQ(share_a_library(), Library());
    EXPECT_EQ(there.series_requests, 0);

    const std::size_t requests = server.http().requests().size();
    there.origin.source = std::string(64, 'A');
    EXPECT_FALSE(there.sync().has_value());
    EXPECT_THAT(server.http().requests(), SizeIs(requests));
}

} // namespace
} // namespace vesko::test
