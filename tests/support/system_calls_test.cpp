#include "testing/temp_dir.h"

#include "vesko_play/support/system_calls.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <utility>

namespace vesko::test {
namespace {

TEST(SystemCalls, AFileOfAnyNameIsCreatedOnceAndKeepsItsBytes)
{
    const TempDir folder;
    const std::filesystem::path path = folder / u8"programação 日本.bin";
    const std::string bytes = "one\ntwo\r\n\x1a three";
    EXPECT_EQ(system_calls::open_to_read(path), nullptr);
    EXPECT_EQ(errno, ENOENT);

    const auto writer = system_calls::create_to_write(path);
    ASSERT_NE(writer, nullptr);
    EXPECT_GE(std::fputs(bytes.c_str(), writer.get()), 0);
    EXPECT_TRUE(system_calls::flush_to_disk(writer.get()));
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
    EXPECT_EQ(system_calls::create_to_write(path), nullptr);

    const auto reader = system_calls::open_to_read(path);
    ASSERT_NE(reader, nullptr);
    std::string seen(100, '\0');
    seen.resize(std::fread(seen.data(), 1, seen.size(), reader.get()));
    EXPECT_EQ(seen, bytes);
}

TEST(SystemCalls, AFileKeepsItsIdentityUnderAnotherNameAndANewFileInItsPlaceHasAnother)
{
    const TempDir folder;
    const std::filesystem::path path = folder / u8"programação.db";
    const std::filesystem::path moved = folder / u8"programação.db.antigo";
    EXPECT_EQ(system_calls::identity_of(path), std::nullopt);
    ASSERT_NE(system_calls::create_to_write(path), nullptr);
    const auto first = system_calls::identity_of(path);
    ASSERT_NE(first, std::nullopt);
    EXPECT_EQ(system_calls::identity_of(path), first);

    std::filesystem::rename(path, moved);
    ASSERT_NE(system_calls::create_to_write(path), nullptr);

    EXPECT_EQ(system_calls::identity_of(moved), first);
    const auto second = system_calls::identity_of(path);
    ASSERT_NE(second, std::nullopt);
    EXPECT_NE(second, first);
}

TEST(SystemCalls, AHeldFileIsToldWhereverItsPathLeadsUntilTheSystemCannotTell)
{
    using system_calls::UnknownIdentities;
    const TempDir folder;
    const std::filesystem::path path = folder / u8"programação.db";
    EXPECT_EQ(system_calls::HeldFile(path).identity(), std::nullopt);
    EXPECT_EQ(system_calls::HeldFile().identity(), std::nullopt);
    ASSERT_NE(system_calls::create_to_write(path), nullptr);
    const auto first = system_calls::identity_of(path);
    ASSERT_NE(first, std::nullopt);

    system_calls::HeldFile held(path);
    std::filesystem::rename(path, folder / "antigo.db");
    ASSERT_NE(system_calls::create_to_write(path), nullptr);
    const system_calls::HeldFile moved = std::move(held);
    EXPECT_EQ(moved.identity(), first);
    EXPECT_EQ(held.identity(), std::nullopt); // NOLINT(bugprone-use-after-move): what a move leaves

    system_calls::make_identities_unknown(UnknownIdentities::OfPaths);
    EXPECT_EQ(system_calls::identity_of(path), std::nullopt);
    EXPECT_EQ(moved.identity(), first);
    system_calls::make_identities_unknown(UnknownIdentities::OfPathsAndHeldFiles);
    EXPECT_EQ(moved.identity(), std::nullopt);
    system_calls::make_identities_unknown(UnknownIdentities::None);
    EXPECT_EQ(moved.identity(), first);
}

TEST(SystemCalls, VariablesKeepAnyLetter)
{
    EXPECT_EQ(system_calls::get_variable("VESKO_TEST_NEVER_SET"), std::nullopt);
    system_calls::set_variable("VESKO_TEST_LETTERS", "João 日本 📺");
    EXPECT_EQ(system_calls::get_variable("VESKO_TEST_LETTERS"), "João 日本 📺");
}

} // namespace
} // namespace vesko::test
