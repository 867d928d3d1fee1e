#pragma once

/// Keeps the index of the list on show, for the preparation of the next list of its source, which runs on
/// another thread and places there the keys that a player opened on this one still reports.

#include "vesko_play/services/library/renamed_entries.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {

class ListedIdentities {
public:
    /// Nothing for another source, or a list that did not say which identifiers name titles.
    std::shared_ptr<const TitleIndex> of(std::string_view fingerprint) const
    {
        const std::scoped_lock lock(mutex_);
        return fingerprint == fingerprint_ ? index_ : nullptr;
    }

    /// On the GUI thread, as the list is published. Returns the index kept before, which may hold the last
    /// copy of its list: the caller lets it go on a worker.
    [[nodiscard]] std::shared_ptr<const TitleIndex> keep(std::string fingerprint,
                                                         std::shared_ptr<const TitleIndex> index)
    {
        const std::scoped_lock lock(mutex_);
        fingerprint_ = std::move(fingerprint);
        return std::exchange(index_, std::move(index));
    }

private:
    mutable std::mutex mutex_;
    std::string fingerprint_;
    std::shared_ptr<const TitleIndex> index_;
};

} // namespace vesko
