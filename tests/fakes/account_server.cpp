/*
 * Answers the account API from memory: sign-in, profiles, avatars and a versioned feed of changes
 * for each profile. A request enters at receive(), passes the interceptor if one is set, and
 * reaches route() under the mutex. Routes return JSON or throw a Refusal, which becomes an error
 * status. Tests change and inspect the same state through the public methods, which take the mutex
 * themselves, while the private helpers expect it to be held already.
 */
#include "fakes/account_server.h"

#include "vesko_play/support/clock.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vesko::test {
namespace {

constexpr std::string_view BASE_PATH = "/api/desktop";
constexpr std::string_view BEARER = "Bearer ";
constexpr std::size_t MAX_PUSHED_CHANGES = 20;

// Together these values tell one record from another: take() joins them, in this order, into the
// key that it looks records up by.
constexpr std::array<std::string_view, 7> IDENTITY_KEYS{
    "kind", "sourceFingerprint", "contentType", "contentId", "seriesId", "seasonNumber", "episodeNumber"};
constexpr std::array<std::string_view, 8> VALUE_KEYS{"operationId", "baseVersion", "isFavorite", "positionMs",
                                                     "durationMs",  "completed",   "restart",    "deleted"};

/// Thrown by a route to answer with an error status.
struct Refusal {
    int status;
};

// Call it only beneath receive(), which turns the exception into a reply.
void require(bool condition, int status)
{
    if (!condition) {
        throw Refusal{status};
    }
}

Json login_response(const ServerAccount& account)
{
    return {{"account",
             {{"id", account.id},
              {"email", account.email},
              {"playlistVersion", account.playlist_version},
              {"syncSourceFingerprint", account.sync_source}}},
            {"playlist", account.playlist}};
}

bool has_only_known_keys(const Json& change)
{
    const auto is_there = [&](std::string_view key) { return change.contains(key); };
    // Keys in an object are unique, so the counts match only if no key is unknown: three known
    // keys and one unknown give 3 against a size of 4.
    return std::cmp_equal(std::ranges::count_if(IDENTITY_KEYS, is_there)
                              + std::ranges::count_if(VALUE_KEYS, is_there),
                          change.size());
}

Json write_avatar(ServerAvatar& avatar, const Json& body)
{
    // A writer must name the version that it last saw. With version 4 held, base 4 stores the
    // image and answers 5, while base 3 gets 409 and changes nothing.
    require(field(body, "baseVersion") == avatar.version, 409);
    avatar.image = field(body, "image");
    return {{"version", ++avatar.version}};
}

} // namespace

AccountServer::AccountServer(Scheme scheme)
    : http_([this](const Request& request) { return receive(request); }, scheme)
{
    // A default account is there from the start, so the credentials of a default ServerAccount can
    // sign in.
    put_account({});
}

std::string AccountServer::api_url() const
{
    return http_.url(BASE_PATH);
}

void AccountServer::put_account(ServerAccount account)
{
    const std::scoped_lock lock(mutex_);
    const std::string id = account.id;
    // Replaces an account with the same id. Sessions hold only the id, so they stay open and meet
    // the new data, such as a block, at their next request.
    accounts_[id] = std::move(account);
}

void AccountServer::end_sessions()
{
    const std::scoped_lock lock(mutex_);
    account_by_token_.clear();
}

std::size_t AccountServer::session_count() const
{
    const std::scoped_lock lock(mutex_);
    return account_by_token_.size();
}

std::string AccountServer::add_profile(const std::string& account_id, int slot, const std::string& name)
{
    const std::scoped_lock lock(mutex_);
    return create_profile(account_id, slot, name);
}

void AccountServer::delete_profile(const std::string& profile_id)
{
    const std::scoped_lock lock(mutex_);
    // The profile is only marked, since list_profiles() still has to report its id as deleted. An
    // unknown id throws.
    profiles_.at(profile_id).deleted = true;
}

void AccountServer::put_avatar(const std::string& profile_id, Json image)
{
    const std::scoped_lock lock(mutex_);
    ServerAvatar& avatar = profiles_.at(profile_id).avatar;
    // Raises the version without asking for a base, so a client that still holds the former
    // version gets 409 when it next writes.
    ++avatar.version;
    avatar.image = std::move(image);
}

std::vector<ServerProfile> AccountServer::profiles(const std::string& account_id) const
{
    const std::scoped_lock lock(mutex_);
    std::vector<ServerProfile> listed;
    for (const std::string& id : profile_order_) {
        if (const Profile& profile = profiles_.at(id); profile.account_id == account_id && !profile.deleted) {
            listed.push_back(profile.listed);
        }
    }
    return listed;
}

ServerAvatar AccountServer::avatar(const std::string& profile_id) const
{
    const std::scoped_lock lock(mutex_);
    return profiles_.at(profile_id).avatar;
}

