/*
 * Keeps secrets in a map that is read and changed under one mutex. Each overridden operation
 * consults its switch before touching the map, so a failure that was asked for leaves the entries
 * as they were. The switches are atomic and can be flipped from another thread without the lock.
 */
#pragma once
/// A credential vault in memory that can be told to fail.

#include "vesko_play/platform/credential_vault.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace vesko::test {

class MemoryVault final : public platform::CredentialVault {
public:
    std::atomic<bool> fail_reads = false;
    std::atomic<bool> fail_writes = false; ///< Removals fail too.

    platform::VaultEntry read(std::string_view account) override
    {
        const std::scoped_lock lock(mutex_);
        // Checked before the lookup, so a failing read doesn't reveal whether the account exists.
        if (fail_reads) {
            return {platform::VaultStatus::Failed};
        }
        const auto found = entries_.find(std::string(account));
        if (found == entries_.end()) {
            return {platform::VaultStatus::Absent};
        }
        return {platform::VaultStatus::Found, found->second};
    }

    bool write(std::string_view account, std::string_view secret) override
    {
        const std::scoped_lock lock(mutex_);
        if (fail_writes) {
            return false;
        }
        entries_[std::string(account)] = secret;
        return true;
    }

    bool remove(std::string_view account) override
    {
        const std::scoped_lock lock(mutex_);
        if (fail_writes) {
            return false;
        }
        // Removing an unknown account erases nothing and still succeeds.
        entries_.erase(std::string(account));
        return true;
    }

    /// Secrets by account name, whatever the switches say.
    std::map<std::string, std::string> entries() const
    {
        const std::scoped_lock lock(mutex_);
        // The copy is made under the lock, so the caller can examine it while others write.
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> entries_;
};

} // namespace vesko::test
