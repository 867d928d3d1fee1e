#pragma once

/// The blocking, abortable HTTP client that every service goes through.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// The value of the first header of that name in any letter case; empty when there is none.
std::string_view find_header(const HttpHeaders& headers, std::string_view name);

enum class HttpFailure {
    Aborted,        ///< A stop was requested.
    Timeout,        ///< While connecting, or the peer fell silent.
    Network,        ///< Name resolution, a refused or reset connection.
    Tls,            ///< The handshake failed, or the server's identity was not verified.
    Protocol,       ///< Not HTTP, a cut body, or a content encoding that cannot be undone.
    InvalidRequest, ///< A malformed address or header, or a scheme other than http and https.
    TooManyRedirects,
    TooLarge, ///< The body passed `max_body_bytes`.
    Status,   ///< From `HttpResponse::require_success`.
};

/// A failed exchange. Any part of an address may be a secret, so `what()` names only the kind, the status and
/// the host, and is safe to log.
class HttpError : public std::runtime_error {
public:
    HttpError(HttpFailure kind, std::string_view address, int status = 0);

    HttpFailure kind() const { return kind_; }
    /// 0 unless the kind is `Status`.
    int status() const { return status_; }

private:
    HttpFailure kind_;
    int status_;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url{};
    /// Without a "User-Agent" here, none is sent. gzip and deflate are always offered and undone.
    HttpHeaders headers{};
    std::string body{};
    std::chrono::milliseconds connect_timeout = std::chrono::seconds(10);
    /// The longest silence once connected. A transfer that keeps moving has no time limit.
    std::chrono::milliseconds idle_timeout = std::chrono::seconds(20);
    /// Up to 20 are followed. When false, a redirect is returned like any other response.
    bool follow_redirects = true;
    /// Whether the environment's proxy settings apply. They never do to a loopback address.
    bool use_proxy = true;
    /// Counted after decompression, as the body arrives.
    std::size_t max_body_bytes = std::size_t{128} * 1024 * 1024;
    /// Aborts this request alone.
    std::stop_token stop{};
};

struct HttpResponse {
    int status = 0;
    /// The address that answered, after any redirects.
    std::string url;
    HttpHeaders headers;
    std::string body;

    /// True for a status from 200 to 299.
    bool ok() const { return status >= 200 && status <= 299; }
    /// Throws an `HttpError` of the kind `Status` unless `ok()`.
    void require_success() const;
    std::string_view header(std::string_view name) const { return find_header(headers, name); }
    /// The character set that "Content-Type" declares, in lower case; empty when it declares none.
    std::string charset() const;
    /// The body as UTF-8, decoded from that character set.
    std::string text() const;
};

/// Usable from any number of threads at once. Speaks http and https only, and always verifies TLS servers.
class HttpClient {
public:
    /// Once `stop` is requested, running and later requests fail promptly as `Aborted`. A `ca_file` takes the
    /// place of the system's trusted roots.
    explicit HttpClient(std::stop_token stop = {}, std::filesystem::path ca_file = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Returns the whole response, whatever its status. Throws `HttpError` when there is none.
    HttpResponse send(const HttpRequest& request) const;

    /// For the pauses between requests, which end with the client.
    const std::stop_token& stop_token() const { return stop_; }

private:
    class ConnectionPool;

    std::stop_token stop_;
    std::filesystem::path ca_file_;
    std::unique_ptr<ConnectionPool> pool_;
};

} // namespace vesko
