/*
 * Runs AccountService over real HTTP requests to a local test server and checks which addresses it
 * accepts, how long a session lives and which message each bad answer gives. A login only returns
 * a response; accept turns it into the session and decides whether the vault keeps a copy. The
 * other calls then work from that session. Tests open further services on the same client and
 * vault to see what a restart would find, and count the server's recorded requests to prove that
 * something was or was not sent.
 */
#include "fakes/account_server.h"
#include "fakes/memory_vault.h"

#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/support/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace vesko::test {
namespace {

using testing::IsEmpty;

// Runs the call and folds whatever it throws into "kind: message", so one string comparison covers
// both the exception's type and the text shown to the user. A call that returns gives "no
// failure".
std::string failure_of(const std::function<void()>& call)
{
    try {
        call();
    } catch (...) {
        return error_kind(std::current_exception()) + ": " + error_text(std::current_exception());
    }
    return "no failure";
}

class AccountServiceTest : public testing::Test {
protected:
    // Shares the fixture's client and vault, so a service opened later finds what an earlier one
    // remembered. The second device field is left empty on purpose: the login body below shows
    // what is sent in its place.
    AccountService open(std::string_view address) { return {address, http, vault, {"device-1", ""}}; }
    LoginResponse login() const { return service.login(ServerAccount().email, ServerAccount().password); }

