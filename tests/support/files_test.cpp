/*
 * Checks that files are replaced as a whole, so that a reader sees one writer's content even when
 * several write at once, and that neither success nor failure leaves drafts behind. Counting the
 * entries of the folder reveals a forgotten draft whatever its name is.
 */
#include "testing/temp_dir.h"

#include "vesko_play/support/files.h"

#include <gmock/gmock.h>

#include <chrono>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

namespace vesko::test {
namespace {

namespace fs = std::filesystem;

auto entries_in(const fs::path& folder)
{
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

TEST(Files, OverlappingWritersLeaveOneWholePrivateFile)
{
    const TempDir folder;
    const fs::path file = folder / "new" / "data.bin";
    constexpr std::size_t size = 200'000;
    {
        // The threads are joined at the end of this block, so the checks after it see the final
        // state. The folder "new" doesn't exist yet, so the writers also race to create it.
        std::vector<std::jthread> writers;
        for (const char letter : {'a', 'b', 'c', 'd'}) {
            writers.emplace_back([&file, letter, expected = size] {
                files::write_atomically(file, std::string(expected, letter));
                const std::string seen = files::read(file);
                // Another thread may have written last, so any of the four letters will do, but
                // all 200,000 must be the same one.
                EXPECT_TRUE(seen == std::string(expected, seen.at(0)));
            });
        }
    }
    EXPECT_EQ(entries_in(file.parent_path()), 1);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(files::read(file, 12).size(), 12U);
}

TEST(Files, FailuresAreReportedAndLeaveNoDraft)
{
    const TempDir folder;
    // A folder in the file's place makes the last step of the write fail, when a draft may already
    // exist.
    fs::create_directory(folder / "taken");

    EXPECT_THROW(files::write_atomically(folder / "taken", "x"), std::system_error);
    EXPECT_EQ(entries_in(folder.path()), 1);
    EXPECT_THROW(files::read(folder / "absent"), std::system_error);
    // Only a missing file counts as not present; a path that exists but can't be read as a file
    // still throws. try_read gives nothing in that case too.
    EXPECT_EQ(files::read_if_present(folder / "absent"), std::nullopt);
    EXPECT_THROW(files::read_if_present(folder / "taken"), std::system_error);
    EXPECT_EQ(files::try_read(folder / "taken"), std::nullopt);
}

TEST(Files, TheDraftOfAKilledWriterIsRemovedOnceItIsOld)
{
    const TempDir folder;
    // Only the first name is a draft of data.bin. The second lacks the ending and the third
    // belongs to another file, so both must stay although they are just as old.
    for (const char* name : {"data.bin.old.tmp", "data.bin.1", "other.bin.old.tmp"}) {
        files::write_atomically(folder / name, "x");
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::days(1));
    }
    // A fresh draft may belong to a writer that is still at work, so it must not be removed.
    files::write_atomically(folder / "data.bin.running.tmp", "x");

    files::write_atomically(folder / "data.bin", "y");

    EXPECT_FALSE(fs::exists(folder / "data.bin.old.tmp"));
    // What stays is data.bin.1, other.bin.old.tmp, the running draft and data.bin itself.
    EXPECT_EQ(entries_in(folder.path()), 4);
}

TEST(Files, RacingCreatorsAgreeOnOneContent)
{
    const TempDir folder;
    // Has its full size before the threads start, so each can write to its own entry without a
    // lock.
    std::vector<std::string> seen(8);
    {
        std::vector<std::jthread> creators;
        for (std::size_t index = 0; index < seen.size(); ++index) {
            creators.emplace_back(
                [&, index] { seen[index] = files::read_or_create(folder / "key", std::to_string(index)); });
        }
    }
    // Whichever creator wins, the others must return its number instead of their own, and the file
    // must hold the same.
    EXPECT_THAT(seen, testing::Each(files::read(folder / "key")));
    EXPECT_EQ(entries_in(folder.path()), 1);
}

} // namespace
} // namespace vesko::test
