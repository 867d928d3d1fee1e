#pragma once

/// The one lock that keeps the favourite and progress stores and the sync's merges apart.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace vesko {

/// Held for short local work only: never across a network request, and no other lock is taken under it.
/// Its holder may take it again, so a merge can call the stores.
inline std::recursive_mutex LIBRARY_LOCK;

/// Holds the lock for a write to either store.
class LibraryWrite {
public:
    LibraryWrite() { ++count_; }

    /// How many writes this process has begun. While it stays the same, the stores need not be read again.
    static std::uint64_t count() { return count_; }

private:
    static inline std::atomic<std::uint64_t> count_ = 0;
    std::scoped_lock<std::recursive_mutex> lock_{LIBRARY_LOCK};
};

/// Holds the lock for a write that puts entries under other keys, as those of a title that the provider
/// renamed. Whatever was made for the catalogue on show before such a write would take each moved entry for
/// one that was removed.
class LibraryMove {
public:
    LibraryMove() { ++count_; }

    /// How many moves this process has begun.
    static std::uint64_t count() { return count_; }

private:
    LibraryWrite write_;
    static inline std::atomic<std::uint64_t> count_ = 0;
};

} // namespace vesko
