/*
 * Checks on a real Windows computer where the user folders go, that the computer can be identified
 * and named, and that the program's folder is found.
 */
#include "vesko_play/platform/device.h"
#include "vesko_play/platform/locations.h"
#include "vesko_play/platform/user_folders.h"
#include "vesko_play/support/system_calls.h"
#include "vesko_play/support/windows/wide_text.h"

#include <gmock/gmock.h>

namespace vesko::test {
namespace {

namespace fs = std::filesystem;

TEST(WindowsComputer, UserFoldersAreCreatedInTheLocalApplicationData)
{
    // Converted to wide text, so that a user name with any letters gives the right path. A missing
    // variable makes value() throw and fails the test.
    const fs::path local = to_wide(system_calls::get_variable("LOCALAPPDATA").value());

    const platform::UserFolders folders = platform::user_folders();

    EXPECT_EQ(folders.data, local / "Vesko Play" / "Vesko Play");
    EXPECT_EQ(folders.cache, folders.data / "Cache");
    // The cache lies inside the data folder, so its existence proves that both were created.
    EXPECT_TRUE(fs::is_directory(folders.cache));
}

TEST(WindowsComputer, KnowsItselfAndTheProgramsFolder)
{
    EXPECT_THAT(platform::machine_id(), testing::SizeIs(36));
    EXPECT_THAT(platform::computer_name(), testing::Not(testing::IsEmpty()));
    // The folder is recognised by the test executable in it, so this name must follow that of the
    // build target.
    EXPECT_TRUE(fs::exists(platform::program_folder() / "platform_tests.exe"));
}

} // namespace
} // namespace vesko::test
