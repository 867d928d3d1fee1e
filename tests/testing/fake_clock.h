#pragma once

/// A clock that moves only when told to, or when someone sleeps on it.

#include "vesko_play/support/clock.h"

#include <mutex>
#include <vector>

namespace vesko::test {

class FakeClock : public Clock {
public:
    /// Starts on Wednesday, 2025-03-12, at noon UTC.
    explicit FakeClock(Time start = Time(std::chrono::seconds(1'741'780'800))) : start_(start) {}

    Time now() const override { return start_ + elapsed(); }
    Seconds monotonic() const override { return elapsed(); }

    bool sleep(Seconds duration, std::stop_token stop) const override
    {
        const std::lock_guard lock(mutex_);
        sleeps_.push_back(duration.count());
        elapsed_ += std::chrono::round<std::chrono::nanoseconds>(duration);
        return !stop.stop_requested();
    }

    void advance(std::chrono::nanoseconds duration)
    {
        const std::lock_guard lock(mutex_);
        elapsed_ += duration;
    }

    /// The length of each sleep so far, in seconds.
    std::vector<double> sleeps() const
    {
        const std::lock_guard lock(mutex_);
        return sleeps_;
    }

private:
    std::chrono::nanoseconds elapsed() const
    {
        const std::lock_guard lock(mutex_);
        return elapsed_;
    }

    Time start_;
    mutable std::mutex mutex_;
    mutable std::chrono::nanoseconds elapsed_{};
    mutable std::vector<double> sleeps_;
};

} // namespace vesko::test
