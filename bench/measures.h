#pragma once

/// Time, processor time and memory of this process, and the summaries made of them.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vesko::bench {

/// Measured values by name: milliseconds, mebibytes or counts.
using Figures = std::map<std::string, double>;

/// How many milliseconds `work` takes.
double time_of(const std::function<void()>& work);

/// Milliseconds used so far by all threads together, and by the calling thread.
double cpu_time();
double thread_cpu_time();

/// Mebibytes in memory now, and the most so far.
double resident_memory();
double peak_memory();
/// Mebibytes that the program has allocated and not yet freed: what the allocator holds beside it, unused,
/// is in the resident memory but not here.
double heap_memory();

/// The value that `share` of the samples do not exceed.
double percentile(std::vector<double> samples, double share);
inline double median(std::vector<double> samples)
{
    return percentile(std::move(samples), 0.5);
}

} // namespace vesko::bench
