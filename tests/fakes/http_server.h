#pragma once

/// A real HTTP server on a free loopback port: the base of every stand-in server.

#include "vesko_play/support/http_client.h"
#include "vesko_play/support/url.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::test {

struct Request {
    std::string method;
    /// As sent: still percent-encoded, without the query.
    std::string path;
    /// Decoded, in the order sent.
    url::Query query;
    HttpHeaders headers;
    std::string body;

    /// Empty when absent.
    std::string parameter(std::string_view name) const;
    std::string header(std::string_view name) const;
};

/// What a handler answers. A body with status 200 also serves range requests.
struct Reply {
    /// Sends a piece of a streamed body; false once the client has left or the server is stopping.
    using Write = std::function<bool(std::string_view)>;

    int status = 200;
    std::string content_type = "text/plain";
    /// Shared, so that a large body is not copied for each request.
    std::shared_ptr<const std::string> body{};
    HttpHeaders headers{};
    /// Announces the whole body, but closes the connection after this many bytes.
    std::optional<std::size_t> cut_after{};
    /// In place of `body`: writes a body of unknown length, which ends when it returns.
    std::function<void(const Write&)> stream{};

    static Reply content(std::string body, std::string content_type, int status = 200);
    static Reply text(std::string body, int status = 200);
    static Reply json(std::string body, int status = 200);
    static Reply empty(int status);
    static Reply redirect(std::string location);

    Reply with_header(std::string name, std::string value) const;
    Reply gzipped() const;
    Reply cut_short() const;
};

enum class Scheme { Http, Https };

/// Serves from construction to destruction. The handler runs on the server's threads, several at once, so a
/// stand-in declares its `HttpServer` as its last member: it then stops before the state that the handler
/// uses.
class HttpServer {
public:
    using Handler = std::function<Reply(const Request&)>;

    explicit HttpServer(Handler handler, Scheme scheme = Scheme::Http);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// "http://127.0.0.1:port" followed by `path`.
    std::string url(std::string_view path = {}) const;
    /// What an `HttpClient` must trust to reach this server over HTTPS.
    std::filesystem::path ca_file() const;

    /// Every request so far, recorded before it is answered.
    std::vector<Request> requests() const;
    /// False when fewer than `count` have arrived after a generous wait.
    bool wait_for_requests(std::size_t count) const;

    /// Leaves the requests that match, by default all, unanswered until `release` or `stop`.
    void stall(std::function<bool(const Request&)> matches = {});
    void release();
    /// For handlers and streams that take their time. False when cut short by `stop`.
    bool pause(std::chrono::milliseconds duration) const;
    /// Ends stalls and streams and closes the port: connections are refused from then on.
    void stop();
    /// After `stop`, serves again on the same port, with the requests and the state that it had.
    void start();

private:
    class Implementation;
    std::unique_ptr<Implementation> implementation_;
};

} // namespace vesko::test
