#include "controllers/login/account_fixture.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace vesko::test {
namespace {

class AccountLibrary : public AccountFixture {
protected:
    /// Makes the first film of the open profile a favourite with some progress, and waits until both reach
    /// the server profile `remote`.
    QVariantMap keep_first_film(const std::string& remote)
    {
        const QVariantMap film = computer["filmes"].toList().at(0).toMap();
        computer.catalog().salvar_favoritos({film});
        computer.catalog().salvar_progresso(
            {{"progressKey", film.value("progressKey")}, {"positionMs", 30'000}, {"durationMs", 100'000}});
        EXPECT_TRUE(wait_until([&] { return server.records(remote).size() == 2; }));
        computer.settle();
        return film;
    }
};

TEST_F(AccountLibrary, ItFollowsTheProfileToASecondComputerAndOutlastsANewPlaylistVersion)
{
    const std::string remote = open_account_profile();
    const QVariantMap film = keep_first_film(remote);

    Computer second(server.api_url());
    sign_in(second);
    for (const int version : {1, 2}) {
        account.playlist_version = version;
        server.put_account(account);
        for (Computer* each : {&second, &computer}) {
            ASSERT_TRUE(each->open("profile-1").ok);
            each->settle();
            const QStringList title{film.value("title").toString()};
            EXPECT_EQ(column((*each)["favoritos"], "title"), title) << "version " << version;
            EXPECT_EQ(column((*each)["continuarAssistindoFilmes"], "title"), title) << "version " << version;
        }
    }
    EXPECT_THAT(server.pushed_changes(), testing::SizeIs(2));
}

TEST_F(AccountLibrary, WhatWasSavedWhileTheServerWasAwayReachesItOnceTheAccountAnswersOrIsSignedInAgain)
{
    const std::string remote = open_account_profile();
    const QVariantList films = computer["filmes"].toList();
    const std::function<void()> returns[] = {
        [&] { EXPECT_TRUE(computer.outcome_of([&] { login().restaurar_conta(); }).ok); },
        [&] {
            login().sair_conta();
            sign_in(computer);
        },
    };

    QVariantList favourites;
    for (const auto& come_back : returns) {
        server.http().stop();
        favourites.append(films.at(favourites.size()));
        computer.catalog().salvar_favoritos(favourites);
        computer.settle();
        computer.restart();
        EXPECT_FALSE(computer.outcome_of([&] { login().restaurar_conta(); }).ok);

        server.http().start();
        come_back();
        computer.settle();
        ASSERT_TRUE(computer.open("profile-1").ok);
        EXPECT_TRUE(wait_until([&] {
            return std::cmp_equal(server.records(remote).size(), favourites.size());
        })) << favourites.size()
            << " favourites";
        EXPECT_EQ(column(computer["favoritos"], "title").size(), favourites.size());
    }
}

/// A slot whose account profile goes, and the profile made in it next.
class AccountLibraryAfterRemoval : public AccountLibrary {
protected:
    std::string only_profile_on_server(const std::string& name)
    {
        const std::vector<ServerProfile> profiles = server.profiles(account.id);
        EXPECT_THAT(profiles, testing::SizeIs(1));
        EXPECT_EQ(profiles.empty() ? "" : profiles.at(0).name, name);
        return profiles.empty() ? "" : profiles.at(0).id;
    }

