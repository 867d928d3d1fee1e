#include "controllers/login/account_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using AccountLibrary = AccountFixture;

TEST_F(AccountLibrary, ItFollowsTheProfileToASecondComputerAndOutlastsANewPlaylistVersion)
{
    const std::string remote = open_account_profile();
    const QVariantMap film = computer["filmes"].toList().at(0).toMap();
    computer.catalog().salvar_favoritos({film});
    computer.catalog().salvar_progresso(
        {{"progressKey", film.value("progressKey")}, {"positionMs", 30'000}, {"durationMs", 100'000}});
    ASSERT_TRUE(wait_until([&] { return server.records(remote).size() == 2; }));
    computer.settle();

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

} // namespace
} // namespace vesko::test
