/*
 * Tests what the login controller does with the six profile slots of a device: checking the forms,
 * storing records in the vault, guarding adult titles with a PIN, keeping pictures and removing
 * profiles. Most tests start from `create_profile`, which leaves "profile-1" open and the recorded
 * signals empty, then change something and look at the signals, the vault or the files. Some write
 * a record straight into the vault or make it refuse writes, to reach states that the forms alone
 * do not give.
 */
#include "controllers/login/device_profile_fixture.h"

#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/sqlite.h"

#include <QImage>

namespace vesko::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

using ProfileSlotsTest = DeviceProfileFixture;

// Reads the centre because stored pictures are circles whose corners are transparent.
// `toLocalFile` leaves out a query such as "?v=", and a picture that cannot be read gives an
// invalid colour, which equals no real one.
QColor centre_of(const QString& picture_url)
{
    const QImage picture(QUrl(picture_url).toLocalFile());
    return picture.isNull() ? QColor() : picture.pixelColor(picture.rect().center());
}

TEST_F(ProfileSlotsTest, BadInputIsRefusedWithItsOwnMessageAndStoresNothing)
{
    files::write_atomically(computer.folder / "lista.txt", "#EXTM3U");
    LoginController& form = login();
    // A refused edit shows twice: the call returns false, and the message arrives as a report,
    // which the loop below compares.
    const auto edit = [&](const char* type, const char* server, const char* user, const QString& origin) {
        EXPECT_FALSE(form.salvar_edicao_perfil("profile-1", "Ana", type, server, user, "", origin));
    };
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { form.validar_xtream("  ", "ana", "x", true); }, "Informe o endereço do servidor."},
        {[&] { form.validar_xtream("http:tv", "ana", "x", true); },
         "Use um endereço completo, começando com http:// ou https://."},
        {[&] { form.validar_xtream(" HTTPS://tv:81 ", " ", "x", true); }, "Informe o nome de usuário."},
        {[&] { form.validar_xtream("http://tv", "ana", "", true); }, "Informe a senha."},
        {[&] { form.validar_m3u(" ", true); }, "Informe a URL ou selecione uma lista M3U."},
        {[&] { form.validar_m3u_perfil("profile-1", "Ana", path_text(computer.folder / "lista.txt")); },
         "Informe uma URL válida ou selecione um arquivo .m3u ou .m3u8 existente."},
        {[&] { form.validar_m3u_perfil("profile-7", "Ana", "http://tv"); },
         "Selecione um dos seis perfis disponíveis."},
        {[&] { form.validar_xtream_perfil("profile-1", " \t", "http://tv", "ana", "x"); },
         "Dê um nome para este perfil."},
        {[&] { form.conectar_perfil("profile-1"); }, "Configure uma lista neste perfil."},
        {[&] { form.atualizar_lista_ativa(); }, "Nenhum perfil ativo para atualizar."},
        {[&] { edit("xtream", "ftp://tv", "ana", ""); }, "Informe um servidor http:// ou https:// válido."},
        {[&] { edit("xtream", "http://tv", "ana", ""); }, "Informe usuário e senha da lista."},
        {[&] { edit("m3u", "", "", path_text(computer.folder / "ausente.m3u")); },
         "Informe uma URL válida ou um arquivo .m3u/.m3u8 existente."},
        {[&] { edit("account", "", "", ""); }, "Tipo de lista inválido."},
        {[&] { form.salvar_mascote_perfil("profile-1", "../ember"); }, "Mascote indisponível."},
        {[&] { form.salvar_mascote_perfil("../profile-1", "ember"); },
         "Selecione um dos seis perfis disponíveis."},
        {[&] { form.salvar_foto_perfil("profile-1", path_text(computer.folder / "lista.txt")); },
         "Escolha uma imagem .jpeg ou .png válida."},
        {[&] { form.entrar_conta("  ", "segredo", true); }, "Informe seu e-mail e sua senha."},
    };
    for (const auto& [action, message] : cases) {
        // Waiting for each report in turn keeps a late one from being taken for the answer to the
        // next case.
        EXPECT_EQ(computer.outcome_of(action), refused(message));
    }
    // The vault began empty, so anything stored by one of these forms would show here, including
    // those that asked to be remembered.
    EXPECT_THAT(computer.vault.entries(), IsEmpty());
}

