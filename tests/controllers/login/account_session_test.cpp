#include "controllers/login/account_fixture.h"

#include "vesko_play/support/files.h"

#include <functional>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Expected when the server answers and rejects the session; UNREACHABLE is for when it gives no
// usable answer. Which one appears goes with whether the remembered session is dropped or kept.
const QString SESSION_REFUSED = "Acesso recusado. Entre novamente ou fale com o administrador.";
const QString UNREACHABLE =
    "Não foi possível acessar o serviço de contas. Verifique sua conexão com a internet e tente novamente.";

class AccountSessionTest : public AccountFixture {
protected:
    // Only starts the load of a profile that belongs to the device. Callers wrap it in outcome_of
    // or wait for the provider's request, and "Casa" is the name that slots_of shows for it later.
    void start_device_load(const QString& profile_id)
    {
        login().validar_xtream_perfil(profile_id, "Casa", to_qstring(provider.url()), XtreamServer::USERNAME,
                                      XtreamServer::PASSWORD);
    }

    // Needs a remembered session, because the restart drops the running one. The delay is set
    // first so that the restarted computer uses it. A failed ASSERT leaves this helper but not the
    // test that called it.
    void check_the_session_often()
    {
        computer.delays.account_check = 50ms;
        computer.restart();
        ASSERT_TRUE(computer.outcome_of([&] { login().restaurar_conta(); }).ok);
    }
};

TEST_F(AccountSessionTest, SigningInSwapsTheDevicesProfilesForTheAccountsAndSigningOutBringsThemBack)
{
    // The account uses the second slot and the device the first, so the two sets cannot be
    // mistaken for each other.
    server.add_profile(account.id, 1, "Bia");
    ASSERT_TRUE(computer.outcome_of([&] { start_device_load("profile-1"); }).ok);
    ASSERT_TRUE(login().desbloquear_conteudo_adulto("0000"));

    sign_in(computer);
    expect_nothing_open();
    EXPECT_EQ(computer["emailDaConta"], "ana@example.org");
    EXPECT_EQ(slots_of(computer), "- Bia - - - -");
    // The device has a profile with this id, but while the account is signed in the id refers to
    // the account's empty slot.
    EXPECT_EQ(computer.open("profile-1"), refused("Perfil indisponível."));
    ASSERT_TRUE(computer.open("profile-2").ok);
    EXPECT_FALSE(login().carregar_perfil("profile-2").contains("password"));

    // Drops the signals of the sign-in and the opening, so that the exact order below is that of
    // sair_conta alone.
    computer.take_signals();
    login().sair_conta();
    EXPECT_THAT(computer.take_signals(), ElementsAre("contaAlterada", "perfilAtivoAlterado",
                                                     "configuracaoAdultaAlterada", "perfisAlterados"));
    expect_nothing_open();
    EXPECT_EQ(slots_of(computer), "Casa - - - - -");
    // The device's profiles are back at once, but the session on the server ends through a request
    // that needs time.
    computer.settle();
    EXPECT_EQ(server.session_count(), 0U);
}

TEST_F(AccountSessionTest, OnlyARememberedSessionIsRestoredAndItsProfileOpensFromTheSnapshot)
{
    // Signed in without being remembered, so the restart leaves nothing to restore.
    ASSERT_TRUE(start_session(computer, account, false).ok);
    computer.restart();
    EXPECT_FALSE(login().restaurar_conta());

    open_account_profile();
    // With the provider gone, the catalogue can come from nowhere but the snapshot stored by the
    // opening above.
    provider.http().stop();
    computer.restart();
    EXPECT_EQ(computer["sessaoContaSalva"], true);
    EXPECT_EQ(computer.outcome_of([&] { login().restaurar_conta(); }), accepted("Conta conectada."));
    EXPECT_EQ(computer.open("profile-1"), accepted("Catálogo local carregado" + SAMPLE_COUNTS));
}

