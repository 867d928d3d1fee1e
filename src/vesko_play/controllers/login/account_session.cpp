/*
 * Signs an account in, restores a saved session and verifies the one in force, with the requests
 * run on background workers. Each of the three goes through run_account_operation, and busy_ keeps
 * a second from starting meanwhile. The answer reaches account_success or account_failure only if
 * account_generation_ is still what it was at the start; switch_to raises it whenever the account
 * changes. State is updated before the signals that tell of it.
 */
#include "vesko_play/controllers/login/account_session.h"

#include "vesko_play/controllers/background_worker.h"
#include "vesko_play/controllers/login/active_profile.h"
#include "vesko_play/controllers/login/profile_stores.h"
#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace vesko {
namespace {

constexpr Logger LOG("vesko_play.controllers.login_controller");
// Indexed by the value of Mode, so the order here must follow the enum.
constexpr std::array TASK_IDS{"account-login", "account-restore", "account-verify"}; // by mode

bool same_list(const Account& left, const Account& right)
{
    return left.playlist_version == right.playlist_version
           && left.sync_source_fingerprint == right.sync_source_fingerprint;
}

} // namespace

AccountSession::AccountSession(const LoginDependencies& dependencies, ProfileStores& stores,
                               ActiveProfile& active)
    : dependencies_(dependencies), stores_(stores), active_(active)
{
    // Only the interval is set here: account_success starts the timer and sign_out stops it.
    account_timer_.setInterval(dependencies.delays.account_check);
    connect(&account_timer_, &QTimer::timeout, this, &AccountSession::check_due);
}

bool AccountSession::awaiting_server() const
{
    // True while a saved session exists that has not been confirmed yet.
    return !signed_in() && dependencies_.account_service.has_saved_session();
}

void AccountSession::sign_in(const std::string& email, const std::string& password, bool remember)
{
    if (busy_) {
        return;
    }
    if (text::is_blank(email) || password.empty()) {
        Q_EMIT sign_in_finished(false, "Informe seu e-mail e sua senha.");
        return;
    }
    // The e-mail and password are captured by copy, as the work outlives this call.
    run_account_operation([&service = dependencies_.account_service, email,
                           password] { return service.login(email, password); },
                          Mode::Login, remember);
}

bool AccountSession::restore()
{
    // False means that nothing was started, so no sign_in_finished will follow from this call.
    if (busy_ || signed_in() || !dependencies_.account_service.has_saved_session()) {
        return false;
    }
    run_account_operation([&service = dependencies_.account_service] { return service.session(); },
                          Mode::Restore);
    return true;
}

void AccountSession::verify()
{
    if (!busy_ && signed_in()) {
        run_account_operation([&service = dependencies_.account_service] { return service.session(); },
                              Mode::Verify);
    }
}

void AccountSession::sign_out()
{
    account_timer_.stop();
    // An operation still under way loses its answer to the generation raised in switch_to, so its
    // callback would never clear this flag.
    busy_ = false;
    forget_saved_session();
    switch_to(std::nullopt);
    Q_EMIT changed();
    active_.announce();
    stores_.announce();
}

void AccountSession::expire(const std::string& reason)
{
    if (signed_in()) {
        sign_out();
    } else {
        // Only the remembered session was refused: the device's profile, and any load of it, stay, and the
        // device's slots, which were withheld while the session waited, are offered again.
        forget_saved_session();
        Q_EMIT changed();
        stores_.announce();
    }
    Q_EMIT expired(to_qstring(reason));
}

void AccountSession::forget_saved_session()
{
    AccountService& service = dependencies_.account_service;
    // The session is forgotten locally first and revoked in the background, so signing out does
    // not wait for the server. An empty token leaves nothing to revoke.
    if (const std::string token = service.forget(); !token.empty()) {
        BackgroundWorker::start(
            dependencies_.thread_pool, this, fmt::format("account-logout-{}", account_generation_),
            [&service, token] { service.revoke(token); }, [] {});
    }
}

void AccountSession::adopt_loaded_list(const LoginResponse& session)
{
    // Both are set together: loaded_account_ records which list was really loaded, and later
    // verifications are compared with it.
    current_ = session;
    loaded_account_ = session.account;
    Q_EMIT changed();
}

void AccountSession::run_account_operation(std::function<LoginResponse()> operation, Mode mode, bool remember)
{
    // Taken before the work starts and compared when it ends, so an answer for a former account
    // changes nothing.
    const std::uint64_t generation = account_generation_;
    busy_ = true;
    BackgroundWorker::start(
        dependencies_.thread_pool, this, TASK_IDS.at(static_cast<std::size_t>(mode)), std::move(operation),
        [this, generation, mode, remember](const LoginResponse& result) {
            if (generation == account_generation_) {
                account_success(result, mode, remember);
            }
        },
        [this, generation, mode](const std::exception_ptr& error) {
            if (generation == account_generation_) {
                account_failure(error, mode);
            }
        });
    Q_EMIT changed();
}

void AccountSession::account_success(const LoginResponse& result, Mode mode, bool remember)
{
    if (mode == Mode::Login) {
        try {
            // Done before any member changes: if it fails, the session in force stays as it was,
            // and account_failure clears busy_.
            dependencies_.account_service.accept(result, remember);
        } catch (const CatalogConnectionError&) {
            account_failure(std::current_exception(), mode);
            return;
        }
    }
    busy_ = false;
    account_timer_.start();
    // The same account only has its session refreshed, which leaves the open profile and the
    // pending generation alone. Another one goes through switch_to, which resets the active
    // profile.
    if (account().id == result.account.id) {
        current_ = result;
    } else {
        switch_to(result);
        active_.announce();
    }
    Q_EMIT confirmed();
    Q_EMIT changed();
    stores_.announce();

    if (mode != Mode::Verify) {
        // loaded_account_ is not updated here. If version 3 was loaded and the server now answers
        // 4, each verification emits list_outdated until adopt_loaded_list takes the new list.
        Q_EMIT sign_in_finished(true, "Conta conectada.");
    } else if (!active_.id().empty() && !same_list(loaded_account_, result.account)) {
        Q_EMIT list_outdated();
    }
}

void AccountSession::account_failure(const std::exception_ptr& error, Mode mode)
{
    busy_ = false;
    Q_EMIT changed();
    // A refused sign-in says nothing about the session in force, if there is one.
    if (const auto reason = message_of<AccountSessionExpired>(error); reason && mode != Mode::Login) {
        expire(*reason);
    }
    const auto message = message_of<CatalogError>(error);
    // A sign-in or restore has someone waiting for its result, so it always ends in a message. A
    // failed verification stays silent, except that an error which is no CatalogError is logged.
    if (mode != Mode::Verify) {
        Q_EMIT sign_in_finished(
            false, to_qstring(message.value_or("Não foi possível entrar na conta. Tente novamente.")));
    } else if (!message) {
        LOG.error("Falha inesperada na verificação da conta: {}", error_kind(error));
    }
}

void AccountSession::switch_to(const std::optional<LoginResponse>& session)
{
    // Raised first, so that answers still on their way are dropped. The session is replaced before
    // the stores select by its account id, and loaded_account_ is emptied because no list of the
    // new account has been loaded. Callers announce the profile and the stores themselves
    // afterwards.
    ++account_generation_;
    current_ = session;
    loaded_account_ = {};
    stores_.select(account().id);
    active_.reset();
    Q_EMIT switched();
}

} // namespace vesko
