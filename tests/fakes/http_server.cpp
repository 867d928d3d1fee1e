/*
 * Runs an httplib server on a loopback port, turns what arrives into a Request, passes it to the
 * handler and sends the Reply back. The recorded requests, the stall condition and the stopping
 * flag sit behind one mutex with one condition variable. A change to them wakes the waiters, so
 * stalled replies, paused handlers and waiting tests each check their own condition again. The
 * port is bound before the listening thread starts, and stopping raises the flag before it joins
 * that thread.
 */
#include "fakes/http_server.h"

#include "fakes/certificate.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

namespace vesko::test {
namespace {

/// Each stalled request and each endless stream holds one.
constexpr std::size_t SERVER_THREADS = 24;
constexpr int LISTEN_BACKLOG = 256;
constexpr std::size_t WRITE_BYTES = std::size_t{1024} * 1024;
constexpr std::chrono::seconds PATIENCE{60};

Request request_from(const httplib::Request& received)
{
    // Without a query, find gives npos, and the minimum turns that into the length of the whole
    // target.
    const auto mark = std::min(received.target.find('?'), received.target.size());
    return {.method = received.method,
            .path = received.target.substr(0, mark),
            .query = url::decode_query(url::split(received.target).query),
            .headers = {received.headers.begin(), received.headers.end()},
            .body = received.body};
}

/// httplib applies any range to any reply, unchecked. Leaves it one that fits, or none; returns the status to
/// send.
int settle_range(httplib::Ranges& ranges, const Reply& reply)
{
    // Several ranges, another status or a missing body drop the ranges, so the reply goes out as
    // the handler made it.
    if (ranges.size() != 1 || reply.status != 200 || !reply.body) {
        ranges.clear();
        return reply.status;
    }
    const auto size = std::ssize(*reply.body);
    auto& [first, last] = ranges.front();
    if (first >= size) {
        ranges.clear();
        return 416;
    }
    // httplib marks an absent end with -1. For 1000 bytes, "200-5000" becomes 200 to 999, "200-"
    // keeps its -1, and "1000-" got 416 above. A negative first means the last so many bytes,
    // where `last` is a count and is left alone.
    if (first >= 0) {
        last = std::min(last, size - 1);
    }
    return 206;
}

/// Through a provider, because httplib would copy a plain body and compress it unasked.
void send_body(const Reply& reply, httplib::Response& response)
{
    const auto end = std::min(reply.cut_after.value_or(reply.body->size()), reply.body->size());
    response.set_header("Accept-Ranges", "bytes");
    // The whole size is announced, but from `end` on the provider returns false, which makes
    // httplib give up the connection. The lambda holds its own share of the body because it runs
    // after the reply is gone.
    response.set_content_provider(
        reply.body->size(), reply.content_type,
        [body = reply.body, end](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return offset < end
                   && sink.write(body->data() + offset, std::min({length, end - offset, WRITE_BYTES}));
        });
}

} // namespace

// The constructor binds the port, so the base address is known before anything is served. The
// thread must be joined by `stop` before destruction, since destroying a joinable std::thread ends
// the program.
class HttpServer::Implementation {
public:
    Implementation(Handler handler, Scheme scheme) : handler_(std::move(handler))
    {
        if (scheme == Scheme::Https) {
            const Certificate certificate;
            server_ = std::make_unique<httplib::SSLServer>(certificate.x509(), certificate.key());
            // The random number keeps servers that run side by side from writing to the same file.
            ca_file = std::filesystem::temp_directory_path()
                      / fmt::format("vesko-ca-{}.pem", std::random_device{}());
            std::ofstream(ca_file) << certificate.pem();
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
        configure();
        port_ = bind(0);
        base_url = fmt::format("{}://127.0.0.1:{}", scheme == Scheme::Https ? "https" : "http", port_);
    }

    ~Implementation()
    {
        std::error_code ignored;
        std::filesystem::remove(ca_file, ignored);
    }
    Implementation(const Implementation&) = delete;
    Implementation& operator=(const Implementation&) = delete;

    /// Listens on the port again after a `stop`.
    void reopen()
    {
        // A joinable thread means that the server was not stopped, so there is nothing to reopen.
        if (thread_.joinable()) {
            return;
        }
        // Cleared before the server listens, or the first requests would be answered with 503.
        change([this] { stopping = false; });
        bind(port_);
        start();
    }

    // Needs a port that `bind` has opened, and returns once the server is running.
    void start()
    {
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // httplib ignores a stop that comes before it is running.
        while (!server_->is_running()) {
            std::this_thread::yield();
        }
    }

    void stop()
    {
        // The flag goes up first: joining waits for the worker threads, and one that is stalled,
        // paused or streaming ends only when it sees the flag. A second call finds no thread to
        // join.
        change([this] { stopping = true; });
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    // Applies the change under the lock, so a waiter cannot miss it between testing its condition
    // and going to sleep.
    template <typename Change>
    void change(Change apply)
    {
        const std::scoped_lock lock(mutex);
        apply();
        changed.notify_all();
    }

    // Returns what the condition gives at the end; a limit of zero tests it without waiting.
    template <typename Condition>
    bool wait_for(std::chrono::milliseconds limit, Condition condition)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, condition);
    }

