#include "vesko_play/support/http_client.h"

#include "vesko_play/support/charset.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <optional>

namespace vesko {
namespace {

using SteadyClock = std::chrono::steady_clock;
using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using MultiHandle = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

constexpr long MAX_REDIRECTS = 20;
constexpr long RECEIVE_BUFFER_BYTES = 512L * 1024;
constexpr int POLL_INTERVAL_MS = 100;
/// Spare capacity after a body, so that a parser that reads past the end needs no copy of it.
constexpr std::size_t BODY_PADDING_BYTES = 128;

std::string_view name_of(HttpFailure kind)
{
    switch (kind) {
    case HttpFailure::Aborted:
        return "aborted";
    case HttpFailure::Timeout:
        return "time-out";
    case HttpFailure::Network:
        return "network failure";
    case HttpFailure::Tls:
        return "TLS failure";
    case HttpFailure::Protocol:
        return "protocol failure";
    case HttpFailure::InvalidRequest:
        return "invalid request";
    case HttpFailure::TooManyRedirects:
        return "too many redirects";
    case HttpFailure::TooLarge:
        return "body too large";
    case HttpFailure::Status:
        return "status";
    }
    return {};
}

std::string describe(HttpFailure kind, std::string_view address, int status)
{
    // In a malformed address, what looks like the host may be a piece of the credentials.
    const auto host = kind == HttpFailure::InvalidRequest ? std::string{} : url::split(address).host();
    return fmt::format("HTTP {}{}{}", name_of(kind), status == 0 ? "" : fmt::format(" {}", status),
                       host.empty() ? "" : fmt::format(" ({})", host));
}

HttpFailure failure_of(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return HttpFailure::Network;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpFailure::Tls;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpFailure::InvalidRequest;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpFailure::TooManyRedirects;
    default:
        return HttpFailure::Protocol;
    }
}

bool is_sendable(const HttpRequest& request)
{
    const auto is_one_line = [](std::string_view text) {
        return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
    };
    return url::split(request.url).is_http() && is_one_line(request.method)
           && std::ranges::all_of(request.headers, [&](const auto& header) {
                  return is_one_line(header.first) && is_one_line(header.second);
              });
}

/// The host stays as written: libcurl converts an international name itself.
std::string escaped_address(std::string_view address)
{
    const auto parts = url::split(address);
    const auto path_start =
        static_cast<std::size_t>(parts.authority.data() - address.data()) + parts.authority.size();
    return std::string(address.substr(0, path_start)) + url::encode_forbidden(address.substr(path_start));
}

/// One request on its way, attached to a multi handle for as long as it lives.
class Transfer {
public:
    Transfer(CURLM* multi, const HttpRequest& request, const std::filesystem::path& ca_file)
        : multi_(multi), request_(request)
    {
        if (!easy_) {
            throw std::bad_alloc();
        }
        configure_connection(ca_file);
        configure_message();
        configure_callbacks();
        curl_multi_add_handle(multi_, easy_.get());
    }
    ~Transfer() { curl_multi_remove_handle(multi_, easy_.get()); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    HttpResponse run(const std::stop_token& client_stop)
    {
        const auto wake = [this] { curl_multi_wakeup(multi_); };
        const std::stop_callback on_client_stop(client_stop, wake);
        const std::stop_callback on_request_stop(request_.stop, wake);
        while (!client_stop.stop_requested() && !request_.stop.stop_requested()) {
            int count = 0;
            if (curl_multi_perform(multi_, &count) != CURLM_OK) {
                fail(HttpFailure::Network);
            }
            if (const CURLMsg* done = curl_multi_info_read(multi_, &count)) {
                return finish(done->data.result);
            }
            if (last_activity_ && SteadyClock::now() - *last_activity_ > request_.idle_timeout) {
                fail(HttpFailure::Timeout);
            }
            curl_multi_poll(multi_, nullptr, 0, POLL_INTERVAL_MS, nullptr);
        }
        fail(HttpFailure::Aborted);
    }

private:
    template <typename Value>
    void set(CURLoption option, Value value)
    {
        curl_easy_setopt(easy_.get(), option, value);
    }

    template <typename Value>
    Value info(CURLINFO name) const
    {
        Value value{};
        curl_easy_getinfo(easy_.get(), name, &value);
        return value;
    }

    void configure_connection(const std::filesystem::path& ca_file)
    {
        set(CURLOPT_URL, escaped_address(request_.url).c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, request_.follow_redirects ? 1L : 0L);
        set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        set(CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, static_cast<long>(request_.connect_timeout.count())));
        set(CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_BYTES);
        set(CURLOPT_NOSIGNAL, 1L);
        // Otherwise an abort would wait for a name lookup that hangs.
        set(CURLOPT_QUICK_EXIT, 1L);
        if (!request_.use_proxy || url::split(request_.url).is_loopback()) {
            set(CURLOPT_PROXY, "");
        }
        if (!ca_file.empty()) {
            set(CURLOPT_CAINFO, ca_file.string().c_str());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }
    }

