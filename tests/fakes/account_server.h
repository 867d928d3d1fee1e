#pragma once

/// A stand-in for the account server, with its accounts, sessions, profiles, pictures and libraries.

#include "fakes/http_server.h"

#include "vesko_play/support/value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vesko::test {

/// The defaults describe the account that a new server holds.
struct ServerAccount {
    std::string id = "42";
    std::string email = "ana@example.org";
    std::string password = "segredo";
    Json playlist = {{"type", "m3u"}, {"origin", "http://127.0.0.1:9/lista.m3u"}};
    int playlist_version = 1;
    std::string sync_source = std::string(64, 'a');
    bool blocked = false; ///< every request of the account is answered with 403
};

struct ServerProfile {
    std::string id;
    int slot = 0;
    std::string name;
};

struct ServerAvatar {
    std::int64_t version = 0;
    Json image{}; ///< Base64 text, or null
};

/// Usable from any thread. A record changes only from the version that the server holds, an operation that is
/// sent again gets its first answer again, and a finished title stays finished unless the change says
/// "restart".
class AccountServer {
public:
    /// Stands between the wire and the server; calling `serve` lets the request take effect.
    using Interceptor = std::function<Reply(const Request&, const std::function<Reply()>& serve)>;

    explicit AccountServer(Scheme scheme = Scheme::Http);

    /// The base address for an `AccountService`.
    std::string api_url() const;
    /// For `requests`, `stall` and `stop`.
    HttpServer& http() { return http_; }

    /// Adds the account, or replaces the one with its `id`.
    void put_account(ServerAccount account);
    /// From now on every token issued so far is answered with 401.
    void end_sessions();
    std::size_t session_count() const;

    /// These act as another computer of the account would. `add_profile` returns the profile's identifier.
    std::string add_profile(const std::string& account_id, int slot, const std::string& name);
    void delete_profile(const std::string& profile_id);
    void put_avatar(const std::string& profile_id, Json image);

    /// Those that are not deleted, oldest first.
    std::vector<ServerProfile> profiles(const std::string& account_id) const;
    ServerAvatar avatar(const std::string& profile_id) const;
    /// The latest version of each record, tombstones included, in the order of the change feed.
    std::vector<Json> records(const std::string& profile_id) const;
    /// Every change in every push that reached the wire, whatever became of it.
    std::vector<Json> pushed_changes() const;

    void set_page_size(std::size_t changes);
    /// An empty interceptor removes the current one.
    void intercept(Interceptor interceptor);

private:
    struct Profile {
        std::string account_id;
        ServerProfile listed;
        bool deleted = false;
        ServerAvatar avatar{};
        std::map<std::int64_t, Json> feed{};                ///< by cursor
        std::map<std::string, std::int64_t> cursor_of{};    ///< by record
        std::map<std::string, std::string> past_statuses{}; ///< by operation

        std::string take(const Json& change, std::int64_t now_ms);
    };

    Reply receive(const Request& request);
    Json route(const Request& request);
    const ServerAccount& authenticate(const Request& request) const;
    Json login(const Json& body);
    Profile& profile_of(const ServerAccount& account, const std::string& profile_id);
    std::string create_profile(const std::string& account_id, int slot, const std::string& name);
    Json list_profiles(const ServerAccount& account) const;
    Json read_feed(const Profile& profile, const std::string& cursor) const;
    Json write_feed(Profile& profile, const Json& changes);

    mutable std::mutex mutex_;
    std::map<std::string, ServerAccount> accounts_;
    std::map<std::string, std::string> account_by_token_;
    std::map<std::string, Profile> profiles_;
    std::vector<std::string> profile_order_;
    std::size_t page_size_ = 100;
    std::int64_t last_push_ms_ = 0;
    Interceptor interceptor_;
    HttpServer http_;
};

} // namespace vesko::test
