/*
 * Plays the provider over HTTP: `answer` sends a request by its path to the API, the playlist or
 * the streams, and a path that fits none of them goes to `others_`. Tests change the replies
 * through the setters while it runs, so the shared members are read and written under `mutex_`.
 * That mutex isn't recursive: a method that holds it must not call `accepts` or `locked_copy`.
 */
#include "fakes/xtream_server.h"

#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace vesko::test {
namespace {

constexpr std::string_view API_PATH = "/player_api.php";
constexpr std::string_view PLAYLIST_PATH = "/get.php";

bool asks_for(const Request& request, std::string_view action)
{
    return request.path == API_PATH && request.parameter("action") == action;
}

} // namespace

XtreamServer::XtreamServer(const XtreamCatalog& catalog)
    : streams_([](const StreamRequest& stream) {
          return Reply::text(fmt::format("{} {}", stream.kind, stream.id));
      }),
      others_([](const Request&) { return Reply::empty(404); }),
      http_([this](const Request& request) { return answer(request); })
{
    // Runs in the body because `serve` asks `http_` for the address to put into the texts.
    serve(catalog);
}

std::string XtreamServer::playlist_url() const
{
    return url::with_query(url(PLAYLIST_PATH),
                           {{"username", USERNAME}, {"password", locked_copy(password_)}});
}

std::string XtreamServer::stream_url(std::string_view kind, std::string_view file) const
{
    // The password is encoded because a raw "/" in it would split the path into one segment too
    // many.
    return url(fmt::format("/{}/{}/{}/{}", kind, USERNAME, url::encode(locked_copy(password_)), file));
}

void XtreamServer::serve(const XtreamReplies& replies)
{
    const std::scoped_lock lock(mutex_);
    // Titles of the former catalogue go, while the playlist and the overrides stay. The sign-in
    // reply is put back before the loop, so `replies` may bring one of its own.
    replies_.clear();
    replies_[SIGN_IN] =
        Reply::json(R"({"user_info":{"auth":1,"status":"Active"},"server_info":{"url":"provedor.test"}})");
    for (const auto& [key, body] : replies) {
        replies_[key] = Reply::json(text::replace_all(body, SERVER_PLACEHOLDER, url()));
    }
}

void XtreamServer::serve_playlist(std::string_view text)
{
    const std::scoped_lock lock(mutex_);
    playlist_ = Reply::content(text::replace_all(text, SERVER_PLACEHOLDER, url()), "audio/x-mpegurl");
}

void XtreamServer::serve_streams(std::function<Reply(const StreamRequest&)> streams)
{
    const std::scoped_lock lock(mutex_);
    streams_ = std::move(streams);
}

void XtreamServer::serve_others(HttpServer::Handler handler)
{
    const std::scoped_lock lock(mutex_);
    others_ = std::move(handler);
}

void XtreamServer::set_password(std::string password)
{
    const std::scoped_lock lock(mutex_);
    password_ = std::move(password);
}

void XtreamServer::override_reply(const std::string& action, Reply reply)
{
    const std::scoped_lock lock(mutex_);
    overrides_[action] = std::move(reply);
}

void XtreamServer::clear_overrides()
{
    const std::scoped_lock lock(mutex_);
    overrides_.clear();
}

void XtreamServer::stall(const std::string& action)
{
    // `action` is captured by value because the predicate is still used after this call returns.
    http_.stall([action](const Request& request) { return asks_for(request, action); });
}

int XtreamServer::count(std::string_view action) const
{
    // Goes by the requests that `http_` recorded, so refused and overridden ones count too.
    return static_cast<int>(std::ranges::count_if(
        http_.requests(), [&](const Request& request) { return asks_for(request, action); }));
}

Reply XtreamServer::answer(const Request& request) const
{
    if (request.path == API_PATH) {
        return answer_api(request);
    }
    return request.path == PLAYLIST_PATH ? answer_playlist(request) : answer_stream(request);
}

Reply XtreamServer::answer_api(const Request& request) const
{
    // Must come before the lock below, since `accepts` takes the same mutex.
    const bool accepted = accepts(request.parameter("username"), request.parameter("password"));
    const std::string action = request.parameter("action");
    const std::string title = request.parameter("vod_id") + request.parameter("series_id");
    const std::scoped_lock lock(mutex_);
    // Checked before the credentials, so an overridden action answers a wrong password too.
    if (overrides_.contains(action)) {
        return overrides_.at(action);
    }
    if (!accepted) {
        return Reply::json(R"({"user_info":{"auth":0}})");
    }
    // Film 101 is looked up as "get_vod_info/101"; a title without a reply of its own falls back
    // to the bare action, then to an empty list.
    for (const std::string& key : {fmt::format("{}/{}", action, title), action}) {
        if (replies_.contains(key)) {
            return replies_.at(key);
        }
    }
    return Reply::json("[]");
}

Reply XtreamServer::answer_playlist(const Request& request) const
{
    return accepts(request.parameter("username"), request.parameter("password")) ? locked_copy(playlist_)
                                                                                 : Reply::empty(401);
}

Reply XtreamServer::answer_stream(const Request& request) const
{
    static const Pattern STREAM_PATH(R"(/(movie|series|live)/([^/]*)/([^/]*)/([^/]*)\.(\w+))");
    const auto match = STREAM_PATH.full_match(request.path);
    if (!match) {
        // The handler is copied under the lock but called outside it, so it may itself use the
        // setters.
        return locked_copy(others_)(request);
    }
    // Groups are decoded after the match, so an encoded slash in the password stays within its
    // segment.
    const auto part = [&](std::size_t group) { return url::decode((*match)[group]); };
    return accepts(part(2), part(3)) ? locked_copy(streams_)({part(1), part(4), part(5)}) : Reply::empty(401);
}

bool XtreamServer::accepts(std::string_view username, std::string_view password) const
{
    return username == USERNAME && password == locked_copy(password_);
}

} // namespace vesko::test
