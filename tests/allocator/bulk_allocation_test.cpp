/*
 * Checks, by asking the kernel for the process's setting, that huge pages stay allowed while
 * either of two overlapping `BulkAllocation` scopes on different threads lasts, and not after. The
 * process must start with them disabled.
 */
#include "vesko_play/support/bulk_allocation.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <latch>
#include <optional>
#include <thread>

namespace vesko::test {
namespace {

/// Whether the kernel may back the process with huge pages, fault or collapse.
bool huge_pages_allowed()
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the system's interface
    const int disabled = prctl(PR_GET_THP_DISABLE, 0UL, 0UL, 0UL, 0UL);
    // A negative answer means the call failed; it also counts as not allowed below.
    EXPECT_GE(disabled, 0);
    return disabled == 0;
}

TEST(BulkAllocation, AllowsHugePagesUntilTheLastOverlappingScopeEnds)
{
    EXPECT_FALSE(huge_pages_allowed()) << "at start";
    // An optional can be ended by hand, here while the other thread's scope still lasts.
    std::optional<BulkAllocation> first(std::in_place);
    EXPECT_TRUE(huge_pages_allowed());

    // The latches fix the order: the second scope starts before the first ends, and looks at the
    // setting only after that.
    std::latch second_started(1);
    std::latch first_ended(1);
    std::thread other([&] {
        {
            const BulkAllocation second;
            second_started.count_down();
            first_ended.wait();
            EXPECT_TRUE(huge_pages_allowed()) << "while the second lasts";
        }
        EXPECT_FALSE(huge_pages_allowed()) << "after both";
    });
    second_started.wait();
    first.reset();
    first_ended.count_down();
    other.join();

    EXPECT_FALSE(huge_pages_allowed());
    {
        const BulkAllocation again;
        EXPECT_TRUE(huge_pages_allowed()) << "for the next preparation";
    }
    EXPECT_FALSE(huge_pages_allowed());
}

} // namespace
} // namespace vesko::test