    /// Makes "Novo" in the first slot, opens it, and checks that it holds and sent nothing.
    void expect_new_profile_starts_empty(std::size_t pushed_before)
    {
        ASSERT_TRUE(login().salvar_perfil_conta("profile-1", "Novo"));
        computer.settle();
        const std::string novo = only_profile_on_server("Novo");
        ASSERT_TRUE(computer.open("profile-1").ok);
        computer.settle();

        EXPECT_THAT(column(computer["favoritos"], "title"), testing::IsEmpty());
        EXPECT_THAT(column(computer["continuarAssistindoFilmes"], "title"), testing::IsEmpty());
        EXPECT_EQ(computer["filmes"].toList().at(0).toMap().value("positionMs").toInt(), 0);
        EXPECT_THAT(server.records(novo), testing::IsEmpty());
        EXPECT_THAT(server.pushed_changes(), testing::SizeIs(pushed_before));
    }
};

TEST_F(AccountLibraryAfterRemoval, AProfileMadeInTheSlotOfOneRemovedHereStartsEmptyAndSendsNothingOfIt)
{
    keep_first_film(open_account_profile());

    ASSERT_TRUE(login().remover_perfil("profile-1"));
    ASSERT_TRUE(wait_until([&] { return server.profiles(account.id).empty(); }));
    computer.settle();

    expect_new_profile_starts_empty(2);
}

TEST_F(AccountLibraryAfterRemoval, ARemovalWhoseDeletionCannotBeQueuedLeavesTheProfileWhole)
{
    const std::string remote = open_account_profile();
    keep_first_film(remote);
    sqlite::Database links(computer.folder / "data" / SyncDatabase::FILE_NAME);
    links.execute("CREATE TRIGGER refused BEFORE INSERT ON removals BEGIN SELECT RAISE(ABORT, 'x'); END");

    EXPECT_FALSE(login().remover_perfil("profile-1"));
    computer.settle();
    EXPECT_EQ(only_profile_on_server("Ana"), remote);
    EXPECT_EQ(slots_of(computer), "Ana - - - - -") << "its link stands, and so must the slot";

    links.execute("DROP TRIGGER refused");
    ASSERT_TRUE(login().remover_perfil("profile-1"));
    ASSERT_TRUE(wait_until([&] { return server.profiles(account.id).empty(); }));
    computer.settle();
    expect_new_profile_starts_empty(2);
}

TEST_F(AccountLibraryAfterRemoval, AFavouriteSavedWhileTheServerDeletesTheProfileDuringItsSyncGoesNowhere)
{
    const std::string ana = open_account_profile();
    const QVariantList films = computer["filmes"].toList();
    // The page that follows the push of the first favourite is read before the deletion and arrives after
    // it, while the second favourite is saved.
    HeldAnswer page(server, [pushed = std::make_shared<std::atomic<bool>>()](const Request& request) {
        if (!request.path.ends_with("/profile-state")) {
            return false;
        }
        if (request.method == "POST") {
            *pushed = true;
            return false;
        }
        return pushed->load();
    });

    computer.catalog().salvar_favoritos({films.at(0)});
    ASSERT_TRUE(wait_until([&] { return page.arrived(); }));
    computer.catalog().salvar_favoritos({films.at(0), films.at(1)});
    server.delete_profile(ana);
    ASSERT_TRUE(start_session(computer, account).ok);
    ASSERT_TRUE(wait_until([&] { return slots_of(computer) == "- - - - - -"; }));
    page.release();
    computer.settle();
    expect_nothing_open();

    expect_new_profile_starts_empty(1);
}

TEST_F(AccountLibraryAfterRemoval, ALibraryStoredByEarlierVersionsStaysWithItsProfile)
{
    const std::string ana = server.add_profile(account.id, 0, "Ana");
    QVariantMap film;
    {
        Computer elsewhere(server.api_url());
        sign_in(elsewhere);
        ASSERT_TRUE(elsewhere.open("profile-1").ok);
        film = elsewhere["filmes"].toList().at(0).toMap();
        elsewhere.settle();
    }
    ASSERT_THAT(server.pushed_changes(), testing::IsEmpty());

    // Earlier versions gave an account profile no library id, and keyed its library by account, list
    // version, list and slot.
    computer.vault.write("perfis-conta-v1-" + crypto::sha256_hex(account.id),
                         R"({"version": 1, "profiles": {"profile-1": {"name": "Ana", "type": "account"}}})");
    const std::string fingerprint =
        source_fingerprint("xtream", fmt::format("account:{}:1|{}|{}|profile:profile-1", account.id,
                                                 provider.url(), XtreamServer::USERNAME));
    const std::filesystem::path data = computer.folder / "data";
    FavoriteStore(data / FavoriteStore::FILE_NAME)
        .save_source(fingerprint, {{.id = film.value("id").toString().toStdString(),
                                    .title = film.value("title").toString().toStdString(),
                                    .type = "Filme"}});
    WatchProgressStore(data / WatchProgressStore::FILE_NAME, computer.clock)
        .save(fingerprint, film.value("progressKey").toString().toStdString(), 30'000, 100'000, false);

    sign_in(computer);
    ASSERT_EQ(slots_of(computer), "Ana - - - - -");
    ASSERT_TRUE(computer.open("profile-1").ok);
    computer.settle();

    const QStringList title{film.value("title").toString()};
    EXPECT_EQ(column(computer["favoritos"], "title"), title);
    EXPECT_EQ(column(computer["continuarAssistindoFilmes"], "title"), title);
    // The sync that follows the opening may still be on its way once the catalogue has settled.
    EXPECT_TRUE(wait_until([&] { return server.records(ana).size() == 2; }));
}

} // namespace
} // namespace vesko::test
