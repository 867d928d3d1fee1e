#pragma once

/// A stand-in IPTV provider: the Xtream player API, a playlist, the streams and whatever else is put on it.

#include "fakes/http_server.h"
#include "fakes/xtream_catalog.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace vesko::test {

/// The parts of "/movie/user/password/101.mp4", once the credentials have been accepted.
struct StreamRequest {
    std::string kind;
    std::string id;
    std::string extension;
};

/// Everything may be changed while it serves. It refuses other credentials than its own.
class XtreamServer {
public:
    static constexpr const char* USERNAME = "ana";
    /// Holds what careless encoding breaks.
    static constexpr const char* PASSWORD = "s3gr3do+ /#";
    /// The request without an action.
    static constexpr const char* SIGN_IN = "";

    explicit XtreamServer(const XtreamCatalog& catalog = sample_catalog());

    std::string url(std::string_view path = {}) const { return http_.url(path); }
    std::string playlist_url() const;
    std::string stream_url(std::string_view kind, std::string_view file) const;

    /// Replaces the whole catalogue.
    void serve(const XtreamCatalog& catalog) { serve(catalog.replies()); }
    void serve(const XtreamReplies& replies);
    void serve_playlist(std::string_view text);
    /// By default a stream is a short text that names it; `serve_media` gives real ones.
    void serve_streams(std::function<Reply(const StreamRequest&)> streams);
    /// Answers every other path, such as the covers; by default with 404.
    void serve_others(HttpServer::Handler handler);
    void set_password(std::string password);

    /// Answers an action with this, whatever the catalogue holds: an error, a cut body, odd JSON.
    void override_reply(const std::string& action, Reply reply);
    void clear_overrides();
    /// Leaves an action unanswered until `http().release()`.
    void stall(const std::string& action);
    /// How many requests for an action have arrived.
    int count(std::string_view action) const;

    HttpServer& http() { return http_; }

private:
    Reply answer(const Request& request) const;
    Reply answer_api(const Request& request) const;
    Reply answer_playlist(const Request& request) const;
    Reply answer_stream(const Request& request) const;
    bool accepts(std::string_view username, std::string_view password) const;

    template <typename Value>
    Value locked_copy(const Value& member) const
    {
        const std::scoped_lock lock(mutex_);
        return member;
    }

    mutable std::mutex mutex_;
    std::string password_ = PASSWORD;
    std::map<std::string, Reply> replies_;
    std::map<std::string, Reply> overrides_;
    Reply playlist_ = Reply::empty(404);
    std::function<Reply(const StreamRequest&)> streams_;
    HttpServer::Handler others_;
    HttpServer http_;
};

} // namespace vesko::test