TEST_F(ProfileSlotsTest, OnlyASlotWithoutAListMayBeSavedWithoutOne)
{
    create_profile();

    // A server of one space counts as none. The slot has no list to lose, so the name alone may be
    // stored.
    EXPECT_TRUE(login().salvar_edicao_perfil("profile-2", "Bia", "xtream", " ", "", "", ""));
    EXPECT_FALSE(login().salvar_edicao_perfil("profile-1", "Caio", "xtream", " ", "", "", ""));

    // The accepted save announces the changed profiles and makes no report; the refused one only
    // reports.
    EXPECT_THAT(computer.take_signals(), ElementsAre("perfisAlterados", "validacaoConcluida"));
    const QVariantList profiles = login().carregar_perfis();
    EXPECT_THAT(column(profiles, "name"),
                ElementsAre("Ana Maria", "Bia", "Perfil 3", "Perfil 4", "Perfil 5", "Perfil 6"));
    // "Bia" has a name but no list, so only the first slot counts as configured.
    EXPECT_EQ(column(profiles, "configured").count("true"), 1);
    // The list of profiles leaves out the password, which `carregar_perfil` does give.
    EXPECT_FALSE(profiles.at(0).toMap().contains("password"));
}

TEST_F(ProfileSlotsTest, AProfileWithPinAndPhotoIsWholeAfterARestartAndNoFileShowsItsSecrets)
{
    computer.use_real_vault = true;
    // The program chooses its vault when it is built, so the flag needs a restart to count. The
    // real vault is opened on the data folder, and the search at the end covers whatever it keeps
    // there.
    computer.restart();
    create_profile();
    // "0000" is the PIN in force until a profile gets its own.
    ASSERT_TRUE(login().alterar_pin_adulto("0000", "4821", "4821"));
    ASSERT_NE(login().salvar_foto_perfil("profile-1", computer.make_photo(Qt::blue)), "");
    // From here on, whatever the program knows about the profile was read back from storage.
    computer.restart();

    ASSERT_EQ(computer.open("profile-1"), accepted("Catálogo local carregado" + SAMPLE_COUNTS));
    EXPECT_EQ(centre_of(active("avatarUrl").toString()), QColor(Qt::blue));
    EXPECT_FALSE(login().desbloquear_conteudo_adulto("0000"));
    EXPECT_TRUE(login().desbloquear_conteudo_adulto("4821"));
    // Both records fill in forms, so they carry the password, but the salt, hash and iterations of
    // the PIN must stay inside the controller.
    for (const QVariantMap& record :
         {login().carregar_perfil("profile-1"), login().carregar_acesso_salvo()}) {
        EXPECT_EQ(record.value("password"), XtreamServer::PASSWORD);
        EXPECT_THAT(record.keys(),
                    Not(Contains(testing::AnyOf("adultPinSalt", "adultPinHash", "adultPinIterations"))));
    }
    for (const auto& file : computer.files()) {
        const std::string content = files::read(file);
        // The last entry is the name of a field: finding it would mean that a profile's record
        // lies on the disk as plain text.
        for (const char* secret : {"s3gr3do", "127.0.0.1", "adultPinHash"}) {
            EXPECT_EQ(content.find(secret), std::string::npos) << secret << " in " << file;
        }
    }
}

