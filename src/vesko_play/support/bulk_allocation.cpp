#include "vesko_play/support/bulk_allocation.h"

#if defined(__linux__)
// Defined by the program's allocator file (`src/vesko_play/allocator.cpp`) where it is linked in; a weak
// reference is null elsewhere.
extern "C" __attribute__((weak)) void vesko_bulk_allocation_begin();
extern "C" __attribute__((weak)) void vesko_bulk_allocation_end();
#endif

namespace vesko {

BulkAllocation::BulkAllocation()
{
#if defined(__linux__)
    if (vesko_bulk_allocation_begin != nullptr) {
        vesko_bulk_allocation_begin();
    }
#endif
}

BulkAllocation::~BulkAllocation()
{
#if defined(__linux__)
    if (vesko_bulk_allocation_end != nullptr) {
        vesko_bulk_allocation_end();
    }
#endif
}

} // namespace vesko
