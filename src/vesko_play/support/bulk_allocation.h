#pragma once

/// Marks work that fills hundreds of megabytes at once, such as preparing a catalogue, so that the program's
/// allocator may back it with huge pages while it lasts, and with none while the program waits.

namespace vesko {

/// Held, on any thread, for the length of such work. Scopes may overlap; huge pages stay allowed until the
/// last ends. Without the program's allocator (tests, sanitizers, Windows) it does nothing.
class BulkAllocation {
public:
    BulkAllocation();
    ~BulkAllocation();

    BulkAllocation(const BulkAllocation&) = delete;
    BulkAllocation& operator=(const BulkAllocation&) = delete;
    BulkAllocation(BulkAllocation&&) = delete;
    BulkAllocation& operator=(BulkAllocation&&) = delete;
};

} // namespace vesko
