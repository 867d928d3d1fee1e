/*
 * Reads the system's wall and steady clocks, waits until a deadline or a stop request, and turns a
 * time point into local calendar fields. The local date starts from the virtual now(), so a
 * derived clock also decides the date.
 */
#include "vesko_play/support/clock.h"

#include <fmt/chrono.h>

#include <condition_variable>
#include <mutex>

namespace vesko {

Clock::Time Clock::now() const
{
    return std::chrono::system_clock::now();
}

Clock::Seconds Clock::monotonic() const
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

bool Clock::sleep(Seconds duration, std::stop_token stop) const
{
    std::mutex mutex;
    std::unique_lock lock(mutex);
    // The predicate is never true, so a spurious wake-up goes back to waiting.
    std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

std::chrono::year_month_day Clock::local_date() const
{
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(to_local(now())));
}

std::chrono::local_seconds to_local(Clock::Time time)
{
    using namespace std::chrono;
    const std::tm local = fmt::localtime(system_clock::to_time_t(floor<seconds>(time)));
    // A tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    const local_days date(year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday);
    return date + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
}

} // namespace vesko
