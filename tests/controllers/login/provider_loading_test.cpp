/*
 * Tests how a profile's list is loaded: from the provider, from the snapshot on disk, or from the
 * snapshot with a refresh behind it. The report text tells the paths apart: "Conectado" for a
 * download, "Catálogo local carregado" for a snapshot, "Lista atualizada" for a refresh. Tests
 * choose the path by moving the fake clock, and stop, stall or change the provider to see what
 * still works. They also check that PIN lock, library, edits and saved access survive or end as
 * each load requires.
 */
#include "controllers/login/device_profile_fixture.h"

#include "vesko_play/services/library/protected_payload.h"
#include "vesko_play/support/files.h"

#include <functional>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class ProviderLoading : public DeviceProfileFixture {
protected:
    QVariantMap first_film() { return computer["filmesDaPagina"].toList().value(0).toMap(); }

    /// A profile whose first film is a favourite watched to 40%, opened again a day later with its provider
    /// down.
    QVariantMap keep_a_film_then_restart_with_the_provider_down()
    {
        create_profile();
        const QVariantMap film = first_film();
        computer.catalog().salvar_favoritos({film});
        computer.catalog().salvar_progresso(
            {{"progressKey", film["progressKey"]}, {"positionMs", 400'000}, {"durationMs", 1'000'000}});
        // From here on a list can only come from the disk.
        provider.http().stop();
        computer.clock.advance(24h);
        // Restarts without settling, so the favourite and the position must reach the disk even
        // though the program quits right after they were saved.
        computer.restart();
        return film;
    }

    qsizetype episodes_of(const QString& provider_id)
    {
        computer.catalog().carregar_detalhes_da_serie(provider_id);
        // The details come from the provider in the background. If they fail to load, the map has
        // no episodes and the count is 0.
        EXPECT_TRUE(wait_until([&] { return !computer["detalhesDaSerieCarregando"].toBool(); }));
        return computer["serieDetalhada"].toMap().value("episodeItems").toList().size();
    }

    /// Opens the first profile from its snapshot two days later; its refresh then hangs at the provider.
    void open_stale_profile()
    {
        create_profile();
        computer.clock.advance(48h);
        computer.restart();
        // Set before opening, because the refresh starts by itself soon after the snapshot is
        // shown.
        provider.stall("get_vod_streams");
        ASSERT_EQ(computer.open("profile-1"), accepted("Catálogo local carregado" + SAMPLE_COUNTS));
        // The first request was made when the profile was created, so the second is that of the
        // refresh. Once it has arrived, the refresh is certain to be under way.
        ASSERT_TRUE(wait_until([&] { return provider.count("get_vod_streams") == 2; }));
    }
};

TEST_F(ProviderLoading, ANewProfileOpensAndIsReportedOnlyOnceEverythingIsInPlace)
{
    ASSERT_EQ(type_login(), accepted("Conectado" + SAMPLE_COUNTS));

    // The first pair of loading and progress signals marks the start and the second the end. The
    // profile becomes active in between, and the report comes last, so whoever receives it finds
    // the new state complete.
    EXPECT_THAT(computer.take_signals(),
                ElementsAre("carregandoAlterado", "progressoAlterado", "perfilAtivoAlterado",
                            "configuracaoAdultaAlterada", "carregandoAlterado", "progressoAlterado",
                            "perfisAlterados", "validacaoConcluida"));
    // Compares the whole map, so an extra entry such as a password or server address would fail
    // here.
    EXPECT_EQ(computer["perfilAtivo"].toMap(),
              (QVariantMap{{"id", "profile-1"},
                           {"name", "Ana Maria"},
                           {"avatarUrl", ""},
                           {"adultPinConfigured", false},
                           {"lastListUpdateAt", qlonglong{computer.clock.unix_seconds()}},
                           {"sourceType", "xtream"}}));
    EXPECT_EQ("http://" + computer["servidorConectado"].toString(), to_qstring(provider.url()));
    EXPECT_EQ(computer["carregando"], false);
    EXPECT_EQ(episodes_of("201"), 5);
}

TEST_F(ProviderLoading, AfterARestartTheProfileOpensWithoutItsProviderAndWithItsLibrary)
{
    const QVariantMap film = keep_a_film_then_restart_with_the_provider_down();

    EXPECT_EQ(computer.open("profile-1"), accepted("Catálogo local carregado" + SAMPLE_COUNTS));
    EXPECT_THAT(column(computer["favoritos"], "id"), ElementsAre(film["id"].toString()));
    EXPECT_THAT(column(computer["continuarAssistindoFilmes"], "positionMs"), ElementsAre("400000"));
    computer.take_signals();
    computer.settle();
    // A failed background refresh makes no report, so the signals are checked instead: even a
    // refresh that fails changes the progress text.
    EXPECT_THAT(computer.take_signals(), IsEmpty()) << "a list one day old is not yet refreshed";
}

TEST_F(ProviderLoading, AfterAnUpgradeTheProfileOpensWithoutItsProviderFromASnapshotOfTheVersionBefore)
{
    const QVariantMap film = keep_a_film_then_restart_with_the_provider_down();
    // As the version before wrote it: its titles did not say whether their identifier names them.
    const std::vector<std::filesystem::path> snapshots = computer.files("cache/snapshots");
    ASSERT_EQ(snapshots.size(), 1U);
    // Opened on the same vault as the program's own protection, so that it can read the program's
    // snapshot and write one that the program accepts.
    const std::unique_ptr<platform::DataProtection> protection =
        platform::open_data_protection(computer.vault);
    Json payload = decode_payload(*protection, files::read(snapshots[0]));
    // Only the version number changes. The favourite and the position must still find their film
    // in a list read this way.
    payload["version"] = 2;
    files::write_atomically(snapshots[0], encode_payload(*protection, payload));

    EXPECT_EQ(computer.open("profile-1"), accepted("Catálogo local carregado" + SAMPLE_COUNTS));
    EXPECT_THAT(column(computer["favoritos"], "id"), ElementsAre(film["id"].toString()));
    EXPECT_THAT(column(computer["continuarAssistindoFilmes"], "positionMs"), ElementsAre("400000"));
}

TEST_F(ProviderLoading, SlotsThatShareAListKeepTheirOwnLibraries)
{
    create_profile();
    computer.catalog().salvar_favoritos({first_film()});

    // "Conectado" shows that the second slot downloads the list itself instead of taking the first
    // slot's snapshot, although provider and user are the same.
    EXPECT_EQ(type_login("profile-2"), accepted("Conectado" + SAMPLE_COUNTS));
    EXPECT_THAT(computer["favoritos"].toList(), IsEmpty());
}

TEST_F(ProviderLoading, ARetypedWrongPasswordIsRefusedAndChangesNothing)
{
    create_profile();
    const auto stored = computer.vault.entries();

    // The wrong password must replace neither the stored one nor the one in use: the vault stays
    // equal and episodes still load.
    EXPECT_FALSE(type_login("profile-1", "errada").ok);
    computer.settle();
    EXPECT_EQ(computer.vault.entries(), stored);
    EXPECT_EQ(episodes_of("201"), 5);
    // The answer names the local catalogue, so the snapshot outlived the refused attempt as well.
    EXPECT_EQ(type_login(), accepted("Catálogo local carregado" + SAMPLE_COUNTS));
}

TEST_F(ProviderLoading, AStaleSnapshotOpensAtOnceAndIsRefreshedKeepingPageAndSearch)
{
    open_stale_profile();
    EXPECT_EQ(computer["progresso"], "Atualizando sua lista em segundo plano...");
    // The page and the search are chosen while the refresh hangs, so its result arrives on a
    // screen that the user has already moved.
    computer.catalog().carregar_pagina_de_filmes(0, 20, "Drama", "");
    computer.catalog().buscar("robô");
    ASSERT_TRUE(wait_until(
        [&] { return computer["totalFilmesDaPagina"] == 1 && computer["totalResultadosDaBusca"] == 1; }));
    // Served before the release, so the waiting request is answered with the new list: 5 films and
    // one more make 6. The new film is not in "Drama", so that page must still show "101" alone.
    provider.serve(sample_catalog().add_movie(106, "Novidade (2025)", "Ação"));

    EXPECT_EQ(computer.outcome_of([&] { provider.http().release(); }),
              accepted("Lista atualizada em segundo plano: 6 filmes, 2 séries e 3 canais."));
    computer.settle();
    EXPECT_THAT(column(computer["filmesDaPagina"], "providerId"), ElementsAre("101"));
    EXPECT_THAT(column(computer["resultadosDaBusca"], "providerId"), ElementsAre("104"));
    EXPECT_EQ(active("lastListUpdateAt"), qlonglong{computer.clock.unix_seconds()});

    // The count of 6 after a restart shows that the refresh also replaced the snapshot.
    computer.restart();
    EXPECT_EQ(computer.open("profile-1"),
              accepted("Catálogo local carregado: 6 filmes, 2 séries e 3 canais."));
}

TEST_F(ProviderLoading, OnlyTheBackgroundRefreshOfTheListOnShowKeepsAdultTitlesUnlocked)
{
    open_stale_profile();
    // The background refresh must come first, because it is the one left hanging by
    // `open_stale_profile`. The loads after it need a provider that answers.
    const struct {
        const char* load;
        std::function<Report()> run;
        bool keeps_unlock;
    } loads[] = {
        {"background refresh", [&] { return computer.outcome_of([&] { provider.http().release(); }); }, true},
        {"refresh asked for", [&] { return computer.outcome_of([&] { login().atualizar_lista_ativa(); }); },
         false},
        {"same profile opened again", [&] { return computer.open("profile-1"); }, false},
        {"another profile opened", [&] { return type_login("profile-2"); }, false},
    };

    for (const auto& [load, run, keeps_unlock] : loads) {
        ASSERT_TRUE(login().desbloquear_conteudo_adulto("0000")) << load;
        computer.catalog().carregar_pagina_de_filmes(0, 20, "Adultos +18", "");
        // Waits for the page itself: `settle` would not return in the first round, while the
        // provider is stalled.
        ASSERT_TRUE(wait_until([&] { return computer["totalFilmesDaPagina"] == 1; })) << load;
        ASSERT_TRUE(run().ok) << load;
        computer.settle();
        EXPECT_EQ(computer["conteudoAdultoDesbloqueado"], keeps_unlock) << load;
        // The flag and the page must agree: the film goes from the page when the lock closes and
        // stays when it does not.
        EXPECT_EQ(column(computer["filmesDaPagina"], "providerId").contains("105"), keeps_unlock) << load;
    }
}

TEST_F(ProviderLoading, TheSnapshotHoldsTheLoadedListThoughTheScreenWasClearedMeanwhile)
{
    // Clears the screen once, as soon as the new list appears and before its snapshot is saved. A
    // snapshot taken from the screen would be empty.
    QObject::connect(&computer.catalog(), &CatalogController::catalogoAlterado, &computer.catalog(),
                     &CatalogController::limpar, Qt::SingleShotConnection);
    ASSERT_EQ(type_login(), accepted("Conectado" + SAMPLE_COUNTS));
    computer.settle();
    provider.http().stop();
    computer.restart();

    EXPECT_EQ(computer.open("profile-1"), accepted("Catálogo local carregado" + SAMPLE_COUNTS));
}

TEST_F(ProviderLoading, AQuickLoginClosesTheProfileThatWasOpen)
{
    create_profile();
    ASSERT_TRUE(computer
                    .outcome_of([&] {
                        login().validar_xtream(to_qstring(provider.url()), XtreamServer::USERNAME,
                                               XtreamServer::PASSWORD, false);
                    })
                    .ok);

    EXPECT_THAT(computer["perfilAtivo"].toMap(), IsEmpty());
    EXPECT_EQ(computer["pinAdultoConfigurado"], false);
    // Even "0000" is refused here, because a PIN counts only for an open profile.
    EXPECT_FALSE(login().desbloquear_conteudo_adulto("0000")) << "the list belongs to no profile";
    EXPECT_EQ(computer.outcome_of([&] { login().atualizar_lista_ativa(); }),
              refused("Nenhum perfil ativo para atualizar."));
    // The removed profile is not the one on show, so its removal must leave the catalogue alone.
    EXPECT_TRUE(login().remover_perfil("profile-1"));
    EXPECT_EQ(computer["possuiCatalogo"], true) << "the quick list stays on show";
}

TEST_F(ProviderLoading, EpisodesLoadDuringARefreshAndAfterItFailsInSilence)
{
    open_stale_profile();
    // Episodes are asked for separately, so the film request hanging at the provider does not hold
    // them up.
    EXPECT_EQ(episodes_of("201"), 5);

    // Drops the report of the opening, so that one from the failed refresh would stand out.
    computer.reports.clear();
    // The failure is set before the release, so the waiting request receives it.
    provider.override_reply("get_vod_streams", Reply::empty(500));
    provider.http().release();
    computer.settle();

    EXPECT_THAT(computer.reports, IsEmpty());
    EXPECT_EQ(computer["carregando"], false);
    // Asks for a series not loaded before, so that the answer must come from the provider after
    // the failure.
    EXPECT_EQ(episodes_of("202"), 2);
}

TEST_F(ProviderLoading, AnEditMadeBeforeTheBackgroundRefreshStands)
{
    create_profile();
    computer.clock.advance(48h);
    // The report of the opening comes before the refresh starts, so the edit falls between the
    // two. It replaces the Xtream list by an M3U address.
    QObject::connect(
        &login(), &LoginController::validacaoConcluida, &login(),
        [&] {
            login().salvar_edicao_perfil("profile-1", "Bia", "m3u", "", "", "", "http://lista.invalid/a.m3u");
        },
        Qt::SingleShotConnection);

    ASSERT_TRUE(computer.open("profile-1").ok);
    computer.settle();

    // A refresh that stored the record as it was at the opening would bring back the Xtream list
    // and the name "Ana Maria".
    EXPECT_EQ(login().carregar_perfil("profile-1").value("origin"), "http://lista.invalid/a.m3u");
    EXPECT_EQ(active("name"), "Bia");
}

TEST_F(ProviderLoading, AManualRefreshAndAWeekOldSnapshotBothDownload)
{
    create_profile();
    EXPECT_EQ(computer.outcome_of([&] { login().atualizar_lista_ativa(); }),
              accepted("Lista atualizada" + SAMPLE_COUNTS));
    computer.settle();

    // One second past a week, the snapshot is too old to be shown and the list is downloaded
    // first. At 48 hours it is shown and then refreshed; at 24 hours it is shown and left as it
    // is.
    computer.clock.advance(7 * 24h + 1s);
    EXPECT_EQ(computer.open("profile-1"), accepted("Conectado" + SAMPLE_COUNTS));
}

TEST_F(ProviderLoading, WhileALoadRunsNothingElseStartsOrChanges)
{
    // The refresh hangs for the whole test, so each call below meets a running load.
    open_stale_profile();
    computer.take_signals();

    login().conectar_perfil("profile-1");
    login().atualizar_lista_ativa();
    // An empty address would normally be refused with a message; during a load even that is left
    // out.
    login().validar_m3u("", true);
    login().entrar_conta("ana@example.org", "segredo", true);
    EXPECT_FALSE(login().remover_perfil("profile-1"));
    EXPECT_FALSE(login().salvar_edicao_perfil("profile-2", "Bia", "m3u", "", "", "", ""));

    // The recorded signals include both kinds of report, so the calls were ignored without an
    // answer.
    EXPECT_THAT(computer.take_signals(), IsEmpty());
}

TEST_F(ProviderLoading, AProfileThatTheVaultRefusesIsShownButNotCalledSaved)
{
    create_profile();
    computer.vault.fail_writes = true;

    // Opening from a fresh snapshot leaves the record as it is, so the refusing vault does not
    // matter.
    EXPECT_TRUE(computer.open("profile-1").ok) << "there is nothing to write";
    // The list was loaded and is shown, but the report must be a refusal, since the profile would
    // be gone after a restart.
    EXPECT_EQ(type_login("profile-2"), refused("Não foi possível salvar o perfil no cofre."));
    computer.settle();
    EXPECT_EQ(computer["possuiCatalogo"], true);
    EXPECT_THAT(login().carregar_perfil("profile-2"), IsEmpty());
    // The one file is the first profile's snapshot; a profile that was not stored gets none.
    EXPECT_EQ(computer.files("cache").size(), 1U);
}

TEST_F(ProviderLoading, AQuickLoginIsKeptOnlyWhenAsked)
{
    // The space and the capital letters of the extension must not keep the file from being
    // recognised as a playlist.
    const auto playlist = computer.folder / "Minha Lista.M3U8";
    files::write_atomically(playlist,
                            "#EXTM3U\n#EXTINF:-1 group-title=\"Abertos\",Canal Um\nhttp://tv.invalid/1.ts\n");
    const auto quick_xtream = [&](const QString& password) {
        return computer.outcome_of(
            [&] { login().validar_xtream(to_qstring(provider.url()), " ana ", password, true); });
    };

    ASSERT_TRUE(quick_xtream(XtreamServer::PASSWORD).ok);
    computer.settle();
    EXPECT_THAT(computer.take_signals(), testing::Contains("perfilAtivoAlterado"))
        << "the connected server changed";
    EXPECT_THAT(computer["perfilAtivo"].toMap(), IsEmpty());
    EXPECT_FALSE(quick_xtream("errada").ok);
    // The failed attempt asked to be kept too, but only a login that succeeds may replace the
    // saved access.
    EXPECT_EQ(login().carregar_acesso_salvo().value("password"), XtreamServer::PASSWORD);

    EXPECT_EQ(computer.outcome_of([&] { login().validar_m3u(file_url(playlist).toString(), false); }),
              accepted("Conectado: 0 filmes, 0 séries e 1 canais."));
    computer.settle();
    EXPECT_EQ(computer["servidorConectado"], "");
    // A quick login that is not to be kept also removes the access saved by the one before it.
    EXPECT_FALSE(computer.vault.entries().contains("ultimo-acesso"));
    EXPECT_EQ(computer.files("cache").size(), 1U);
}

} // namespace
} // namespace vesko::test