TEST_F(AccountSessionTest, WhileTheAccountServerIsAwayNoSlotIsOfferedUntilItAnswersOrTheAccountIsLeft)
{
    ASSERT_TRUE(computer.outcome_of([&] { start_device_load("profile-1"); }).ok);
    server.add_profile(account.id, 1, "Bia");
    sign_in(computer);
    const auto restart_without_the_server = [&] {
        server.http().stop();
        computer.restart();
        // A session is stored but not yet confirmed, so it is undecided whose profiles belong
        // here. The list is empty altogether, without even six empty slots.
        EXPECT_THAT(login().carregar_perfis(), IsEmpty()) << "before the server is asked";
        EXPECT_EQ(computer.outcome_of([&] { login().restaurar_conta(); }), refused(UNREACHABLE));
        EXPECT_THAT(login().carregar_perfis(), IsEmpty());
        EXPECT_EQ(computer["sessaoContaSalva"], true);
    };

    restart_without_the_server();
    server.http().start();
    EXPECT_EQ(computer.outcome_of([&] { login().restaurar_conta(); }), accepted("Conta conectada."));
    computer.settle();
    EXPECT_EQ(slots_of(computer), "- Bia - - - -");

    restart_without_the_server();
    // Signing out needs no answer from the server: the device's own profile returns while the
    // server is still stopped.
    login().sair_conta();
    EXPECT_EQ(slots_of(computer), "Casa - - - - -");
    EXPECT_EQ(computer["sessaoContaSalva"], false);
}

TEST_F(AccountSessionTest, ARefusedRememberedSessionGivesThisComputersProfilesBackAtOnce)
{
    ASSERT_TRUE(computer.outcome_of([&] { start_device_load("profile-1"); }).ok);
    server.add_profile(account.id, 1, "Bia");
    // In the first case the refusal is the first answer after the restart. In the second an outage
    // comes first, so the refusal meets a computer that has already failed once and kept its
    // session.
    const std::function<void()> refusals[] = {
        [&] { server.end_sessions(); },
        [&] {
            server.http().stop();
            EXPECT_EQ(computer.outcome_of([&] { login().restaurar_conta(); }), refused(UNREACHABLE));
            server.http().start();
            server.end_sessions();
        },
    };

    for (const auto& refuse : refusals) {
        // Signs in on each pass, since the refusal before has deleted the remembered session.
        sign_in(computer);
        computer.restart();
        refuse();
        // Emptied after refuse(), because the second case makes an attempt of its own that may
        // raise signals.
        computer.take_signals();
        EXPECT_EQ(computer.outcome_of([&] { login().restaurar_conta(); }), refused(SESSION_REFUSED));
        EXPECT_TRUE(computer.take_signals().contains("perfisAlterados")) << "the picker lists them again";
        EXPECT_EQ(slots_of(computer), "Casa - - - - -");
        EXPECT_EQ(computer["sessaoContaSalva"], false);
    }
}

TEST_F(AccountSessionTest, AFailedSignInSaysWhyAndLeavesNoSession)
{
    EXPECT_EQ(start_session(computer, {.password = "errada"}), refused("E-mail ou senha incorretos."));
    // The password is right this time. The sign-in fails on this computer because the session
    // cannot be stored, and it must not go on without that.
    computer.vault.fail_writes = true;
    EXPECT_THAT(start_session(computer, account).message.toStdString(),
                testing::StartsWith("Não foi possível proteger a sessão"));

    EXPECT_EQ(computer["contaAutenticada"], false);
    EXPECT_EQ(computer["conectandoConta"], false);
    EXPECT_EQ(computer["sessaoContaSalva"], false);
}

TEST_F(AccountSessionTest, ARefusedSignInSaysWhyAndLeavesTheOpenProfileAndTheRememberedSession)
{
    ASSERT_TRUE(start_session(computer, account).ok);
    // The restart leaves the session remembered but not in use, so the device's own profile can be
    // opened beside it.
    computer.restart();
    ASSERT_TRUE(computer.outcome_of([&] { start_device_load("profile-1"); }).ok);
    ASSERT_TRUE(login().desbloquear_conteudo_adulto("0000"));
    ServerAccount blocked = account;
    blocked.blocked = true;
    // held is the account as the server has it and typed is what the user enters: first a wrong
    // password, then the right one for a blocked account.
    const struct {
        ServerAccount held;
        ServerAccount typed;
        QString message;
    } refusals[] = {
        {account, {.password = "errada"}, "E-mail ou senha incorretos."},
        {blocked, account,
         "Acesso vencido, bloqueado ou limite de computadores atingido. Fale com o administrador."},
    };

    for (const auto& [held, typed, message] : refusals) {
        server.put_account(held);
        EXPECT_EQ(start_session(computer, typed), refused(message));
        computer.settle();
        // A refused sign-in is not the end of a session, so nothing may be announced as ended.
        EXPECT_THAT(computer.ended_sessions, IsEmpty());
        EXPECT_EQ(computer["perfilAtivo"].toMap().value("id"), "profile-1");
        EXPECT_EQ(computer["possuiCatalogo"], true);
        EXPECT_EQ(computer["conteudoAdultoDesbloqueado"], true);
        EXPECT_EQ(computer["sessaoContaSalva"], true);
        EXPECT_EQ(server.session_count(), 1U) << "the remembered session is not revoked";
    }
}

