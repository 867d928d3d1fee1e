#include "testing/temp_dir.h"

#include "vesko_play/support/files.h"

#include <gmock/gmock.h>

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
        std::vector<std::jthread> writers;
        for (const char letter : {'a', 'b', 'c', 'd'}) {
            writers.emplace_back([&file, letter, expected = size] {
                files::write_atomically(file, std::string(expected, letter));
                const std::string seen = files::read(file);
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
    fs::create_directory(folder / "taken");

    EXPECT_THROW(files::write_atomically(folder / "taken", "x"), std::system_error);
    EXPECT_EQ(entries_in(folder.path()), 1);
    EXPECT_THROW(files::read(folder / "absent"), std::system_error);
    EXPECT_EQ(files::read_if_present(folder / "absent"), std::nullopt);
    EXPECT_THROW(files::read_if_present(folder / "taken"), std::system_error);
    EXPECT_EQ(files::try_read(folder / "taken"), std::nullopt);
}

TEST(Files, RacingCreatorsAgreeOnOneContent)
{
    const TempDir folder;
    std::vector<std::string> seen(8);
    {
        std::vector<std::jthread> creators;
        for (std::size_t index = 0; index < seen.size(); ++index) {
            creators.emplace_back(
                [&, index] { seen[index] = files::read_or_create(folder / "key", std::to_string(index)); });
        }
    }
    EXPECT_THAT(seen, testing::Each(files::read(folder / "key")));
    EXPECT_EQ(entries_in(folder.path()), 1);
}

} // namespace
} // namespace vesko::test