    std::string base_url;
    std::filesystem::path ca_file;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Request> requests;
    std::function<bool(const Request&)> is_stalled;
    bool stopping = false;

private:
    void configure()
    {
        const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        };
        server_->Get(".*", serve).Post(".*", serve).Put(".*", serve).Delete(".*", serve);
        // httplib owns the pool that it is given and asks for a new one each time it listens.
        server_->new_task_queue = [] { return new httplib::ThreadPool(SERVER_THREADS); };
        // An idle connection would hold up the stop.
        server_->set_keep_alive_max_count(1);
        server_->set_read_timeout(PATIENCE);
        // A paused player stops reading for as long as it likes.
        server_->set_write_timeout(PATIENCE);
        server_->set_tcp_nodelay(true);
    }

    /// httplib's own options let another process share the port, and its backlog of five drops bursts. A port
    /// given is one that this server had, where the connections that it closed linger: a new listener may
    /// take it only when both it and they were opened with SO_REUSEADDR, which lets no two listeners share.
    int bind(int port)
    {
        socket_t listener{};
        // httplib opens the socket itself, so this callback is the place to learn its handle for
        // the second `listen` below.
        server_->set_socket_options([&listener](socket_t opened) {
            listener = opened;
            const int yes = 1;
            ::setsockopt(opened, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                                    : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
        // The callback refers to a local variable, so it must not outlive this call.
        server_->set_socket_options({});
        // Calling `listen` again on a socket that already listens changes its backlog.
        if (bound < 0 || ::listen(listener, LISTEN_BACKLOG) != 0) {
            throw std::runtime_error(port == 0 ? "No loopback port is free"
                                               : fmt::format("Loopback port {} was taken meanwhile", port));
        }
        return bound;
    }

    Reply reply_to(const Request& request)
    {
        // Recorded and announced before any stall, so a test can wait for a request that is still
        // held back.
        std::unique_lock lock(mutex);
        requests.push_back(request);
        changed.notify_all();
        // The stall condition runs with the mutex held, so it must not call methods of this server
        // that lock it, such as `requests`.
        changed.wait(lock, [&] { return stopping || !is_stalled || !is_stalled(request); });
        if (stopping) {
            return Reply::empty(503);
        }
        // Unlocked before the handler runs, so that handlers can overlap and may themselves call
        // `pause` or `requests`.
        lock.unlock();
        return handler_(request);
    }

    void answer(const httplib::Request& received, httplib::Response& response)
    {
        const Reply reply = reply_to(request_from(received));
        // httplib reads the ranges from its own request object when it writes the body, so they
        // have to be corrected there.
        response.status = settle_range(const_cast<httplib::Ranges&>(received.ranges), reply);
        response.headers.insert(reply.headers.begin(), reply.headers.end());
        if (reply.stream) {
            send_stream(reply, response);
        } else if (reply.body && !reply.body->empty() && response.status != 416) {
            send_body(reply, response);
        }
    }

    void send_stream(const Reply& reply, httplib::Response& response)
    {
        // One call of the provider writes the whole stream. It runs after `answer` has returned,
        // hence the copy of the reply. Each piece first checks the stopping flag without waiting,
        // so an endless stream ends at its next write.
        response.set_content_provider(reply.content_type, [this, reply](std::size_t,
                                                                        httplib::DataSink& sink) {
            reply.stream([&](std::string_view piece) {
                return !wait_for({}, [this] { return stopping; }) && sink.write(piece.data(), piece.size());
            });
            sink.done();
            return true;
        });
    }

    Handler handler_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

std::string Request::parameter(std::string_view name) const
{
    // The first of several parameters with the same name wins.
    const auto found = std::ranges::find(query, name, &url::Query::value_type::first);
    return found == query.end() ? std::string{} : found->second;
}

std::string Request::header(std::string_view name) const
{
    return std::string(find_header(headers, name));
}

Reply Reply::content(std::string body, std::string content_type, int status)
{
    return {.status = status,
            .content_type = std::move(content_type),
            .body = std::make_shared<const std::string>(std::move(body))};
}

Reply Reply::text(std::string body, int status)
{
    return content(std::move(body), "text/plain", status);
}

Reply Reply::json(std::string body, int status)
{
    return content(std::move(body), "application/json", status);
}

// The body pointer stays null, so only the status and headers are sent; `gzipped` and `cut_short`
// need a reply with a body.
Reply Reply::empty(int status)
{
    return {.status = status};
}

Reply Reply::redirect(std::string location)
{
    return empty(302).with_header("Location", std::move(location));
}

// Works on a copy, which shares the body with the original, so one reply can serve as the base of
// several.
Reply Reply::with_header(std::string name, std::string value) const
{
    Reply reply = *this;
    reply.headers.emplace_back(std::move(name), std::move(value));
    return reply;
}

Reply Reply::gzipped() const
{
    std::string packed;
    // The `true` marks this as the last input, which makes the compressor write out the end of the
    // gzip data.
    httplib::detail::gzip_compressor().compress(body->data(), body->size(), true,
                                                [&packed](const char* data, std::size_t size) {
                                                    packed.append(data, size);
                                                    return true;
                                                });
    Reply reply = with_header("Content-Encoding", "gzip");
    reply.body = std::make_shared<const std::string>(std::move(packed));
    return reply;
}

Reply Reply::cut_short() const
{
    Reply reply = *this;
    // A body of 1001 bytes is cut after 500, while its full length is still announced.
    reply.cut_after = body->size() / 2;
    return reply;
}

HttpServer::HttpServer(Handler handler, Scheme scheme)
    : implementation_(std::make_unique<Implementation>(std::move(handler), scheme))
{
    implementation_->start();
}

HttpServer::~HttpServer()
{
    // The thread and the handlers use the implementation, so they must end before it is destroyed.
    stop();
}

std::string HttpServer::url(std::string_view path) const
{
    return implementation_->base_url + std::string(path);
}

std::filesystem::path HttpServer::ca_file() const
{
    return implementation_->ca_file;
}

std::vector<Request> HttpServer::requests() const
{
    const std::scoped_lock lock(implementation_->mutex);
    return implementation_->requests;
}

bool HttpServer::wait_for_requests(std::size_t count) const
{
    // Counts from construction on, not from this call, and includes stalled requests.
    return implementation_->wait_for(PATIENCE, [&] { return implementation_->requests.size() >= count; });
}

void HttpServer::stall(std::function<bool(const Request&)> matches)
{
    if (!matches) {
        matches = [](const Request&) { return true; };
    }
    // Replaces the former condition and wakes the requests already held, so those that no longer
    // match go on to the handler.
    implementation_->change([&] { implementation_->is_stalled = std::move(matches); });
}

void HttpServer::release()
{
    implementation_->change([this] { implementation_->is_stalled = nullptr; });
}

bool HttpServer::pause(std::chrono::milliseconds duration) const
{
    // The wait ends early only when the flag is up, so running out of time is the success here.
    return !implementation_->wait_for(duration, [this] { return implementation_->stopping; });
}

void HttpServer::stop()
{
    implementation_->stop();
}

void HttpServer::start()
{
    implementation_->reopen();
}

} // namespace vesko::test
