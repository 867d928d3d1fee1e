#pragma once

/// Keeps the few most recently used values. It searches by walking, so it is meant for a few dozen at most.

#include <algorithm>
#include <cstddef>
#include <list>
#include <optional>
#include <utility>
#include <vector>

namespace vesko {

template <typename Key, typename Value>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity) {}

    /// A value that is found counts as used.
    std::optional<Value> find(const Key& key)
    {
        const auto found = std::ranges::find(entries_, key, &Entry::first);
        if (found == entries_.end()) {
            return std::nullopt;
        }
        entries_.splice(entries_.begin(), entries_, found);
        return found->second;
    }

    void store(Key key, Value value)
    {
        entries_.remove_if([&](const Entry& entry) { return entry.first == key; });
        entries_.emplace_front(std::move(key), std::move(value));
        if (entries_.size() > capacity_) {
            entries_.pop_back();
        }
    }

    /// The most recently used first.
    std::vector<Key> keys() const
    {
        std::vector<Key> all(entries_.size());
        std::ranges::transform(entries_, all.begin(), &Entry::first);
        return all;
    }

    void clear() { entries_.clear(); }

private:
    using Entry = std::pair<Key, Value>;

    std::size_t capacity_;
    std::list<Entry> entries_; ///< The most recently used first.
};

} // namespace vesko
