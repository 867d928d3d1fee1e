#pragma once

/// Spaces the requests that any number of threads send to one source.

#include "vesko_play/support/clock.h"

#include <mutex>
#include <stop_token>

namespace vesko::metadata {

class RateLimiter {
public:
    RateLimiter(Clock::Seconds minimum_interval, const Clock& clock);

    /// Reserves the next free start time and sleeps until then; false when `stop` cut that short.
    [[nodiscard]] bool wait(const std::stop_token& stop);

private:
    Clock::Seconds reserve();

    Clock::Seconds minimum_interval_;
    const Clock& clock_;
    std::mutex lock_;
    Clock::Seconds next_request_at_{};
};

} // namespace vesko::metadata
