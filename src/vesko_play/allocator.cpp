/// The settings of jemalloc, which the program uses in place of the C library's allocator.
///
/// Opening a catalogue fills hundreds of megabytes from short-lived threads. Huge pages spare most of the
/// page faults, which otherwise take half of that time, and the background thread gives a replaced
/// catalogue's memory back to the system, which the C library's allocator kept. See docs/PERFORMANCE.md.

#include <jemalloc/jemalloc.h>

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): declared so by the library
const char* malloc_conf = "thp:always,narenas:4,background_thread:true,dirty_decay_ms:500";
