/*
 * Sets the environment variables for one test and checks where the user folders are placed, and
 * that they are created for their owner alone.
 */
#include "testing/isolation.h"

#include "vesko_play/platform/user_folders.h"

#include <gmock/gmock.h>

namespace vesko::test {
namespace {

TEST(UserFolders, FollowTheDesktopSettingsAndArePrivate)
{
    const TempDir folder;
    const ScopedVariable home("HOME", folder.path().string());
    const ScopedVariable data("XDG_DATA_HOME", (folder / "elsewhere").string());
    // The XDG rules ask for absolute paths, so this one is passed over and the cache goes to
    // ".cache" under HOME, while the absolute data path above is followed.
    const ScopedVariable cache("XDG_CACHE_HOME", "relative/so/ignored");

    const platform::UserFolders folders = platform::user_folders();

    EXPECT_EQ(folders.data, folder / "elsewhere/Vesko Play/Vesko Play");
    EXPECT_EQ(folders.cache, folder / ".cache/Vesko Play/Vesko Play");
    EXPECT_EQ(std::filesystem::status(folders.data).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(folders.cache).permissions(), std::filesystem::perms::owner_all);
}

} // namespace
} // namespace vesko::test
