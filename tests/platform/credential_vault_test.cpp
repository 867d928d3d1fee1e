/*
 * Checks the platform's credential vault through its public interface: secrets of many lengths
 * come back byte for byte, accounts do not disturb each other, and writers in parallel leave one
 * whole secret. Vaults are opened anew on the same folder to show that the data lives outside the
 * object.
 */
#include "testing/temp_dir.h"

#include "vesko_play/platform/credential_vault.h"

#include <gmock/gmock.h>

#include <thread>
#include <vector>

namespace vesko::test {
namespace {

using platform::open_credential_vault;
using platform::VaultStatus;
using testing::FieldsAre;

/// No stretch of it repeats, so that a piece lost or out of place shows.
std::string secret_of_size(std::size_t size)
{
    // For a size of 12 the pieces are "ç12", "ç16" and "ç20", four bytes each since "ç" takes two.
    // The number grows with the length reached, so no two pieces are alike.
    std::string secret;
    while (secret.size() < size) {
        secret += "ç" + std::to_string(size + secret.size());
    }
    return secret.substr(0, size);
}

TEST(CredentialVault, KeepsSecretsOfAnyLengthWholeAndApart)
{
    const TempDir data;
    const auto vault = open_credential_vault(data.path());
    EXPECT_EQ(vault->read("teste").status, VaultStatus::Absent);
    ASSERT_TRUE(vault->write("teste-vizinho", "outro"));

    // The sizes also go down, from 40'000 to 5120 to 0, so that remains of a longer secret would
    // show in a shorter one. An empty secret must still be found, not absent.
    for (const std::size_t size : {12, 2559, 2560, 2561, 40'000, 5120, 0}) {
        ASSERT_TRUE(vault->write("teste", secret_of_size(size))) << size;
        EXPECT_THAT(open_credential_vault(data.path())->read("teste"),
                    FieldsAre(VaultStatus::Found, secret_of_size(size)));
    }

    EXPECT_TRUE(vault->remove("teste"));
    EXPECT_EQ(vault->read("teste").status, VaultStatus::Absent);
    // Removing what is no longer there counts as success.
    EXPECT_TRUE(vault->remove("teste"));
    EXPECT_EQ(vault->read("teste-vizinho").secret, "outro");
    EXPECT_TRUE(vault->remove("teste-vizinho"));
}

TEST(CredentialVault, OverlappingWritersNeverMixTheirSecrets)
{
    const TempDir data;
    constexpr std::size_t size = 9000;
    {
        // The threads join at the end of this block, before the account is removed below.
        std::vector<std::jthread> writers;
        for (const char letter : {'a', 'b', 'c', 'd'}) {
            writers.emplace_back([&data, letter, expected = size] {
                const auto vault = open_credential_vault(data.path());
                for (int round = 0; round < 10; ++round) {
                    EXPECT_TRUE(vault->write("teste", std::string(expected, letter)));
                    const std::string seen = vault->read("teste").secret;
                    // Another thread's secret may be read here, but it must be of one letter
                    // throughout. An empty read fails as well: seen[0] is then the null character,
                    // and 9000 of those do not equal an empty string.
                    EXPECT_TRUE(seen == std::string(expected, seen[0]));
                }
            });
        }
    }
    EXPECT_TRUE(open_credential_vault(data.path())->remove("teste"));
}

} // namespace
} // namespace vesko::test
