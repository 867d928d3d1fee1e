#pragma once

/// Splits a long loop over the computer's cores.

#include <cstddef>
#include <functional>
#include <vector>

namespace vesko {

/// Calls `work(begin, end)` for consecutive blocks of `block_size` indexes below `count`, on the calling
/// thread and on short-lived ones, and returns when all are done. The first error is rethrown.
void parallel_for(std::size_t count, std::size_t block_size,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

/// Runs each task on a thread of its own but the first, which runs on the calling thread, and returns when
/// all are done. The first error is rethrown.
void run_side_by_side(const std::vector<std::function<void()>>& tasks);

} // namespace vesko
