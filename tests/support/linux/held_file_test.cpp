#include "testing/temp_dir.h"

#include "vesko_play/support/system_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vesko::test {
namespace {

/// Whether some descriptor holds a lock on the first byte, as seen through a descriptor of its own, which the
/// locks of this very process keep out too.
bool first_byte_locked(int probe)
{
    struct flock question {};
    question.l_type = F_WRLCK;
    question.l_whence = SEEK_SET;
    question.l_len = 1;
    return fcntl(probe, F_OFD_GETLK, &question) == 0 && question.l_type != F_UNLCK;
}

TEST(HeldFile, LettingGoOfAFileLeavesTheLocksThatTheProgramHoldsOnIt)
{
    const TempDir folder;
    const std::filesystem::path path = folder / "locked.db";
    ASSERT_NE(system_calls::create_to_write(path), nullptr);
    // Kept open to the end: closing any ordinary descriptor of the file would itself drop the lock.
    const int locker = open(path.c_str(), O_RDWR | O_CLOEXEC);
    const int probe = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(locker, 0);
    ASSERT_GE(probe, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK; // a lock of the process, of the kind that SQLite takes
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    ASSERT_EQ(fcntl(locker, F_SETLK, &lock), 0);
    ASSERT_TRUE(first_byte_locked(probe));

    {
        const system_calls::HeldFile held(path);
        EXPECT_NE(held.identity(), std::nullopt);
    }

    EXPECT_TRUE(first_byte_locked(probe));
    close(locker);
    close(probe);
}

} // namespace
} // namespace vesko::test