TEST_F(AccountSessionTest, ARefusedRememberedSessionEndsWhileTheDevicesLoadGoesOn)
{
    ASSERT_TRUE(start_session(computer, account).ok);
    computer.restart();
    server.end_sessions();
    // Stalled before the load starts, and the request is awaited, so the refusal surely arrives in
    // the middle of the load.
    provider.http().stall();
    start_device_load("profile-1");
    ASSERT_TRUE(provider.http().wait_for_requests(1));

    EXPECT_EQ(computer.outcome_of([&] { login().restaurar_conta(); }), refused(SESSION_REFUSED));
    EXPECT_THAT(computer.ended_sessions, ElementsAre(SESSION_REFUSED));
    EXPECT_EQ(computer["sessaoContaSalva"], false);
    EXPECT_EQ(computer["carregando"], true);
    // The release is the action here: the load that outlived the refusal now reports its own
    // success.
    EXPECT_EQ(computer.outcome_of([&] { provider.http().release(); }), accepted("Conectado" + SAMPLE_COUNTS));
    EXPECT_EQ(computer["perfilAtivo"].toMap().value("id"), "profile-1");
}

TEST_F(AccountSessionTest, ARefusedSessionSignsOutWithItsMessage)
{
    open_account_profile();
    // The computer is not told; it finds out when the next opening has its session refused.
    server.end_sessions();

    EXPECT_EQ(computer.open("profile-1"), refused(SESSION_REFUSED));
    EXPECT_THAT(computer.ended_sessions, ElementsAre(SESSION_REFUSED));
    EXPECT_EQ(computer["contaAutenticada"], false);
    EXPECT_EQ(computer["sessaoContaSalva"], false);
    expect_nothing_open();
}

TEST_F(AccountSessionTest, ThePeriodicCheckOutlastsAnOutageButNotARefusal)
{
    sign_in(computer);
    check_the_session_often();
    server.intercept([](const Request&, const auto&) { return Reply::empty(503); });
    // Counted once the failures are in place. Three more requests mean that the check goes on
    // after a failed one and does not sign out.
    const int before = requests_to("/session");
    ASSERT_TRUE(wait_until([&] { return requests_to("/session") >= before + 3; }));
    EXPECT_EQ(computer["contaAutenticada"], true);

    // The normal answers must come back first, since under the 503 the ended session would look
    // like more of the outage.
    server.intercept({});
    server.end_sessions();
    ASSERT_TRUE(wait_until([&] { return !computer.ended_sessions.empty(); }));
    EXPECT_EQ(computer["contaAutenticada"], false);
}

TEST_F(AccountSessionTest, ThePeriodicCheckReloadsTheOpenProfileWhenTheAccountsListChanges)
{
    open_account_profile();
    check_the_session_often();
    // Opened again because check_the_session_often restarts the computer, which closes the
    // profile.
    ASSERT_TRUE(computer.open("profile-1").ok);
    ASSERT_TRUE(login().desbloquear_conteudo_adulto("0000"));
    // The new list is served before the version rises. In the other order a check could fall
    // between the two and reload the old list.
    provider.serve(sample_catalog().add_channel(304, "Canal Novo", "Abertos"));
    account.playlist_version = 2;

    // No call is made on the computer: the changed account is noticed by the check itself.
    EXPECT_EQ(computer.outcome_of([&] { server.put_account(account); }),
              accepted("Lista atualizada em segundo plano: 5 filmes, 2 séries e 4 canais."));
    EXPECT_EQ(computer["conteudoAdultoDesbloqueado"], true) << "the list on show was only renewed";
}

