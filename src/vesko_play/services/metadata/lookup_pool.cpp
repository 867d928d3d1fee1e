/*
 * Spreads numbered lookups over a few threads and brings the results back to the caller. One
 * Channel carries indexes to the workers and another carries matches or exceptions back; `collect`
 * runs on the calling thread alone, which also feeds the jobs as it collects. The workers finish
 * on a stop request, not on finding the queue empty.
 */
#include "vesko_play/services/metadata/lookup_pool.h"

#include "vesko_play/support/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace vesko::metadata {
namespace {

template <typename Value>
class Channel {
public:
    void push(Value value)
    {
        const std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
        filled_.notify_one();
    }

    /// Waits for a value; nothing once `stop` is requested.
    std::optional<Value> pop(const std::stop_token& stop = {})
    {
        std::unique_lock lock(mutex_);
        // A default stop token can never be triggered, so pop() without an argument waits until
        // there is a value.
        if (!filled_.wait(lock, stop, [this] { return !values_.empty(); })) {
            return std::nullopt;
        }
        Value value = std::move(values_.front());
        values_.pop_front();
        return value;
    }

private:
    std::mutex mutex_;
    std::condition_variable_any filled_;
    std::deque<Value> values_;
};

} // namespace

// With `count` at zero no thread starts. Otherwise `workers` must be at least 1, or the first pop
// would wait for an outcome that no thread produces.
void run_lookups(std::size_t count, std::size_t workers,
                 const std::function<std::optional<MetadataMatch>(std::size_t)>& look_up,
                 const std::function<void(const LookupOutcome&)>& collect)
{
    Channel<std::size_t> jobs;
    Channel<LookupOutcome> outcomes;
    const auto work = [&](const std::stop_token& stop, std::size_t number) {
        set_thread_name(fmt::format("vesko-metadata_{}", number));
        while (const auto index = jobs.pop(stop)) {
            std::exception_ptr error;
            try {
                outcomes.push({.index = *index, .match = look_up(*index)});
                continue;
            } catch (...) {
                error = std::current_exception();
            }
            // Handed over once the handler has let go of the exception, so that the collector, which reads
            // it, is also the one that frees it.
            outcomes.push({.index = *index, .error = std::move(error)});
        }
    };

    // Declared after the channels, so that the jthread destructors, which request a stop and join,
    // run while the channels still exist, even when `collect` throws.
    std::vector<std::jthread> threads;
    while (threads.size() < std::min(workers, count)) {
        threads.emplace_back(work, threads.size());
    }
    std::size_t submitted = 0;
    for (std::size_t collected = 0; collected < count; ++collected) {
        // With 2 workers and 10 lookups, indexes 0 to 3 are queued before the first collection,
        // and each collection then releases one more.
        while (submitted < std::min(count, collected + 2 * workers)) {
            jobs.push(submitted++);
        }
        collect(outcomes.pop().value());
    }
}

} // namespace vesko::metadata
