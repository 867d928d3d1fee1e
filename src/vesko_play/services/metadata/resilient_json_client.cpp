/*
 * Fetches JSON over HTTP and retries failures that may pass. `get_json` builds one request and
 * loops: it waits for the rate limiter, lets `attempt` sort the outcome into a payload, a
 * `Setback` or an exception, and sleeps after a setback before going round again. `exchange` holds
 * the mutex only while a request is being sent, so a thread that is backing off does not hold up
 * another's request. A stop request is permanent: it ends the loop, and the call then throws
 * `HttpFailure::Aborted`.
 */
#include "vesko_play/services/metadata/resilient_json_client.h"

#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/support/http_date.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/number.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <utility>

namespace vesko::metadata {
namespace {

using Seconds = Clock::Seconds;

constexpr Logger LOGGER("vesko_play.services.metadata.http_client");

// An error status outside this list, such as 404, ends the call at the first answer.
constexpr std::array RETRYABLE_STATUS_CODES{408, 425, 429, 500, 502, 503, 504};
/// A failed handshake or an unverified certificate will fail the same way again.
constexpr std::array RETRYABLE_FAILURES{HttpFailure::Timeout, HttpFailure::Network};

constexpr Seconds MIN_BACKOFF_BASE{0.1};
constexpr Seconds MAX_CONNECT_TIMEOUT{8.0};
/// Lookups run on shared threads, which a source may not park for longer than this.
constexpr Seconds MAX_RETRY_AFTER{60.0};

template <typename Values, typename Value>
bool is_among(Value value, const Values& values)
{
    return std::ranges::find(values, value) != values.end();
}

std::chrono::milliseconds to_milliseconds(Seconds duration)
{
    return std::chrono::round<std::chrono::milliseconds>(duration);
}

/// The wait that the answer asks for, as a number or as a date; nothing unless it is finite and still ahead.
std::optional<Seconds> retry_after_seconds(const HttpResponse& response, const Clock& clock)
{
    const std::string_view header = response.header("Retry-After");
    // Stays 0 when the header is neither a number nor a date. The final check turns that into
    // nothing, just as it does "0" or a date already past, and the caller then falls back on its
    // own backoff. A date 30 s ahead of the clock gives 30.
    double seconds = 0.0;
    if (const auto number = parse_double(header)) {
        seconds = *number;
    } else if (const auto date = parse_http_date(header)) {
        seconds = Seconds(date->time_since_epoch()).count() - clock.unix_time();
    }
    return std::isfinite(seconds) && seconds > 0.0 ? std::optional(Seconds(seconds)) : std::nullopt;
}

/// Wikimedia's refusal, sent with status 200, while its replicas lag behind.
bool is_maxlag_response(const Json& payload)
{
    return field(field(payload, "error"), "code") == "maxlag";
}

} // namespace

// The limiter reads `policy_`, not the parameter, which has been moved from by then. The stop
// callback must stay the last member: if the client has already stopped, it runs `close()` right
// here in the constructor and needs a live `stop_`; being destroyed first, it cannot fire on a
// dead one either. `client` and `clock` are kept by reference and have to outlive this object.
ResilientJsonClient::ResilientJsonClient(RequestPolicy policy, const HttpClient& client, const Clock& clock)
    : policy_(std::move(policy)),
      client_(client),
      clock_(clock),
      rate_limiter_(policy_.minimum_interval, clock),
      close_with_client_(client.stop_token(), [this] { close(); })
{}

Json ResilientJsonClient::get_json(std::string_view address, const url::Query& params)
{
    const HttpRequest request{
        .url = url::with_query(address, params),
        .headers = {{"User-Agent", policy_.user_agent}, {"Accept", "application/json"}},
        .connect_timeout = to_milliseconds(std::min(policy_.timeout, MAX_CONNECT_TIMEOUT)),
        .idle_timeout = to_milliseconds(policy_.timeout),
        .stop = stop_.get_token(),
    };

    // `retries` counts the attempts that have failed before this one, so `max_retries` 3 allows
    // four requests in all. The limiter is asked before each of them, retries included.
    for (int retries = 0; rate_limiter_.wait(request.stop); ++retries) {
        auto outcome = attempt(request);
        if (Json* payload = std::get_if<Json>(&outcome)) {
            return std::move(*payload);
        }
        const Setback& setback = std::get<Setback>(outcome);
        // An empty `retry_after` compares as less than any value, so only a stated wait can exceed
        // the limit. A wait of 61 s is not cut down to 60: the call gives up at once, whatever
        // retries remain.
        if (retries >= policy_.max_retries || setback.retry_after > MAX_RETRY_AFTER) {
            throw MetadataRequestError("A fonte de metadados não respondeu após todas as tentativas.",
                                       setback.cause);
        }
        const Seconds delay = setback.retry_after.value_or(backoff_delay(retries));
        LOGGER.warning("Nova tentativa de metadados em {:.2f}s ({}/{}).", delay.count(), retries + 1,
                       policy_.max_retries);
        if (!clock_.sleep(delay, request.stop)) {
            break;
        }
    }
    throw HttpError(HttpFailure::Aborted, address);
}

void ResilientJsonClient::close()
{
    stop_.request_stop();
}

// Throws for what a retry would not cure and returns a `Setback` for the rest. A retryable status
// never has its body parsed. A successful answer that reports maxlag falls through to the last
// line, so its Retry-After counts like that of a 503.
std::variant<Json, ResilientJsonClient::Setback> ResilientJsonClient::attempt(const HttpRequest& request)
{
    HttpResponse response;
    try {
        response = exchange(request);
    } catch (const HttpError& error) {
        if (!is_among(error.kind(), RETRYABLE_FAILURES)) {
            throw;
        }
        return Setback{error.what()};
    }

    if (!is_among(response.status, RETRYABLE_STATUS_CODES)) {
        if (!response.ok()) {
            throw MetadataRequestError(fmt::format("A fonte respondeu com HTTP {}.", response.status),
                                       HttpError(HttpFailure::Status, response.url, response.status).what());
        }
        auto payload = parse_json(response.body);
        if (!payload) {
            throw MetadataResponseError("A fonte não retornou JSON válido.");
        }
        if (!is_maxlag_response(*payload)) {
            return std::move(*payload);
        }
    }
    return Setback{fmt::format("HTTP temporário {}", response.status), retry_after_seconds(response, clock_)};
}

HttpResponse ResilientJsonClient::exchange(const HttpRequest& request)
{
    const std::lock_guard lock(one_at_a_time_);
    return client_.send(request);
}

Seconds ResilientJsonClient::backoff_delay(int attempt) const
{
    // The jitter keeps the retries of several threads from falling in step.
    thread_local std::minstd_rand random{std::random_device()()};
    const double jitter = std::uniform_real_distribution(0.0, 0.25)(random);
    // The wait doubles with each attempt and the jitter adds up to a quarter of the base. With a
    // base of 0.5 s, attempt 0 waits 0.5 to 0.625 s and attempt 2 waits 2 to 2.125 s. The minimum
    // keeps a base of zero from retrying without a pause.
    return std::max(policy_.backoff_base, MIN_BACKOFF_BASE) * (std::exp2(attempt) + jitter);
}

} // namespace vesko::metadata
