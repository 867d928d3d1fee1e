#pragma once

/// Who is signed in: sign-in, the remembered session, the periodic check, and sign-out.

#include "vesko_play/controllers/login/login_dependencies.h"
#include "vesko_play/services/profiles/account_service.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace vesko {

class ActiveProfile;
class ProfileStores;

/// One exchange with the account server runs at a time.
class AccountSession : public QObject {
    Q_OBJECT

public:
    AccountSession(const LoginDependencies& dependencies, ProfileStores& stores, ActiveProfile& active);

    /// The server's latest word on the account and its list; nothing while signed out.
    const std::optional<LoginResponse>& current() const { return current_; }
    bool signed_in() const { return current_.has_value(); }
    /// A session is remembered, but its server has not yet confirmed it: until it does, or the session is
    /// left, this computer cannot know which profiles are the account's.
    bool awaiting_server() const;
    /// An empty record while signed out.
    Account account() const { return current_ ? current_->account : Account(); }
    bool busy() const { return busy_; }
    /// Grows whenever the account changes; work begun under an older value must be dropped.
    std::uint64_t generation() const { return account_generation_; }

    void sign_in(const std::string& email, const std::string& password, bool remember);
    /// Whether there was a remembered session to ask the server about.
    bool restore();
    void verify();
    /// Returns at once; the server hears of it in the background.
    void sign_out();
    /// The server refused the session in force, or the remembered one while nobody is signed in.
    void expire(const std::string& reason);

    /// The list of `session` was published.
    void adopt_loaded_list(const LoginResponse& session);

Q_SIGNALS:
    void changed();
    /// Another account, or none, took over.
    void switched();
    /// The server accepted the session.
    void confirmed();
    void check_due();
    /// The account's list is no longer the one that the open profile shows.
    void list_outdated();
    void sign_in_finished(bool ok, const QString& message);
    void expired(const QString& reason);

private:
    enum class Mode { Login, Restore, Verify };

    void run_account_operation(std::function<LoginResponse()> operation, Mode mode, bool remember = false);
    void account_success(const LoginResponse& result, Mode mode, bool remember);
    void account_failure(const std::exception_ptr& error, Mode mode);
    void switch_to(const std::optional<LoginResponse>& session);
    /// Drops the remembered session here and revokes it on the server in the background.
    void forget_saved_session();

    const LoginDependencies& dependencies_;
    ProfileStores& stores_;
    ActiveProfile& active_;
    std::optional<LoginResponse> current_;
    Account loaded_account_; ///< As it was when its list was last published.
    bool busy_ = false;
    std::uint64_t account_generation_ = 0;
    QTimer account_timer_;
};

} // namespace vesko
