#pragma once

/// The client of the account server: sign-in, the session and its token, playback health and the sync routes.

#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/services/errors.h"
#include "vesko_play/services/profiles/sync_transport.h"
#include "vesko_play/support/value.h"

#include <mutex>
#include <string>
#include <string_view>

namespace vesko {

/// What the user is told when the account server cannot be reached, or answers what cannot be used.
inline constexpr const char* ACCOUNT_SERVICE_UNREACHABLE =
    "Não foi possível acessar o serviço de contas. Verifique sua conexão com a internet e tente novamente.";

class HttpClient;

/// The server refused the session or the access to the account, or there is no token to present.
class AccountSessionExpired : public AuthenticationError {
public:
    using AuthenticationError::AuthenticationError;
};

/// Each value is the text form of what the server sent.
struct Account {
    std::string id{};
    std::string email{};
    std::string playlist_version = "1";
    /// Empty for an account whose library is not synchronised.
    std::string sync_source_fingerprint{};

    friend bool operator==(const Account&, const Account&) = default;
};

/// The provider list of an account. Nothing else that the server sends with it is kept.
struct AccountPlaylist {
    std::string type{}; ///< "xtream" or "m3u"
    std::string server{};
    std::string username{};
    std::string password{};
    std::string origin{}; ///< an http or https address, never a local file
};

struct LoginResponse {
    Account account{};
    AccountPlaylist playlist{};
    std::string token{}; ///< only after `login`
};

/// How this computer presents itself when it signs in.
struct Device {
    std::string id;
    std::string name;
};

/// Usable from any thread. Exchanges block, and throw `AccountSessionExpired`, `AuthenticationError` (too
/// many attempts) or `CatalogConnectionError`, each with a message for the user. None of them changes the
/// session.
class AccountService {
public:
    /// The vault entry of the remembered session.
    static constexpr std::string_view SESSION_ACCOUNT = "sessao-conta-desktop-v1";

    /// Restores the session that was remembered for this very address. Throws `std::invalid_argument` unless
    /// the address uses HTTPS or is this computer's.
    AccountService(std::string_view api_url, const HttpClient& http, platform::CredentialVault& vault,
                   Device device);

    const std::string& api_url() const { return api_url_; }
    bool has_saved_session() const;

    /// Does not adopt the token: hand the answer to `accept`.
    LoginResponse login(std::string_view email, std::string_view password) const;
    LoginResponse session() const;

    /// Makes the login's token the session, and keeps it in the vault only when asked to `remember`. Throws
    /// `CatalogConnectionError`, leaving no session, when the vault refuses.
    void accept(const LoginResponse& result, bool remember);

    /// Ends the session on this computer, and returns its token (empty when there was none) for `revoke`.
    std::string forget();
    void revoke(std::string_view token) const;

    /// `state` is "playing" or "failed". Without a session nothing is sent.
    void report_playback(std::string_view state) const;

    /// A transport that keeps presenting the token of this moment, whatever becomes of the session. It must
    /// not outlive the service.
    SyncTransport sync_transport() const;

    /// One call of a sync route with the token of this moment.
    Json sync_request(std::string_view method, std::string_view path, const Json& payload = {}) const;

private:
    std::string token() const;
    void set_token(std::string token);
    Json request(std::string_view method, std::string_view path, const Json& payload,
                 std::string_view token) const;

    std::string api_url_;
    const HttpClient& http_;
    platform::CredentialVault& vault_;
    Device device_;

    mutable std::mutex mutex_;
    std::string token_;
};

} // namespace vesko
