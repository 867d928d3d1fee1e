#pragma once

/// Keeps what the list on show said of its identifiers, for the preparation of the next list of its source,
/// which runs on another thread.

#include "vesko_play/services/library/renamed_entries.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {

class ListedIdentities {
public:
    /// Nothing for another source, or a list that did not say.
    std::shared_ptr<const ListIdentities> of(std::string_view fingerprint) const
    {
        const std::scoped_lock lock(mutex_);
        return fingerprint == fingerprint_ ? identities_ : nullptr;
    }

    /// On the GUI thread, as the list is published.
    void keep(std::string fingerprint, std::shared_ptr<const ListIdentities> identities)
    {
        const std::scoped_lock lock(mutex_);
        fingerprint_ = std::move(fingerprint);
        identities_ = std::move(identities);
    }

private:
    mutable std::mutex mutex_;
    std::string fingerprint_;
    std::shared_ptr<const ListIdentities> identities_;
};

} // namespace vesko
