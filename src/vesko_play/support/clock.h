#pragma once

/// The time, and waiting, behind an interface that tests can replace.

#include <chrono>
#include <cstdint>
#include <stop_token>

namespace vesko {

/// This class is the real clock; tests derive from it.
class Clock {
public:
    using Time = std::chrono::sys_time<std::chrono::nanoseconds>;
    using Seconds = std::chrono::duration<double>;

    virtual ~Clock() = default;

    virtual Time now() const;
    /// Time since an arbitrary start; it never goes back.
    virtual Seconds monotonic() const;
    /// Returns false, at once, when `stop` is requested.
    virtual bool sleep(Seconds duration, std::stop_token stop) const;

    std::int64_t unix_nanoseconds() const { return now().time_since_epoch().count(); }
    std::int64_t unix_milliseconds() const { return unix_nanoseconds() / 1'000'000; }
    std::int64_t unix_seconds() const { return unix_nanoseconds() / 1'000'000'000; }
    double unix_time() const { return Seconds(now().time_since_epoch()).count(); }

    std::chrono::year_month_day utc_date() const { return std::chrono::floor<std::chrono::days>(now()); }
    std::chrono::year_month_day local_date() const;
};

/// `time` as the computer's wall clock shows it.
std::chrono::local_seconds to_local(Clock::Time time);

} // namespace vesko
