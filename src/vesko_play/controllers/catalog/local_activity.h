#pragma once

/// What the library sync needs to know of the edits made on this computer.

#include <cstdint>
#include <functional>

namespace vesko {

struct LocalActivity {
    /// Grows at the very start of each edit. A sync that began before one must not overwrite it.
    std::uint64_t revision = 0;
    /// Edits that are in memory and still on their way to the store.
    int queued_writes = 0;
    /// Called once a favourites list or a progress record has been written.
    std::function<void()> stored = [] {};
};

} // namespace vesko