TEST_F(AccountSessionTest, ADeviceLoadOvertakenByASignInPublishesAndStoresNothing)
{
    server.add_profile(account.id, 0, "Ana");
    provider.http().stall();
    ASSERT_TRUE(computer
                    .outcome_of([&] {
                        // The order matters: the sign-in is already under way when the device's
                        // load starts, and its success then takes the place of that load.
                        login().entrar_conta("ana@example.org", "segredo", true);
                        start_device_load("profile-1");
                    })
                    .ok);
    EXPECT_EQ(computer["carregando"], false);

    // Emptied before the provider answers, so that any report from the overtaken load would be
    // seen.
    computer.reports.clear();
    provider.http().release();
    computer.settle();

    expect_nothing_open();
    EXPECT_THAT(computer.reports, IsEmpty());
    EXPECT_THAT(computer.files("cache"), IsEmpty());
    EXPECT_EQ(login().carregar_perfil("profile-1").value("type"), "account");
    login().sair_conta();
    // Signing out shows the device's own slots, where a load that had stored its profile would
    // have left "Casa".
    EXPECT_EQ(slots_of(computer), "- - - - - -");
}

TEST_F(AccountSessionTest, ALoadOrASignInOvertakenByASignOutLeavesNoTrace)
{
    server.add_profile(account.id, 0, "Ana");
    sign_in(computer);
    provider.http().stall();
    login().conectar_perfil("profile-1");
    // Makes sure that the load has reached the provider; otherwise the sign-out would only cancel
    // something not yet begun.
    ASSERT_TRUE(provider.http().wait_for_requests(1));
    login().sair_conta();
    // Signed out again at once, so the answer to this sign-in finds no one waiting for it.
    login().entrar_conta("ana@example.org", "segredo", true);
    login().sair_conta();

    computer.take_signals();
    // Taken after the last sign-out, so whatever the late answers write to the vault shows as a
    // difference.
    const auto stored = computer.vault.entries();
    provider.http().release();
    computer.settle();

    expect_nothing_open();
    EXPECT_THAT(computer.take_signals(), IsEmpty());
    EXPECT_EQ(computer.vault.entries(), stored);
    EXPECT_THAT(computer.files("cache"), IsEmpty());
}

TEST_F(AccountSessionTest, SigningOutFromInsideASignalOfALoadEndsThatLoad)
{
    server.add_profile(account.id, 0, "Ana");
    // Three signals, so that the sign-out breaks into the load at different points, each time from
    // inside the controller's own emission.
    for (const auto signal : {&LoginController::contaAlterada, &LoginController::perfilAtivoAlterado,
                              &LoginController::carregandoAlterado}) {
        sign_in(computer);
        computer.reports.clear();
        login().conectar_perfil("profile-1");
        // Single shot because sair_conta raises some of these signals itself and would otherwise
        // be called again from within.
        QObject::connect(&login(), signal, &login(), &LoginController::sair_conta, Qt::SingleShotConnection);
        computer.settle();

        expect_nothing_open();
        EXPECT_THAT(computer.reports, IsEmpty());
    }
}

TEST_F(AccountSessionTest, TheServerCannotPointAProfileAtAFileOfThisComputer)
{
    // A well-formed list, so the opening cannot fail merely because the file makes no sense.
    files::write_atomically(computer.folder / "privada.m3u",
                            "#EXTM3U\n#EXTINF:-1,Canal\nhttp://tv.invalid/1.ts\n");
    server.add_profile(account.id, 0, "Ana");
    sign_in(computer);
    // The type is an ordinary one; what must be turned down is an origin that is a path on this
    // computer.
    account.playlist = {{"type", "m3u"}, {"origin", (computer.folder / "privada.m3u").string()}};
    server.put_account(account);

    EXPECT_FALSE(computer.open("profile-1").ok);
    expect_nothing_open();
}

TEST_F(AccountSessionTest, PlaybackHealthIsReportedOnceForEachChangeWhileSignedIn)
{
    // Waits after each state so that the requests go out one at a time. The result is the total
    // since the test began, not the number for this call.
    const auto report = [&](std::initializer_list<const char*> states) {
        for (const char* state : states) {
            login().registrar_status_reproducao(state);
            computer.settle();
        }
        return requests_to("/health");
    };

    EXPECT_EQ(report({"playing"}), 0);
    sign_in(computer);
    // Five states bring three requests, so repeating a state costs nothing.
    EXPECT_EQ(report({"playing", "playing", "paused", "failed", "playing"}), 3);
    login().sair_conta();
    sign_in(computer);
    // One more than before, although "playing" was also the last state of the former session: a
    // new sign-in reports it afresh.
    EXPECT_EQ(report({"playing"}), 4);
}

} // namespace
} // namespace vesko::test
