/*
 * Hands out blocks of indexes from one shared atomic counter to the calling thread and its
 * helpers, so a thread that finishes early takes more. The first exception is kept and rethrown
 * once the helpers have joined.
 */
#include "vesko_play/support/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vesko {

void parallel_for(std::size_t count, std::size_t block_size,
                  const std::function<void(std::size_t begin, std::size_t end)>& work)
{
    std::atomic<std::size_t> next = 0;
    std::once_flag failed;
    std::exception_ptr error;
    const auto take_blocks = [&] {
        try {
            for (std::size_t begin = 0; (begin = next.fetch_add(block_size)) < count;) {
                work(begin, std::min(count, begin + block_size));
            }
        } catch (...) {
            // Stops further blocks from being handed out; those already running finish.
            next = count;
            std::call_once(failed, [&] { error = std::current_exception(); });
        }
    };

    // Rounds up: 10 indexes in blocks of 4 make 3 blocks, the last of them 8 to 10. `block_size`
    // must not be zero.
    const std::size_t blocks = (count + block_size - 1) / block_size;
    const std::size_t thread_count = std::min<std::size_t>(blocks, std::thread::hardware_concurrency());
    {
        // Leaving this scope joins the helpers, so `error` and the other captured locals are no
        // longer shared when it is read below. If the number of cores is unknown, reported as 0,
        // the calling thread does all the work.
        std::vector<std::jthread> threads;
        while (threads.size() + 1 < thread_count) {
            threads.emplace_back(take_blocks);
        }
        take_blocks();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void run_side_by_side(const std::vector<std::function<void()>>& tasks)
{
    // No more tasks run at once than there are hardware threads, so a task must not wait for a
    // later one.
    parallel_for(tasks.size(), 1, [&](std::size_t task, std::size_t /*end*/) { tasks[task](); });
}

} // namespace vesko