    AccountServer server;
    HttpClient http;
    MemoryVault vault;
    // Has to come last, because open() uses the client and the vault, and the address comes from
    // the running server.
    AccountService service = open(server.api_url());
};

TEST_F(AccountServiceTest, OnlyHttpsOrThisComputerMayReceiveAPassword)
{
    for (const char* safe :
         {"https://example.org/api", "http://LOCALHOST:81", "http://[::1]:81", "http://127.0.0.1"}) {
        EXPECT_EQ(open(std::string(safe) + "///").api_url(), safe);
    }
    // In the last address "localhost" is merely the user name and example.org is the host, so a
    // search for the word in the text would be fooled.
    for (const char* unsafe :
         {"", "example.org/api", "ftp://localhost", "http://192.168.0.10", "http://localhost@example.org"}) {
        EXPECT_THROW(open(unsafe), std::invalid_argument) << unsafe;
    }
}

TEST_F(AccountServiceTest, ARememberedSessionComesBackForItsOwnAddressOnly)
{
    // The blanks around the e-mail address must be gone from the request body.
    const LoginResponse response = service.login(" ana@example.org ", "segredo");
    EXPECT_EQ(server.http().requests().at(0).body,
              R"({"email":"ana@example.org","password":"segredo",)"
              R"("deviceId":"device-1","deviceName":"Computador Windows"})");
    EXPECT_FALSE(service.has_saved_session());

    service.accept(response, true);

    // The remembered session is tied to the server address; sent elsewhere, its token would reach
    // a foreign server.
    EXPECT_FALSE(open("https://example.org").has_saved_session());
    EXPECT_EQ(open(server.api_url()).session().account,
              (Account{"42", "ana@example.org", "1", std::string(64, 'a')}));
    // Accepting without remembering keeps the session in this service and also deletes the copy
    // that the earlier call left in the vault.
    service.accept(response, false);
    EXPECT_TRUE(service.has_saved_session());
    EXPECT_THAT(vault.entries(), IsEmpty());
}

TEST_F(AccountServiceTest, ASessionThatTheVaultRefusesIsNotKept)
{
    // A session is already open here. When the vault refuses the next one, accept fails and the
    // former session is gone as well, so the service ends up signed out.
    service.accept(login(), false);
    vault.fail_writes = true;

    EXPECT_EQ(failure_of([&] { service.accept(login(), true); }),
              "CatalogConnectionError: Não foi possível proteger a sessão no cofre do Windows.");
    EXPECT_FALSE(service.has_saved_session());
}

TEST_F(AccountServiceTest, ATransportKeepsItsTokenUntilTheServerRefusesIt)
{
    service.accept(login(), true);
    service.report_playback("playing");
    EXPECT_EQ(server.http().requests().back().body, R"({"state":"playing"})");
    // Taken before forget(), the transport carries the token itself and no longer depends on the
    // service's session.
    const SyncTransport transport = service.sync_transport();

    // Forgetting is local: it empties the vault and hands back the token, but the server still
    // honours it. Only revoke, given that token, ends it there.
    const std::string token = service.forget();

    EXPECT_THAT(vault.entries(), IsEmpty());
    EXPECT_TRUE(transport("GET", "/sync/v1/profiles", {}).contains("profiles"));
    service.revoke(token);
    EXPECT_THROW(transport("GET", "/sync/v1/profiles", {}), AccountSessionExpired);
}

TEST_F(AccountServiceTest, NothingIsSentWithoutASessionOrOutsideTheSyncRoutes)
{
    EXPECT_EQ(failure_of([&] { service.session(); }), "AccountSessionExpired: Entre novamente na sua conta.");
    EXPECT_THROW(service.sync_request("GET", "/sync/v1/profiles"), AccountSessionExpired);
    // No session is open, yet the error is about the argument: the route, like the playback state
    // below, is checked before the session.
    EXPECT_THROW(service.sync_request("GET", "/session"), std::invalid_argument);
    EXPECT_THROW(service.report_playback("paused"), std::invalid_argument);
    // Unlike a sync request, a valid playback report without a session is dropped quietly, and so
    // is revoking an empty token.
    service.report_playback("failed");
    service.revoke("");

    EXPECT_THAT(server.http().requests(), IsEmpty());
}

TEST_F(AccountServiceTest, EachRefusalAndUnusableAnswerHasItsMessage)
{
    const std::string refused =
        "AccountSessionExpired: Acesso recusado. Entre novamente ou fale com o administrador.";
    const std::string unreachable = "CatalogConnectionError: Não foi possível acessar o serviço de contas. "
                                    "Verifique sua conexão com a internet e tente novamente.";
    struct Case {
        Reply reply;
        std::string at_login;
        // Members are initialised in order, so this one can copy at_login when a case gives a
        // single message for both calls.
        std::string at_session = at_login;
    };
    // 401 and 403 read differently at login, where the password or the account is at fault, than
    // during a session. In the last case the reply has no token, which a login needs and a check
    // of an open session does not.
    const std::vector<Case> cases{
        {Reply::empty(401), "AccountSessionExpired: E-mail ou senha incorretos.", refused},
        {Reply::empty(403),
         "AccountSessionExpired: Acesso vencido, bloqueado ou limite de computadores atingido. "
         "Fale com o administrador.",
         refused},
        {Reply::empty(429), "AuthenticationError: Muitas tentativas. Aguarde 15 minutos e tente novamente."},
        {Reply::empty(500), unreachable},
        {Reply::redirect(server.api_url() + "/elsewhere"), unreachable},
        {Reply::json("<html>"), unreachable},
        {Reply::json(R"({"ok": true})").cut_short(), unreachable},
        {Reply::json(R"({"ok": 1})"),
         "CatalogConnectionError: O serviço de contas retornou uma resposta inválida."},
        {Reply::json(R"({"ok": true, "token": "t", "account": {"id": 0}, "playlist": {"type": "m3u"}})"),
         "CatalogConnectionError: A conta não possui uma lista válida vinculada."},
        {Reply::json(R"({"ok": true, "account": {"id": 7}, "playlist": {"type": "xtream"}})"),
         "CatalogConnectionError: O serviço não forneceu uma sessão válida.", "no failure"},
    };
    // Signs in before the replies are replaced; without a session, session() would fail before
    // asking the server.
    service.accept(login(), false);
    for (const Case& expected : cases) {
        server.intercept([&](const Request&, const auto&) { return expected.reply; });
        EXPECT_EQ(failure_of([&] { login(); }), expected.at_login);
        EXPECT_EQ(failure_of([&] { service.session(); }), expected.at_session);
    }
    // Even the refusals with 401 and 403 leave the session in place.
    EXPECT_TRUE(service.has_saved_session());
    // One login at the start and two requests for each of the ten cases make 21. The redirect
    // points at this same server, so following it would raise the count.
    EXPECT_EQ(server.http().requests().size(), 1 + 2 * cases.size()) << "a redirect was followed";
}

TEST_F(AccountServiceTest, TheServerCannotPointThePlaylistAtALocalFile)
{
    for (const auto& [origin, taken] : {std::pair{"https://example.org/a.m3u", "https://example.org/a.m3u"},
                                        std::pair{"/etc/passwd", ""}, std::pair{"file:///etc/passwd", ""}}) {
        // A local origin does not make the login fail; the playlist just arrives with an empty
        // one.
        server.put_account({.playlist = {{"type", "m3u"}, {"origin", origin}}});
        EXPECT_EQ(login().playlist.origin, taken);
    }
}

} // namespace
} // namespace vesko::test
