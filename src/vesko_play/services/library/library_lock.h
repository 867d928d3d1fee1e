#pragma once

/// The one lock that keeps the favourite and progress stores and the sync's merges apart.

#include <mutex>

namespace vesko {

/// Held for short local work only: never across a network request, and no other lock is taken under it.
/// Its holder may take it again, so a merge can call the stores.
inline std::recursive_mutex LIBRARY_LOCK;

} // namespace vesko
