/*
 * Reads clocks and memory counters of the current process and converts them to milliseconds and
 * mebibytes. Resident and peak memory come from the kernel's status file, live heap from whichever
 * allocator the build uses. Samples are summed up by rank, so a median or percentile is a value
 * that was really measured.
 */
#include "bench/measures.h"

#ifdef VESKO_JEMALLOC
#include <jemalloc/jemalloc.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace vesko::bench {
namespace {

double status_mebibytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name)) {
            // The number is in kB and `stod` stops at the unit: "VmRSS: 512000 kB" gives 500.
            return std::stod(line.substr(name.size())) / 1024;
        }
    }
    throw std::runtime_error("The system does not report " + name);
}

} // namespace

double time_of(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double cpu_time()
{
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double thread_cpu_time()
{
    timespec time{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return 1000.0 * static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e6;
}

double resident_memory()
{
    return status_mebibytes("VmRSS:");
}

double peak_memory()
{
    return status_mebibytes("VmHWM:");
}

double heap_memory()
{
#ifdef VESKO_JEMALLOC
    // The statistics are those of the last epoch: advancing it brings them up to date.
    std::uint64_t epoch = 1;
    std::size_t size = sizeof(epoch);
    mallctl("epoch", &epoch, &size, &epoch, size);
    std::size_t allocated = 0;
    // The call writes to the size as well, so it is set again for the next value.
    size = sizeof(allocated);
    if (mallctl("stats.allocated", &allocated, &size, nullptr, 0) != 0) {
        throw std::runtime_error("The allocator does not report what it has allocated.");
    }
#else
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks in use inside the arenas plus those mapped on their own.
    const std::size_t allocated = info.uordblks + info.hblkhd;
#endif
    return static_cast<double>(allocated) / (1024 * 1024);
}

double percentile(std::vector<double> samples, double share)
{
    std::ranges::sort(samples);
    // The nearest rank, counted from one: 21 samples and a share of 0.5 give rank 11, index 10. An
    // even number is not averaged: 48 samples give the 24th. With no samples the index wraps round
    // and `at` throws.
    return samples.at(static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size()))) - 1);
}

} // namespace vesko::bench
