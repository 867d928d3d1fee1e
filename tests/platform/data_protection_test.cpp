/*
 * Seals a text, then opens it with a second protection on the same vault, as after a restart; cut
 * or altered data must throw.
 */
#include "fakes/memory_vault.h"

#include "vesko_play/platform/data_protection.h"

#include <gmock/gmock.h>

#include <system_error>

namespace vesko::test {
namespace {

using platform::open_data_protection;

TEST(DataProtection, OnlyUnchangedDataIsReadBack)
{
    MemoryVault vault;
    std::string sealed = open_data_protection(vault)->protect("lista secreta");
    const auto restarted = open_data_protection(vault);

    EXPECT_EQ(sealed.find("secreta"), std::string::npos);
    EXPECT_EQ(restarted->unprotect(sealed), "lista secreta");
    EXPECT_THROW(restarted->unprotect(sealed.substr(0, sealed.size() / 2)), std::system_error);
    // One flipped bit at the very end is enough to be refused, even though the length is right.
    sealed.back() ^= 1;
    EXPECT_THROW(restarted->unprotect(sealed), std::system_error);
}

} // namespace
} // namespace vesko::test