std::vector<Json> AccountServer::records(const std::string& profile_id) const
{
    const std::scoped_lock lock(mutex_);
    std::vector<Json> latest;
    // The feed holds one entry for each identity, its latest, in the order in which they were last
    // changed.
    for (const auto& [cursor, record] : profiles_.at(profile_id).feed) {
        latest.push_back(record);
    }
    return latest;
}

std::vector<Json> AccountServer::pushed_changes() const
{
    std::vector<Json> changes;
    // Reads the recorded requests rather than the feeds, so changes that were refused, in conflict
    // or sent again are listed too. A body that is not JSON adds nothing.
    for (const Request& request : http_.requests()) {
        const Json body = parse_json(request.body).value_or(Json());
        const Json& pushed = field(body, "changes");
        changes.insert(changes.end(), pushed.begin(), pushed.end());
    }
    return changes;
}

void AccountServer::set_page_size(std::size_t changes)
{
    const std::scoped_lock lock(mutex_);
    page_size_ = changes;
}

void AccountServer::intercept(Interceptor interceptor)
{
    const std::scoped_lock lock(mutex_);
    interceptor_ = std::move(interceptor);
}

Reply AccountServer::receive(const Request& request)
{
    const auto serve = [&] {
        const std::scoped_lock lock(mutex_);
        try {
            Json answer = route(request);
            // Routes with nothing to tell return a null value, which this assignment turns into an
            // object.
            answer["ok"] = true;
            return Reply::json(dump_json(answer));
        } catch (const Refusal& refusal) {
            return Reply::json(R"({"ok":false})", refusal.status);
        }
    };
    // The interceptor is copied under the lock but called without it, because `serve` takes the
    // same mutex. It may thus call `serve`, or answer without it, and use the server's public
    // methods.
    const Interceptor interceptor = [&] {
        const std::scoped_lock lock(mutex_);
        return interceptor_;
    }();
    return interceptor ? interceptor(request, serve) : serve();
}

Json AccountServer::route(const Request& request)
{
    require(request.path.starts_with(BASE_PATH), 404);
    const std::string call = request.method + ' ' + request.path.substr(BASE_PATH.size());
    const Json body = parse_json(request.body).value_or(Json());
    // Signing in comes before authenticate(), as the caller has no token yet. Every other call,
    // even an unknown one, needs a session first.
    if (call == "POST /login") {
        return login(body);
    }

    const ServerAccount& account = authenticate(request);
    // Looked up only by the routes that call it, since the others may come without a profile id
    // and would get 404. An id in the body goes before one in the query.
    const auto profile = [&]() -> Profile& {
        return profile_of(account, text_or(field(body, "profileId"), request.parameter("profileId")));
    };
    if (call == "GET /session") {
        return login_response(account);
    }
    if (call == "POST /logout") {
        account_by_token_.erase(request.header("Authorization").substr(BEARER.size()));
        return {};
    }
    if (call == "POST /health") {
        return {{"tracked", true}};
    }
    if (call == "GET /sync/v1/profiles") {
        return list_profiles(account);
    }
    if (call == "POST /sync/v1/profiles") {
        require(field(body, "slot").is_number_integer() && field(body, "name").is_string(), 400);
        return {{"profileId", create_profile(account.id, body["slot"].get<int>(), text_form(body["name"]))}};
    }
    if (call == "POST /sync/v1/profile-delete") {
        // Does not use `profile`, which refuses deleted profiles: deleting one a second time
        // succeeds.
        const auto found = profiles_.find(text_form(field(body, "profileId")));
        require(found != profiles_.end() && found->second.account_id == account.id, 404);
        found->second.deleted = true;
        return {};
    }
    if (call == "GET /sync/v1/profile-state") {
        return read_feed(profile(), request.parameter("cursor"));
    }
    if (call == "POST /sync/v1/profile-state") {
        return write_feed(profile(), field(body, "changes"));
    }
    if (call == "GET /sync/v1/avatar") {
        return {{"version", profile().avatar.version}, {"image", profile().avatar.image}};
    }
    require(call == "POST /sync/v1/avatar", 404);
    return write_avatar(profile().avatar, body);
}

const ServerAccount& AccountServer::authenticate(const Request& request) const
{
    const std::string authorization = request.header("Authorization");
    require(authorization.starts_with(BEARER), 401);
    const auto session = account_by_token_.find(authorization.substr(BEARER.size()));
    require(session != account_by_token_.end(), 401);
    const ServerAccount& account = accounts_.at(session->second);
    // A blocked account gets 403 but keeps its session, so the token works again once the block is
    // lifted.
    require(!account.blocked, 403);
    return account;
}

Json AccountServer::login(const Json& body)
{
    require(!is_empty(field(body, "deviceId")) && !is_empty(field(body, "deviceName")), 400);
    for (const auto& [id, account] : accounts_) {
        if (field(body, "email") == account.email && field(body, "password") == account.password) {
            // Checked after the password, so wrong credentials get 401 even for a blocked account.
            // Each sign-in adds a token and leaves the earlier ones valid.
            require(!account.blocked, 403);
            const std::string token = crypto::random_uuid_hex();
            account_by_token_[token] = id;
            Json answer = login_response(account);
            answer["token"] = token;
            return answer;
        }
    }
    throw Refusal{401};
}

