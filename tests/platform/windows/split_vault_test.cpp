/*
 * Tests a vault that spreads long secrets over several short entries of another vault. Two vaults
 * in memory lie beneath it: a plain one, whose entries can be counted or removed, and one that
 * stops taking changes part of the way. Whatever is interrupted or lost, a read must give a whole
 * secret or a failure.
 */
#include "fakes/memory_vault.h"

#include "vesko_play/platform/windows/split_vault.h"

#include <gmock/gmock.h>

#include <array>
#include <limits>

namespace vesko::test {
namespace {

using platform::SplitVault;
using platform::VaultStatus;
using testing::FieldsAre;

// Kept small so that short texts already need several entries. The secrets below have 3, 4, 9 and
// 16 characters: under the limit, at it, and over it with and without a remainder.
constexpr std::size_t LIMIT = 4;

/// Takes short entries only, and stops taking changes after a number of them, as when the power goes.
struct FadingVault final : platform::CredentialVault {
    platform::VaultEntry read(std::string_view account) override { return memory.read(account); }
    bool write(std::string_view account, std::string_view secret) override
    {
        // The count goes down first, so an entry refused for its length uses up a change too. With
        // 2 left, two attempts get through and the third finds 0 and fails, as do those after it.
        return changes_left-- > 0 && secret.size() <= LIMIT && memory.write(account, secret);
    }
    bool remove(std::string_view account) override { return changes_left-- > 0 && memory.remove(account); }

    MemoryVault memory;
    int changes_left = std::numeric_limits<int>::max();
};

TEST(SplitVault, AnInterruptedWriteLeavesTheOldSecretOrTheNewAndNoPieceOutlivesARemoval)
{
    const std::array<std::string, 4> secrets{"abc", "defg", "hijklmnop", "qrstuvwxyz012345"};
    for (const std::string& before : secrets) {
        for (const std::string& after : secrets) {
            // 0 stops the very first change; each further round lets the write get one step
            // further before the changes end.
            for (int changes = 0; changes <= 9; ++changes) {
                SCOPED_TRACE(testing::Message() << before << " to " << after << " in " << changes);
                FadingVault entries;
                SplitVault vault(entries, LIMIT);
                ASSERT_TRUE(vault.write("conta", before));

                entries.changes_left = changes;
                const bool written = vault.write("conta", after);
                // The result must also be truthful: true means that the new secret is read back,
                // false that the old one is still whole.
                EXPECT_THAT(vault.read("conta"), FieldsAre(VaultStatus::Found, written ? after : before));

                entries.changes_left = std::numeric_limits<int>::max();
                // With changes allowed again, the removal must also find the pieces that an
                // interrupted write left lying about.
                EXPECT_TRUE(vault.remove("conta"));
                EXPECT_THAT(entries.memory.entries(), testing::IsEmpty());
            }
        }
    }
}

TEST(SplitVault, AReplacedSecretLeavesNoPieceBehind)
{
    MemoryVault entries;
    SplitVault vault(entries, LIMIT);
    for (const char* secret : {"the first password", "the second", "x"}) {
        ASSERT_TRUE(vault.write("conta", secret));
    }
    // "x" fits into one entry, so any second one would be a remainder of the two longer secrets.
    EXPECT_THAT(entries.entries(), testing::SizeIs(1));
}

TEST(SplitVault, ALostPieceIsAFailureRatherThanAShorterSecret)
{
    MemoryVault entries;
    SplitVault vault(entries, LIMIT);
    ASSERT_TRUE(vault.write("conta", "abcdefghij"));

    // Ten characters take at least three entries of four, so others remain when the last one in
    // the map's order goes.
    entries.remove(entries.entries().rbegin()->first);

    EXPECT_EQ(vault.read("conta").status, VaultStatus::Failed);
}

} // namespace
} // namespace vesko::test
