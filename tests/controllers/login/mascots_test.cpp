/*
 * Checks where the program looks for its mascot pictures: beside the program, then at the root of
 * the source tree, then beside the package folder. Each test makes real files and folders under a
 * temporary folder and asks again after each change.
 */
#include "testing/temp_dir.h"

#include "vesko_play/controllers/login/mascots.h"
#include "vesko_play/support/files.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

namespace vesko::test {
namespace {

namespace fs = std::filesystem;

/// A program folder apart from a source tree whose package folder is "tree/src/vesko_play".
class MascotFolder : public testing::Test {
protected:
    fs::path found() const { return find_mascot_directory(folder / "bin", folder / "tree/src/vesko_play"); }

    TempDir folder;
    const fs::path beside_program = folder / "bin/resources/avatars/mascots";
    const fs::path tree_root = folder / "tree/resources/avatars/mascots";
    const fs::path beside_package = folder / "tree/src/resources/avatars/mascots";
};

TEST_F(MascotFolder, IsTheFirstCandidateThatIsAFolder)
{
    // Each case drops the winner of the one before, so the next candidate in line must take its
    // place.
    const std::pair<std::vector<fs::path>, fs::path> cases[] = {
        {{beside_package, tree_root, beside_program}, beside_program},
        {{beside_package, tree_root}, tree_root},
        {{beside_package}, beside_package},
    };
    for (const auto& [made, expected] : cases) {
        for (const fs::path& candidate : made) {
            fs::create_directories(candidate);
        }
        EXPECT_EQ(found(), expected);
        // Without this, a folder left by one case would win in the next.
        for (const fs::path& candidate : made) {
            fs::remove_all(candidate);
        }
    }
}

TEST_F(MascotFolder, WithoutOneIsBesideTheProgramAndOffersNothing)
{
    // A plain file at the second candidate's path must be passed over, and a folder with a
    // picture's name must not count as a picture.
    files::write_atomically(tree_root, "not a folder");
    files::write_atomically(beside_package / "nova.png" / "inside", "a folder named like a picture");

    EXPECT_EQ(found(), beside_package);
    EXPECT_THAT(available_mascots(found()), testing::IsEmpty());
    fs::remove_all(beside_package);
    // With no candidate left, the answer is a path that does not exist, and listing it gives
    // nothing instead of failing.
    EXPECT_EQ(found(), beside_program);
    EXPECT_THAT(available_mascots(found()), testing::IsEmpty());
}

} // namespace
} // namespace vesko::test
