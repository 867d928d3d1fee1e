#include "fakes/http_server.h"

#include "vesko_play/support/http_client.h"

#include <gtest/gtest.h>

#include <future>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;

std::optional<HttpFailure> failure_of(const HttpClient& client, const HttpRequest& request)
{
    try {
        client.send(request).require_success();
        return std::nullopt;
    } catch (const HttpError& error) {
        EXPECT_EQ(std::string_view(error.what()).find("segredo"), std::string_view::npos) << error.what();
        return error.kind();
    }
}

Reply greet(const Request& /*request*/)
{
    return Reply::text("olá");
}

TEST(HttpClient, SendsTheRequestAndReturnsTheResponseWhateverItsStatus)
{
    const HttpServer server([](const Request&) {
        return Reply::content("devagar", "text/plain; Charset=\"ISO-8859-1\"", 429)
            .with_header("Retry-After", "7");
    });
    const auto response = HttpClient().send({.method = "POST",
                                             .url = server.url("/minha lista?q=ç"),
                                             .headers = {{"Authorization", "Bearer x"}},
                                             .body = std::string("a\0b", 3)});
    EXPECT_EQ(response.status, 429);
    EXPECT_EQ(response.body, "devagar");
    EXPECT_EQ(response.header("retry-after"), "7");
    EXPECT_EQ(response.charset(), "iso-8859-1");

    const auto received = server.requests().at(0);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.path, "/minha%20lista");
    EXPECT_EQ(received.parameter("q"), "ç");
    EXPECT_EQ(received.header("Authorization"), "Bearer x");
    EXPECT_EQ(received.body, std::string("a\0b", 3));
}

TEST(HttpClient, FollowsTwentyRedirectsAndNoneWhenToldNotTo)
{
    const HttpServer server([](const Request& request) {
        const int left = std::stoi(request.path.substr(1));
        return left == 0 ? Reply::text("fim") : Reply::redirect("/" + std::to_string(left - 1));
    });
    const HttpClient client;
    const auto followed = client.send({.url = server.url("/20")});
    EXPECT_EQ(followed.body, "fim");
    EXPECT_EQ(followed.url, server.url("/0"));
    EXPECT_EQ(followed.header("Location"), "");
    EXPECT_EQ(failure_of(client, {.url = server.url("/21")}), HttpFailure::TooManyRedirects);
    EXPECT_EQ(client.send({.url = server.url("/1"), .follow_redirects = false}).status, 302);
}

TEST(HttpClient, CapsTheBodyAfterDecompression)
{
    const std::string body(100'000, 'x');
    const HttpServer server([&](const Request&) { return Reply::text(body).gzipped(); });
    const HttpClient client;
    EXPECT_EQ(client.send({.url = server.url(), .max_body_bytes = body.size()}).body, body);
    EXPECT_EQ(failure_of(client, {.url = server.url(), .max_body_bytes = body.size() - 1}),
              HttpFailure::TooLarge);
}

TEST(HttpClient, TellsFailuresApartWithoutNamingTheAddress)
{
    HttpServer server([](const Request& request) {
        if (request.path == "/segredo/cut") {
            return Reply::text("metade e metade").cut_short();
        }
        return request.path == "/segredo/file" ? Reply::redirect("file:///etc/passwd") : Reply::empty(500);
    });
    const HttpClient client;
    EXPECT_EQ(failure_of(client, {.url = server.url("/segredo")}), HttpFailure::Status);
    EXPECT_EQ(failure_of(client, {.url = server.url("/segredo/cut")}), HttpFailure::Protocol);
    EXPECT_EQ(failure_of(client, {.url = server.url("/segredo/file")}), HttpFailure::InvalidRequest);
    EXPECT_EQ(failure_of(client, {.url = "file:///etc/segredo"}), HttpFailure::InvalidRequest);
    EXPECT_EQ(failure_of(client, {.url = server.url(), .headers = {{"A", "1\r\nB: 2"}}}),
              HttpFailure::InvalidRequest);
    EXPECT_EQ(failure_of(client, {.url = "http://ana:segredo@127.0.0.1:1/"}), HttpFailure::Network);
    server.stall();
    EXPECT_EQ(failure_of(client, {.url = server.url("/segredo"), .idle_timeout = 50ms}),
              HttpFailure::Timeout);
}

TEST(HttpClient, EitherStopTokenAbortsAStalledRequest)
{
    HttpServer server(greet);
    server.stall();
    std::stop_source client_stop;
    std::stop_source request_stop;
    const HttpClient client(client_stop.get_token());
    const auto start = [&](const std::stop_token& stop) {
        return std::async(std::launch::async, [&, stop] {
            return failure_of(client, {.url = server.url(), .idle_timeout = 1h, .stop = stop});
        });
    };
    auto single = start(request_stop.get_token());
    auto other = start({});
    EXPECT_TRUE(server.wait_for_requests(2));

    request_stop.request_stop();
    EXPECT_EQ(single.get(), HttpFailure::Aborted);
    EXPECT_EQ(other.wait_for(0s), std::future_status::timeout);
    client_stop.request_stop();
    EXPECT_EQ(other.get(), HttpFailure::Aborted);
    EXPECT_EQ(failure_of(client, {.url = server.url()}), HttpFailure::Aborted);
}

TEST(HttpClient, SpeaksTlsOnlyToAServerThatItTrusts)
{
    const HttpServer server(greet, Scheme::Https);
    EXPECT_EQ(HttpClient({}, server.ca_file()).send({.url = server.url()}).body, "olá");
    EXPECT_EQ(failure_of(HttpClient(), {.url = server.url()}), HttpFailure::Tls);
}

} // namespace
} // namespace vesko::test
