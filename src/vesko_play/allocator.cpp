/// The settings of jemalloc, which the program uses in place of the C library's allocator.
///
/// Opening a catalogue fills hundreds of megabytes from short-lived threads. Huge pages spare most of the
/// page faults, which otherwise take half of that time, and the background thread gives a replaced
/// catalogue's memory back to the system, which the C library's allocator kept. See docs/PERFORMANCE.md.
///
/// Huge pages are allowed only while a `BulkAllocation` is held. The ranges that jemalloc gives back stay
/// marked for huge pages, and the kernel's background collapsing fills them again, whole, while the program
/// waits, so that its memory grew by hundreds of megabytes in ten idle minutes. With the process's flag set,
/// the kernel neither collapses its memory nor faults huge pages into it; those already made stay until
/// freed.

#include <jemalloc/jemalloc.h>
#include <sys/prctl.h>

#include <mutex>

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): declared so by the library
const char* malloc_conf = "thp:always,narenas:4,background_thread:true,dirty_decay_ms:500";

namespace {

/// How many bulk allocations are under way, and the lock that keeps the process's flag in step with it.
struct BulkAllocations {
    std::mutex lock;
    int running = 0;

    BulkAllocations() { allow_huge_pages(false); }

    static void allow_huge_pages(bool allowed)
    {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the system's interface
        prctl(PR_SET_THP_DISABLE, allowed ? 0UL : 1UL, 0UL, 0UL, 0UL);
    }
};

BulkAllocations& bulk_allocations()
{
    static BulkAllocations allocations;
    return allocations;
}

// Set before the first catalogue, so that the window's own memory is never collapsed either.
[[maybe_unused]] const bool HUGE_PAGES_OFF_AT_START = (bulk_allocations(), true);

} // namespace

extern "C" void vesko_bulk_allocation_begin()
{
    BulkAllocations& allocations = bulk_allocations();
    const std::scoped_lock guard(allocations.lock);
    if (allocations.running++ == 0) {
        BulkAllocations::allow_huge_pages(true);
    }
}

extern "C" void vesko_bulk_allocation_end()
{
    BulkAllocations& allocations = bulk_allocations();
    const std::scoped_lock guard(allocations.lock);
    if (--allocations.running == 0) {
        BulkAllocations::allow_huge_pages(false);
    }
}
