/*
 * Isolates the process before any test runs, in a folder that outlives them all.
 */
#include "testing/isolation.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    const vesko::test::TempDir home;
    vesko::test::isolate_process(home);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