    void configure_message()
    {
        set(CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        if (request_.method == "HEAD") {
            set(CURLOPT_NOBODY, 1L);
        } else if (request_.method != "GET") {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
            set(CURLOPT_POSTFIELDS, request_.body.c_str());
            if (request_.method != "POST") {
                set(CURLOPT_CUSTOMREQUEST, request_.method.c_str());
            }
            // An empty value takes away a header that libcurl would add.
            add_header("Expect:");
            if (find_header(request_.headers, "Content-Type").empty()) {
                add_header("Content-Type:");
            }
        }
        for (const auto& [name, value] : request_.headers) {
            add_header(fmt::format("{}: {}", name, value));
        }
        set(CURLOPT_HTTPHEADER, headers_.get());
    }

    void add_header(const std::string& line)
    {
        headers_.reset(curl_slist_append(headers_.release(), line.c_str()));
    }

    void configure_callbacks()
    {
        set(CURLOPT_PREREQFUNCTION, &on_connected);
        set(CURLOPT_PREREQDATA, this);
        set(CURLOPT_XFERINFOFUNCTION, &on_progress);
        set(CURLOPT_XFERINFODATA, this);
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_WRITEFUNCTION, &on_body);
        set(CURLOPT_WRITEDATA, this);
    }

    static int on_connected(void* self, char* /*peer*/, char* /*local*/, int /*peer_port*/,
                            int /*local_port*/)
    {
        static_cast<Transfer*>(self)->last_activity_ = SteadyClock::now();
        return CURL_PREREQFUNC_OK;
    }

    static int on_progress(void* self, curl_off_t /*expected*/, curl_off_t received, curl_off_t /*to_send*/,
                           curl_off_t sent)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        if (std::exchange(transfer.bytes_moved_, received + sent) != received + sent) {
            transfer.last_activity_ = SteadyClock::now();
        }
        return 0;
    }

    static std::size_t on_body(char* data, std::size_t /*one*/, std::size_t size, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        transfer.last_activity_ = SteadyClock::now();
        transfer.too_large_ = !transfer.append({data, size});
        return transfer.too_large_ ? CURL_WRITEFUNC_ERROR : size;
    }

    bool append(std::string_view chunk)
    {
        if (chunk.size() > request_.max_body_bytes - body_.size()) {
            return false;
        }
        try {
            const auto announced = body_.empty() ? info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T) : 0;
            if (announced > 0) {
                body_.reserve(std::min(static_cast<std::size_t>(announced), request_.max_body_bytes)
                              + BODY_PADDING_BYTES);
            }
            body_ += chunk;
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    HttpResponse finish(CURLcode code)
    {
        if (code != CURLE_OK) {
            fail(too_large_ ? HttpFailure::TooLarge : failure_of(code));
        }
        HttpResponse response;
        response.status = static_cast<int>(info<long>(CURLINFO_RESPONSE_CODE));
        response.url = info<const char*>(CURLINFO_EFFECTIVE_URL);
        response.body = std::move(body_);
        constexpr int LAST_RESPONSE = -1;
        curl_header* header = nullptr;
        while ((header = curl_easy_nextheader(easy_.get(), CURLH_HEADER, LAST_RESPONSE, header)) != nullptr) {
            response.headers.emplace_back(header->name, header->value);
        }
        return response;
    }

    [[noreturn]] void fail(HttpFailure kind) const { throw HttpError(kind, request_.url); }

    CURLM* multi_;
    const HttpRequest& request_;
    HeaderList headers_{nullptr, curl_slist_free_all};
    std::string body_;
    bool too_large_ = false;
    curl_off_t bytes_moved_ = 0;
    /// Absent until connected: before that, the connect time-out alone applies.
    std::optional<SteadyClock::time_point> last_activity_;
    EasyHandle easy_{curl_easy_init(), curl_easy_cleanup};
};

} // namespace

/// The multi handles that no request is using. Each keeps its connections open for the next one.
class HttpClient::ConnectionPool {
public:
    MultiHandle take()
    {
        const std::scoped_lock lock(mutex_);
        if (idle_.empty()) {
            return {curl_multi_init(), curl_multi_cleanup};
        }
        auto handle = std::move(idle_.back());
        idle_.pop_back();
        return handle;
    }

    void give_back(MultiHandle handle)
    {
        const std::scoped_lock lock(mutex_);
        idle_.push_back(std::move(handle));
    }

private:
    std::mutex mutex_;
    std::vector<MultiHandle> idle_;
};

std::string_view find_header(const HttpHeaders& headers, std::string_view name)
{
    const auto found = std::ranges::find(headers, text::ascii_lower(name),
                                         [](const auto& header) { return text::ascii_lower(header.first); });
    return found == headers.end() ? std::string_view{} : found->second;
}

HttpError::HttpError(HttpFailure kind, std::string_view address, int status)
    : std::runtime_error(describe(kind, address, status)), kind_(kind), status_(status)
{}

void HttpResponse::require_success() const
{
    if (!ok()) {
        throw HttpError(HttpFailure::Status, url, status);
    }
}

std::string HttpResponse::charset() const
{
    constexpr std::string_view PARAMETER = "charset=";
    const auto type = text::ascii_lower(header("Content-Type"));
    const auto at = type.find(PARAMETER);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + PARAMETER.size();
    auto name = type.substr(start, type.find(';', start) - start);
    std::erase_if(name, [](char c) { return c == '"' || c == '\'' || c == ' '; });
    return name;
}

std::string HttpResponse::text() const
{
    return text::decode(body, charset());
}

HttpClient::HttpClient(std::stop_token stop, std::filesystem::path ca_file)
    : stop_(std::move(stop)), ca_file_(std::move(ca_file)), pool_(std::make_unique<ConnectionPool>())
{
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::send(const HttpRequest& request) const
{
    if (!is_sendable(request)) {
        throw HttpError(HttpFailure::InvalidRequest, request.url);
    }
    auto multi = pool_->take();
    auto response = Transfer(multi.get(), request, ca_file_).run(stop_);
    pool_->give_back(std::move(multi));
    return response;
}

} // namespace vesko