TEST_F(ProfileSlotsTest, ThePinGuardsAdultTitlesAndItsOwnChange)
{
    // With no profile open, even the initial PIN unlocks nothing.
    EXPECT_FALSE(login().desbloquear_conteudo_adulto("0000"));
    create_profile();
    const auto adult_films = [&] {
        computer.catalog().carregar_pagina_de_filmes(0, 20, "Adultos +18", "");
        // The page is loaded by a job, so the result counts only after settling. Film "105" is the
        // one behind the lock: the count is 0 while locked and 1 when unlocked.
        computer.settle();
        return column(computer["filmesDaPagina"], "providerId").count("105");
    };

    EXPECT_EQ(adult_films(), 0);
    EXPECT_TRUE(login().desbloquear_conteudo_adulto("0000"));
    EXPECT_EQ(adult_films(), 1);
    // The three refusals differ: a wrong current PIN, a repetition that does not match, and a
    // character that is not a digit.
    EXPECT_FALSE(login().alterar_pin_adulto("1111", "2222", "2222"));
    EXPECT_FALSE(login().alterar_pin_adulto("0000", "2222", "3333"));
    EXPECT_FALSE(login().alterar_pin_adulto("0000", "22a2", "22a2"));
    // The single signal belongs to the unlocking above; the refused changes emit nothing.
    EXPECT_THAT(computer.take_signals(), ElementsAre("configuracaoAdultaAlterada"));

    EXPECT_TRUE(login().alterar_pin_adulto("0000", "2222", "2222"));
    EXPECT_THAT(computer.take_signals(), Contains("perfilAtivoAlterado"));
    EXPECT_EQ(active("adultPinConfigured"), true);
    // Setting a new PIN locks the titles again, although they were unlocked a moment before.
    EXPECT_EQ(adult_films(), 0);

    EXPECT_FALSE(login().remover_pin_adulto("0000"));
    EXPECT_TRUE(login().remover_pin_adulto("2222"));
    EXPECT_EQ(active("adultPinConfigured"), false);

    // Without a PIN of its own the profile is back to "0000". Opening it again must lock it, even
    // though it is the same profile.
    EXPECT_TRUE(login().desbloquear_conteudo_adulto("0000"));
    ASSERT_TRUE(computer.open("profile-1").ok);
    EXPECT_EQ(computer["conteudoAdultoDesbloqueado"], false);
}

TEST_F(ProfileSlotsTest, APictureThatTheVaultRefusesLeavesTheFormerOne)
{
    create_profile();
    const QString address = login().salvar_foto_perfil("profile-1", computer.make_photo(Qt::blue));
    EXPECT_THAT(computer.take_signals(), ElementsAre("perfisAlterados", "perfilAtivoAlterado"));
    // The address of the open profile carries a "?v=" suffix that the returned one lacks, so only
    // the beginning is compared.
    EXPECT_TRUE(active("avatarUrl").toString().startsWith(address + "?v="));

    computer.vault.fail_writes = true;
    // The refusal comes back as an empty address, and its report is there as soon as the call
    // returns.
    EXPECT_EQ(login().salvar_mascote_perfil("profile-1", "nova"), "");
    EXPECT_EQ(computer.reports.back(), refused("Não foi possível salvar o perfil no cofre."));
    // The picture must still be the blue photo, so the mascot may not take its place before the
    // vault has accepted the record.
    EXPECT_EQ(centre_of(address), QColor(Qt::blue));
}

TEST_F(ProfileSlotsTest, TheListTurnsASquarePictureIntoACircle)
{
    const QString square = QUrl(computer.make_photo(Qt::blue)).toLocalFile();
    // Writes the record directly, so that it names a square picture that did not pass through
    // `salvar_foto_perfil`.
    computer.vault.write("perfis-de-listas-v1",
                         R"({"profiles": {"profile-1": {"type": "m3u", "avatarPath": ")"
                             + square.toStdString() + "\"}}}");

    const QString address = column(login().carregar_perfis(), "avatarUrl").front();

    EXPECT_EQ(centre_of(address), QColor(Qt::blue));
    // The photo was opaque, so a transparent corner shows that the listing made a new, round
    // picture.
    EXPECT_EQ(QImage(QUrl(address).toLocalFile()).pixelColor(0, 0).alpha(), 0);
    // Reading the single profile must agree with the list, which shows that the new address was
    // stored.
    EXPECT_EQ(login().carregar_perfil("profile-1").value("avatarUrl"), address);
}