AccountServer::Profile& AccountServer::profile_of(const ServerAccount& account, const std::string& profile_id)
{
    const auto found = profiles_.find(profile_id);
    require(found != profiles_.end() && found->second.account_id == account.id && !found->second.deleted,
            404);
    return found->second;
}

// A slot that is taken answers with the profile that holds it.
std::string AccountServer::create_profile(const std::string& account_id, int slot, const std::string& name)
{
    for (const auto& [id, profile] : profiles_) {
        // A deleted profile frees its slot, and the next one there gets a new id.
        if (profile.account_id == account_id && profile.listed.slot == slot && !profile.deleted) {
            return id;
        }
    }
    const std::string& id = profile_order_.emplace_back(crypto::random_uuid());
    profiles_[id] = {.account_id = account_id, .listed = {id, slot, name}};
    return id;
}

Json AccountServer::list_profiles(const ServerAccount& account) const
{
    Json answer = {{"profiles", Json::array()}, {"deletedProfileIds", Json::array()}};
    for (const std::string& id : profile_order_) {
        const Profile& profile = profiles_.at(id);
        if (profile.account_id != account.id) {
            continue;
        }
        if (profile.deleted) {
            answer["deletedProfileIds"].push_back(id);
        } else {
            answer["profiles"].push_back(
                {{"id", id}, {"slot", profile.listed.slot}, {"name", profile.listed.name}});
        }
    }
    return answer;
}

Json AccountServer::read_feed(const Profile& profile, const std::string& cursor) const
{
    std::int64_t reached = parse_integer(cursor).value_or(-1);
    require(reached >= 0, 400);
    Json changes = Json::array();
    // The cursor names the last entry already read, so reading starts just after it. With entries
    // 1, 2 and 3 and a page size of 2, cursor 0 yields 1 and 2, cursor 2 and more to come; cursor
    // 2 then yields 3 and the end. An empty page returns the cursor it was given.
    auto entry = profile.feed.upper_bound(reached);
    for (; entry != profile.feed.end() && changes.size() < page_size_; ++entry) {
        reached = entry->first;
        changes.push_back(entry->second);
    }
    return {{"changes", changes}, {"cursor", reached}, {"hasMore", entry != profile.feed.end()}};
}

// All the changes of one push get the same time.
Json AccountServer::write_feed(Profile& profile, const Json& changes)
{
    // The whole push is checked before any change is taken, so a refused push leaves no part of
    // itself behind.
    require(changes.is_array() && changes.size() <= MAX_PUSHED_CHANGES, 400);
    require(std::all_of(changes.begin(), changes.end(), has_only_known_keys), 400);
    // Each push gets a later time than the one before, even if the clock stands still or goes
    // back.
    last_push_ms_ = std::max(last_push_ms_ + 1, Clock().unix_milliseconds());

    Json results = Json::array();
    for (const Json& change : changes) {
        const std::string operation = text_form(field(change, "operationId"));
        std::string& status = profile.past_statuses[operation];
        // An operation is taken once. Sent again, it gets its first status, so a change that met a
        // conflict needs a new operation id to be tried anew.
        if (status.empty()) {
            status = profile.take(change, last_push_ms_);
        }
        results.push_back({{"operationId", operation}, {"status", status}});
    }
    return {{"results", results}};
}

std::string AccountServer::Profile::take(const Json& change, std::int64_t now_ms)
{
    std::string identity;
    for (const std::string_view key : IDENTITY_KEYS) {
        append_json(identity, field(change, key));
    }
    // A new identity starts at 0, which no entry uses because cursors begin at 1. Its version then
    // counts as 0, so a first change must have base version 0.
    std::int64_t& cursor = cursor_of[identity];
    const Json held = cursor != 0 ? feed.at(cursor) : Json();
    const std::int64_t version = to_integer(field(held, "version")).value_or(0);
    if (field(change, "baseVersion") != version) {
        return "conflict";
    }

    Json record = change;
    // Completion sticks: a later position without "completed" leaves a finished title finished,
    // unless the change restarts it or the held record was deleted.
    if (field(held, "completed") == true && field(held, "deleted") != true
        && field(change, "restart") != true) {
        record["completed"] = true;
    }
    record["version"] = version + 1;
    record["updatedAt"] = now_ms;

    // Chosen before the old entry is erased. With entries 1 and 2, a change to the second moves it
    // to 3; after the erasure the number would be 2 again, and a reader already at cursor 2 would
    // miss the change.
    const std::int64_t next = feed.empty() ? 1 : feed.rbegin()->first + 1;
    // For a new identity this erases key 0, which is not there.
    feed.erase(std::exchange(cursor, next));
    feed[next] = std::move(record);
    return "accepted";
}

} // namespace vesko::test
