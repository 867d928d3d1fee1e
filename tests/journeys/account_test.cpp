/*
 * Drives the app through signing in, restarting, losing the account server and signing out, and
 * checks what the profile picker then offers. The tests share `SignedIn`, whose helpers submit the
 * form, wait for the account and search the requests that the account server received. Failures
 * are staged on `accounts`: `stop` takes the server away, `intercept` replaces chosen replies and
 * `end_sessions` ends sessions on the server's side. They have to be in place before the step that
 * must meet them, often `app.restart`.
 */
#include "journeys/journey.h"

#include <algorithm>

namespace vesko::test {
namespace {

class SignedIn : public Journey {
protected:
    // Expects the form to be open already and doesn't wait for the outcome, so it serves for
    // refused passwords too.
    void submit_sign_in(const QString& password)
    {
        app.fill("emailField", ACCOUNT_EMAIL);
        app.fill("passwordField", password);
        app.click("submitButton");
    }

    void await_account() { app.await_text("accountEmail", ACCOUNT_EMAIL); }

    // Searches the raw bodies of the requests received so far, so one from an earlier step
    // satisfies it as well.
    bool account_server_was_told(const std::string& route, const std::string& words)
    {
        return std::ranges::any_of(accounts.http().requests(), [&](const Request& request) {
            return request.path.ends_with(route) && request.body.find(words) != std::string::npos;
        });
    }
};

TEST_F(SignedIn, AProfileOfTheAccountPlaysItsListAndSurvivesARestartUntilSignOut)
{
    app.click("signInButton");
    submit_sign_in("errada");
    app.await_text("accountForm/statusLine", "senha");
    submit_sign_in(ACCOUNT_PASSWORD);
    await_account();

    app.click("profile:profile-1");
    app.fill("profileNameField", "Ana");
    // The account brings the list, so the form for a new profile has no provider address to fill
    // in.
    EXPECT_FALSE(app.shows("serverField"));
    app.click("submitButton");
    open_profile();
    app.click("recentShelf/card:Eu, Robô (2004)");
    app.click("movieDetails/favoriteButton");
    play("movieDetails/playButton");
    app.await_that("the health report", [this] { return account_server_was_told("/health", "playing"); });
    app.press(Qt::Key_Escape);
    app.await_that("the favourite to be sent",
                   [this] { return account_server_was_told("/profile-state", "favorite"); });

    app.restart();
    // No password is submitted here: the session remembered from before the restart has to
    // suffice.
    await_account();
    open_profile();
    app.await("favoritesShelf/card:Eu, Robô (2004)");
    app.click("nav:settings");
    app.click("signOutButton");
    app.await("profilePicker/signInButton");
    app.await_text("profile:profile-1", "Adicionar");
    // Signing out has to end the session on the server as well, not just in the app.
    app.await_that("the session to be revoked", [this] { return accounts.session_count() == 0; });
}

TEST_F(SignedIn, AMistypedPasswordWhileAListIsOpenKeepsTheRememberedSession)
{
    app.click("signInButton");
    submit_sign_in(ACCOUNT_PASSWORD);
    await_account();
    // Fails the session route and serves the rest, so the restart finds the remembered session
    // unconfirmed rather than refused.
    accounts.intercept([](const Request& request, const auto& serve) {
        return request.path.ends_with("/session") ? Reply::empty(503) : serve();
    });
    app.restart();
    app.await("profilePicker/restoreSessionButton");
    accounts.intercept({});
    app.click("quickAccessButton");
    app.fill("serverField", QString::fromStdString(provider.url()));
    app.fill("usernameField", XtreamServer::USERNAME);
    app.fill("passwordField", XtreamServer::PASSWORD);
    app.click("submitButton");
    app.await("homePage");

    app.click("switchProfileButton");
    app.click("signInButton");
    submit_sign_in("errada");
    app.await_text("accountForm/statusLine", "E-mail ou senha incorretos.");
    app.click("accountForm/backButton");
    app.await("profilePicker");
    EXPECT_FALSE(app.shows("sessionEndedDialog"));
    // Gets the account back without a password, which shows that the failed sign-in left the
    // remembered session in place.
    app.click("profilePicker/restoreSessionButton");
    await_account();
}

TEST_F(SignedIn, WithItsServerAwayTheAccountOffersNoProfileAndSendsWhatWaitedOnceItAnswers)
{
    // Positions count from 0 and the picker's names from 1, so this one is "profile:profile-1".
    accounts.add_profile(ServerAccount().id, 0, "Ana");
    app.click("signInButton");
    submit_sign_in(ACCOUNT_PASSWORD);
    open_profile();
    // Stopped before the favourite is set, so the request awaited at the end can't have been sent
    // earlier.
    accounts.http().stop();
    app.click("recentShelf/card:Eu, Robô (2004)");
    app.click("movieDetails/favoriteButton");

    app.restart();
    app.await_text("profilePicker/statusLine", "Não foi possível acessar o serviço de contas.");
    EXPECT_FALSE(app.shows("profile:profile-1"));
    app.await_focus("restoreSessionButton");
    app.press(Qt::Key_Return);
    app.await_text("profilePicker/statusLine", "Não foi possível acessar o serviço de contas.");
    EXPECT_FALSE(app.shows("profile:profile-1"));

    accounts.http().start();
    app.await_focus("restoreSessionButton");
    app.press(Qt::Key_Return);
    await_account();
    app.await_focus("profile:profile-1");
    open_profile();
    app.await_that("the favourite to be sent",
                   [this] { return account_server_was_told("/profile-state", "favorite"); });
}

TEST_F(SignedIn, LeavingTheAccountWhileItsServerIsAwayOffersThisComputersProfilesAgain)
{
    // Made before signing in, so it belongs to this computer and must reappear once the account is
    // left.
    create_profile();
    app.click("switchProfileButton");
    app.click("signInButton");
    submit_sign_in(ACCOUNT_PASSWORD);
    await_account();
    accounts.http().stop();

    app.restart();
    app.await_text("profilePicker/statusLine", "Não foi possível acessar o serviço de contas.");
    EXPECT_FALSE(app.shows("profile:profile-1"));
    app.click("leaveAccountButton");
    app.await_text("profile:profile-1", "Ana");
    EXPECT_FALSE(app.shows("profilePicker/statusLine"));
    open_profile();
}

TEST_F(SignedIn, ARememberedSessionRefusedAtStartGivesThisComputersProfilesBackAtOnce)
{
    create_profile();
    app.click("switchProfileButton");
    app.click("signInButton");
    submit_sign_in(ACCOUNT_PASSWORD);
    await_account();
    // The app still holds its session and learns of the end when it restarts. Unlike an
    // unreachable server, a refusal gives the local profiles back after one confirmation, without
    // `leaveAccountButton`.
    accounts.end_sessions();

    app.restart();
    app.await_text("", "Acesso recusado. Entre novamente");
    app.await_focus("confirmButton");
    app.press(Qt::Key_Return);
    app.await_text("profile:profile-1", "Ana");
    app.await_text("profile:profile-2", "Adicionar");
    EXPECT_TRUE(app.shows("signInButton"));
}

TEST_F(SignedIn, UntilTheAccountsProfilesAreListedThePickerOffersNoSlotForANewOne)
{
    accounts.add_profile(ServerAccount().id, 0, "Ana");
    app.click("signInButton");
    submit_sign_in(ACCOUNT_PASSWORD);
    await_account();
    // Waits until the app has listed the profiles, so that "Eva", added next, is unknown to it.
    app.await_text("profile:profile-1", "Ana");
    accounts.add_profile(ServerAccount().id, 1, "Eva");
    accounts.intercept([](const Request& request, const auto& serve) {
        // Fails the listing alone, so the session is still restored and the account appears.
        return request.method == "GET" && request.path.ends_with("/sync/v1/profiles") ? Reply::empty(500)
                                                                                      : serve();
    });

    app.restart();
    await_account();
    app.await_text("profilePicker/statusLine", "Não foi possível acessar o serviço de contas.");
    app.await_text("profile:profile-1", "Ana");
    // On the server "Eva" holds this slot, so it must not be offered as free while the listing
    // fails.
    EXPECT_FALSE(app.shows("profile:profile-2"));
    app.click("restoreSessionButton");
    app.await_text("profilePicker/statusLine", "Não foi possível acessar o serviço de contas.");
    EXPECT_FALSE(app.shows("profile:profile-2"));

    accounts.intercept({});
    app.click("restoreSessionButton");
    app.await_text("profile:profile-2", "Eva");
    app.await_text("profile:profile-3", "Adicionar");
    EXPECT_FALSE(app.shows("profilePicker/statusLine"));
}

TEST_F(SignedIn, BackAtThePickerWithItsServerGoneTheAccountOffersNoSlotAndARetry)
{
    accounts.add_profile(ServerAccount().id, 0, "Ana");
    app.click("signInButton");
    submit_sign_in(ACCOUNT_PASSWORD);
    open_profile();
    // Position 2 is the third slot, which leaves a gap: the list fetched at the end must show
    // "Caio" in `profile-3` and the free slot in `profile-2`.
    accounts.add_profile(ServerAccount().id, 2, "Caio"); // by another computer, meanwhile
    accounts.http().stop();

    app.click("switchProfileButton");
    app.await_text("profilePicker/statusLine", "Não foi possível acessar o serviço de contas.");
    app.await_text("profile:profile-1", "Ana");
    EXPECT_FALSE(app.shows("profile:profile-2"));
    EXPECT_TRUE(app.shows("restoreSessionButton"));

    accounts.http().start();
    app.click("restoreSessionButton");
    app.await_text("profile:profile-3", "Caio");
    app.await_text("profile:profile-2", "Adicionar");
    EXPECT_FALSE(app.shows("restoreSessionButton"));
}

TEST_F(SignedIn, AnEndedSessionClosesTheListWithItsMessage)
{
    accounts.add_profile(ServerAccount().id, 0, "Ana");
    app.click("signInButton");
    submit_sign_in(ACCOUNT_PASSWORD);
    open_profile();

    // Ended while the list is open; the refresh below is the step that must bring the refusal to
    // light.
    accounts.end_sessions();
    app.click("nav:settings");
    app.click("refreshListButton");
    app.await_text("", "Acesso recusado. Entre novamente");
    app.await_focus("confirmButton");
    app.press(Qt::Key_Return);
    app.await_focus("profilePicker");
    EXPECT_TRUE(app.shows("signInButton"));
}

} // namespace
} // namespace vesko::test