TEST_F(ProfileSlotsTest, APictureFromAnEarlierVersionStaysUntilTheVaultNamesTheNewOne)
{
    const std::filesystem::path avatars = computer.folder / "data/avatars";
    const std::filesystem::path earlier = avatars / "profile-1.jpeg";
    std::filesystem::create_directories(avatars);
    QImage square(80, 80, QImage::Format_RGB888);
    square.fill(Qt::blue);
    ASSERT_TRUE(square.save(path_text(earlier), "JPEG"));
    computer.vault.write("perfis-de-listas-v1",
                         R"({"profiles": {"profile-1": {"type": "m3u", "avatarPath": ")"
                             + files::path_to_utf8(earlier) + "\"}}}");
    const auto listed = [&] { return column(login().carregar_perfis(), "avatarUrl").front(); };

    computer.vault.fail_writes = true;
    // Both paths try to replace the JPEG: listing converts it, and choosing a photo supersedes it.
    // While the vault refuses, neither may leave a new file behind or delete the one that the
    // record still names.
    const std::function<void()> refused_changes[] = {
        [&] { login().carregar_perfis(); },
        [&] { EXPECT_EQ(login().salvar_foto_perfil("profile-1", computer.make_photo(Qt::red)), ""); },
    };
    for (const auto& change : refused_changes) {
        change();
        EXPECT_THAT(computer.files("data/avatars"), ElementsAre(earlier));
        EXPECT_EQ(listed(), file_url(earlier).toString());
    }
    EXPECT_EQ(computer.reports.back(), refused("Não foi possível salvar o perfil no cofre."));

    computer.vault.fail_writes = false;
    // Listing is enough to finish the conversion once the vault accepts writes: the new picture is
    // written, the record names it, and the JPEG is gone.
    const QString upgraded = listed();
    EXPECT_THAT(computer.files("data/avatars"), ElementsAre(avatars / "profile-1.png"));
    EXPECT_EQ(upgraded, file_url(avatars / "profile-1.png").toString());
    // JPEG is lossy, so the colour is compared with a margin. Pure blue gives 255 - 0 = 255, while
    // the red photo refused above would give -255.
    EXPECT_GT(centre_of(upgraded).blue() - centre_of(upgraded).red(), 200);
    EXPECT_EQ(login().carregar_perfil("profile-1").value("avatarUrl"), upgraded);
}

TEST_F(ProfileSlotsTest, RemovingTheOpenProfileClosesItAndLeavesNoSnapshotEvenOneStillToBeWritten)
{
    create_profile();
    login().salvar_mascote_perfil("profile-1", "nina");
    // The removal runs inside the report of the refresh, before its snapshot is written. Taking
    // the signals first drops those of the refresh, the report included, so that the check below
    // sees just the removal.
    QObject::connect(&login(), &LoginController::validacaoConcluida, [&] {
        computer.take_signals();
        EXPECT_TRUE(login().remover_perfil("profile-1"));
    });

    login().atualizar_lista_ativa();
    // Gives a snapshot still waiting to be saved the time to appear, if the removal had not called
    // it off.
    computer.settle();

    EXPECT_THAT(computer.take_signals(),
                ElementsAre("perfilAtivoAlterado", "configuracaoAdultaAlterada", "perfisAlterados"));
    EXPECT_THAT(computer["perfilAtivo"].toMap(), IsEmpty());
    EXPECT_EQ(computer["servidorConectado"], "");
    EXPECT_EQ(computer["pinAdultoConfigurado"], false);
    EXPECT_EQ(computer["possuiCatalogo"], false);
    EXPECT_THAT(computer.files("cache"), IsEmpty());
    EXPECT_THAT(computer.files("data/avatars"), IsEmpty());
    // The slot is already empty, so there is nothing to remove a second time.
    EXPECT_FALSE(login().remover_perfil("profile-1"));
}

