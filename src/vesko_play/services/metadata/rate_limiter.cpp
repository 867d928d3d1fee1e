/*
 * Hands out start times under a mutex and sleeps after releasing it, so waiting threads do not
 * hold up further reservations. A wait that is stopped early does not give its slot back.
 */
#include "vesko_play/services/metadata/rate_limiter.h"

#include <algorithm>

namespace vesko::metadata {

RateLimiter::RateLimiter(Clock::Seconds minimum_interval, const Clock& clock)
    : minimum_interval_(std::max(Clock::Seconds::zero(), minimum_interval)), clock_(clock)
{}

bool RateLimiter::wait(const std::stop_token& stop)
{
    const Clock::Seconds delay = reserve();
    return delay <= Clock::Seconds::zero() || clock_.sleep(delay, stop);
}

Clock::Seconds RateLimiter::reserve()
{
    const std::lock_guard lock(lock_);
    const Clock::Seconds now = clock_.monotonic();
    // With an interval of 2 s, three calls at 10 s on an idle limiter get 10, 12 and 14, and so
    // wait 0, 2 and 4 s. After a pause, now wins and no unused slots are saved up.
    const Clock::Seconds request_at = std::max(now, next_request_at_);
    next_request_at_ = request_at + minimum_interval_;
    return request_at - now;
}

} // namespace vesko::metadata
