#pragma once

/// A computer, an account server and the account's provider.

#include "controllers/login/device_profile_fixture.h"
#include "fakes/account_server.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace vesko::test {

/// An answer that reaches the computer late: the stand-in makes it when the first request that `matches`
/// arrives, and gives it only at `release`, or when this goes.
class HeldAnswer {
public:
    HeldAnswer(AccountServer& server, std::function<bool(const Request&)> matches)
        : state_(std::make_shared<State>(std::move(matches)))
    {
        server.intercept([state = state_](const Request& request, const auto& serve) {
            Reply reply = serve();
            if (state->matches(request) && !state->arrived.exchange(true)) {
                state->released.wait();
            }
            return reply;
        });
    }
    ~HeldAnswer() { release(); }
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;

    bool arrived() const { return state_->arrived; }
    void release()
    {
        std::call_once(state_->once, [&] { state_->release.set_value(); });
    }

private:
    struct State {
        explicit State(std::function<bool(const Request&)> test) : matches(std::move(test)) {}

        std::function<bool(const Request&)> matches;
        std::atomic<bool> arrived = false;
        std::once_flag once;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
    };

    std::shared_ptr<State> state_;
};

class AccountFixture : public testing::Test {
protected:
    AccountFixture()
    {
        account.playlist = {{"type", "xtream"},
                            {"server", provider.url()},
                            {"username", XtreamServer::USERNAME},
                            {"password", XtreamServer::PASSWORD}};
        server.put_account(account);
    }

    static Report start_session(Computer& on, const ServerAccount& as, bool remember = true)
    {
        return on.outcome_of(
            [&] { on.login().entrar_conta(to_qstring(as.email), to_qstring(as.password), remember); });
    }

    /// Also waits for the exchange of profiles and pictures that follows every sign-in.
    void sign_in(Computer& on)
    {
        ASSERT_EQ(start_session(on, account), accepted("Conta conectada."));
        on.settle();
    }

    /// Signs in and opens the account's profile "Ana"; gives its identifier on the server.
    std::string open_account_profile()
    {
        std::string remote = server.add_profile(account.id, 0, "Ana");
        sign_in(computer);
        EXPECT_EQ(computer.open("profile-1"), accepted("Conectado" + SAMPLE_COUNTS));
        computer.settle();
        return remote;
    }

    /// Each slot's name, or "-" for one without a list.
    static QString slots_of(Computer& on)
    {
        QStringList names;
        for (const QVariant& entry : on.login().carregar_perfis()) {
            names.append(entry.toMap().value("configured").toBool() ? entry.toMap().value("name").toString()
                                                                    : "-");
        }
        return names.join(' ');
    }

    int requests_to(std::string_view route)
    {
        return static_cast<int>(std::ranges::count_if(
            server.http().requests(), [&](const Request& request) { return request.path.ends_with(route); }));
    }

    void expect_nothing_open()
    {
        EXPECT_THAT(computer["perfilAtivo"].toMap(), testing::IsEmpty());
        EXPECT_EQ(computer["possuiCatalogo"], false);
        EXPECT_EQ(computer["servidorConectado"], "");
        EXPECT_EQ(computer["conteudoAdultoDesbloqueado"], false);
        EXPECT_EQ(computer["carregando"], false);
    }

    LoginController& login() { return computer.login(); }

    XtreamServer provider;
    ServerAccount account;
    AccountServer server;
    Computer computer{server.api_url()};
};

} // namespace vesko::test