TEST_F(ProfileSlotsTest, APlayerLeftOpenOnARemovedProfileStoresItsLastPositionForThatProfileAlone)
{
    struct Case {
        const char* played;
        const char* opened_next;
        bool closes_with_the_list; ///< else only once the next profile is open
    };
    // In the first case the player closes at the moment the list disappears; in the second it
    // closes when another profile is already open. The position must reach the removed profile's
    // record both times.
    for (const Case& test : {Case{"profile-1", "profile-2", true}, Case{"profile-3", "profile-4", false}}) {
        SCOPED_TRACE(test.played);
        ASSERT_TRUE(type_login(test.played).ok);
        computer.settle();
        CatalogController& catalog = computer.catalog();
        const QString key = computer["filmes"].toList().value(0).toMap().value("progressKey").toString();
        const auto store = [&] {
            return sqlite::Database(computer.folder / "data" / WatchProgressStore::FILE_NAME);
        };
        // Starts each case with an empty table, so the first record found is the one made below.
        store().execute("DELETE FROM watch_progress");
        // The fingerprint and position of each stored record of the film.
        const auto stored = [&] {
            // Without records `group_concat` gives NULL, which becomes an empty string. Two
            // records would be joined by a comma, so the exact comparison below also proves that
            // there is just one.
            return store()
                .query_text("SELECT group_concat(source_fingerprint || ' ' || position_ms, ', ') "
                            "FROM watch_progress WHERE content_key = ?",
                            key.toStdString())
                .value_or("");
        };
        const auto close_player = [&] {
            catalog.salvar_progresso({{"progressKey", key}, {"positionMs", 20'000}, {"durationMs", 600'000}});
            catalog.set_playback_active(false);
        };
        catalog.set_playback_active(true);
        catalog.salvar_progresso({{"progressKey", key}, {"positionMs", 10'000}, {"durationMs", 600'000}});
        ASSERT_TRUE(wait_until([&] { return !stored().empty(); }));
        // The text reads as a fingerprint of 64 characters, a space and the position, so this
        // keeps the fingerprint of the played list.
        const std::string played_list = stored().substr(0, 64);
        QMetaObject::Connection closing;
        if (test.closes_with_the_list) {
            closing = QObject::connect(&catalog, &CatalogController::catalogoAlterado, [&] {
                // The signal also comes when a list is shown; only an empty catalogue means that
                // the profile was closed. Disconnecting first makes the player close once.
                if (!computer["possuiCatalogo"].toBool()) {
                    QObject::disconnect(closing);
                    close_player();
                }
            });
        }

        ASSERT_TRUE(login().remover_perfil(test.played));
        // Both profiles use the same provider, so the film has the same key in each, and the
        // fingerprint is what tells their records apart.
        ASSERT_TRUE(type_login(test.opened_next).ok);
        if (!test.closes_with_the_list) {
            close_player();
        }

        // The same fingerprint with the position moved from 10000 to 20000 means that the old
        // record was updated and none was added for the profile opened next.
        EXPECT_TRUE(wait_until([&] { return stored() == played_list + " 20000"; }, std::chrono::seconds(10)))
            << stored();
        EXPECT_THAT(computer["continuarAssistindoTodos"].toList(), IsEmpty());
        // The slot refers to variables of this round, so it must not outlive them if the signal
        // never came.
        QObject::disconnect(closing);
    }
}

TEST_F(ProfileSlotsTest, EveryShippedMascotIsOffered)
{
    // The order counts too: `ElementsAre` compares position by position.
    EXPECT_THAT(column(computer["mascotesDisponiveis"], "id"),
                ElementsAre("ember", "pulse", "nova", "glow", "orbit", "nina"));
}

} // namespace
} // namespace vesko::test
