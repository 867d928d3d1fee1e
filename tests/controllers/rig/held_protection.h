#pragma once

/// The protection of stored records, which a test may hold to keep a write waiting where it protects what it
/// writes.

#include "vesko_play/platform/data_protection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace vesko::test {

class HeldProtection final : public platform::DataProtection {
public:
    explicit HeldProtection(std::unique_ptr<platform::DataProtection> protection)
        : protection_(std::move(protection))
    {}

    /// Waits while held. Reading is never held.
    std::string protect(std::string_view plain) override
    {
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !held_; });
            --waiting_;
        }
        return protection_->protect(plain);
    }

    std::string unprotect(std::string_view protected_bytes) override
    {
        return protection_->unprotect(protected_bytes);
    }

    void hold()
    {
        const std::scoped_lock lock(mutex_);
        held_ = true;
    }

    /// Returns once a protection waits for `release`.
    void wait_until_waited_on()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ > 0; });
    }

    void release()
    {
        const std::scoped_lock lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

private:
    std::unique_ptr<platform::DataProtection> protection_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int waiting_ = 0;
};

} // namespace vesko::test
