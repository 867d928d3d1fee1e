#pragma once

/// The one road to a public source: paced, one request at a time, and patient with passing failures.

#include "vesko_play/services/metadata/rate_limiter.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/http_client.h"
#include "vesko_play/support/url.h"
#include "vesko_play/support/value.h"

#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

namespace vesko::metadata {

struct RequestPolicy {
    std::string user_agent;
    Clock::Seconds timeout;
    int max_retries;                 ///< After the first attempt.
    Clock::Seconds backoff_base;     ///< Before the first retry; doubled for each further one.
    Clock::Seconds minimum_interval; ///< Between the starts of two requests.
};

/// Shared by every thread that asks one operator's servers, so that its limits hold for the whole process.
class ResilientJsonClient {
public:
    ResilientJsonClient(RequestPolicy policy, const HttpClient& client, const Clock& clock);

    /// The body of a successful answer. Throws `MetadataRequestError` or `MetadataResponseError`; an
    /// `HttpError` that another attempt would not cure passes through.
    Json get_json(std::string_view address, const url::Query& params = {});

    /// Makes running and later calls fail promptly as `HttpFailure::Aborted`, as stopping the `HttpClient`
    /// does.
    void close();

private:
    /// A failure that is worth another attempt.
    struct Setback {
        std::string cause;
        std::optional<Clock::Seconds> retry_after{};
    };

    std::variant<Json, Setback> attempt(const HttpRequest& request);
    HttpResponse exchange(const HttpRequest& request);
    Clock::Seconds backoff_delay(int attempt) const;

    RequestPolicy policy_;
    const HttpClient& client_;
    const Clock& clock_;
    RateLimiter rate_limiter_;
    std::mutex one_at_a_time_;
    std::stop_source stop_;
    std::stop_callback<std::function<void()>> close_with_client_;
};

} // namespace vesko::metadata
