/*
 * Checks how data protection deals with its key in the vault: another vault cannot open the data,
 * and a vault that fails must lead to an exception, not to a new key.
 */
#include "fakes/memory_vault.h"

#include "vesko_play/platform/data_protection.h"

#include <gmock/gmock.h>

#include <system_error>

namespace vesko::test {
namespace {

using platform::open_data_protection;

TEST(VaultKeyProtection, AnotherUserCannotReadTheData)
{
    MemoryVault vault;
    MemoryVault other_user;
    const std::string sealed = open_data_protection(vault)->protect("lista secreta");

    EXPECT_THROW(open_data_protection(other_user)->unprotect(sealed), std::system_error);
}

TEST(VaultKeyProtection, NeverReplacesAKeyItCouldNotReadNorUsesOneItCouldNotStore)
{
    MemoryVault vault;
    vault.fail_writes = true;
    const auto first = open_data_protection(vault);
    EXPECT_THROW(first->protect("lista"), std::system_error);
    vault.fail_writes = false;
    // The same object must recover once the vault accepts the key, without being opened again.
    const std::string sealed = first->protect("lista");

    vault.fail_reads = true;
    const auto restarted = open_data_protection(vault);
    // An unreadable key is not a missing one. Were a new key stored here, the data sealed earlier
    // could never be opened again, which the last line would show.
    EXPECT_THROW(restarted->protect("outra"), std::system_error);
    vault.fail_reads = false;
    EXPECT_EQ(restarted->unprotect(sealed), "lista");
}

} // namespace
} // namespace vesko::test
