/*
 * Runs the credential vault in separate processes, under a keyring that is unlocked, locked or
 * missing, to see where a secret is kept and whether that choice lasts. The fixture's home folder
 * is shared by the probes of one test, so what one process writes the next one finds. The probe
 * prints one word or the secret, and the tests compare that line.
 */
#include "testing/paths.h"
#include "testing/temp_dir.h"

#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/support/files.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdlib>

namespace vesko::test {
namespace {

namespace fs = std::filesystem;

class DesktopVault : public testing::Test {
protected:
    /// Runs the probe program in a desktop session with an "unlocked" or "locked" keyring, or with "none".
    std::string probe(std::string_view keyring, std::string_view operation) const
    {
        const TempDir scratch;
        const std::string session =
            keyring == "none"
                ? ""
                : fmt::format("'{}/tests/platform/probe/with-keyring' {}", source_dir().string(), keyring);
        // The output goes to a folder outside the home, because the search for readable secrets
        // goes through the home and must not meet what the probe itself printed.
        const std::string command = fmt::format("HOME='{}' {} '{}/tests/platform/vault_probe' '{}' {} >'{}'",
                                                home.path().string(), session, binary_dir().string(),
                                                data.string(), operation, (scratch / "output").string());
        // The probe also exits with 0 when it prints "failed" or "refused"; another status means
        // that it or its session did not run properly.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::string output = files::read(scratch / "output");
        return output.substr(0, output.find('\n'));
    }

    void expect_secret_to_survive_restarts_unseen(std::string_view keyring) const
    {
        EXPECT_EQ(probe(keyring, "read"), "absent");
        EXPECT_EQ(probe(keyring, "write senha-antiga"), "done");
        EXPECT_EQ(probe(keyring, "write senha-nova-ç"), "done");
        EXPECT_EQ(probe(keyring, "read"), "senha-nova-ç");
        // "senha-" begins both the old secret and the new one, so a readable trace of either is
        // found, in the application's files or the keyring's.
        for (const auto& entry : fs::recursive_directory_iterator(home.path())) {
            if (entry.is_regular_file()) {
                EXPECT_EQ(files::read(entry).find("senha-"), std::string::npos) << entry;
            }
        }
        EXPECT_EQ(probe(keyring, "remove"), "done");
        EXPECT_EQ(probe(keyring, "read"), "absent");
    }

    TempDir home;
    fs::path data = home / "application";
};

TEST_F(DesktopVault, KeepsASecretInTheKeyring)
{
    expect_secret_to_survive_restarts_unseen("unlocked");
    // The keyring took the secret, so the folder of the file vault must not even have been
    // created.
    EXPECT_FALSE(fs::exists(data / "vault"));
}

TEST_F(DesktopVault, KeepsASecretInPrivateFilesWithoutAKeyring)
{
    expect_secret_to_survive_restarts_unseen("none");
    EXPECT_EQ(fs::status(data / "vault").permissions(), fs::perms::owner_all);
}

TEST_F(DesktopVault, ALockedOrMissingKeyringIsAFailureAndNoReasonToFallBack)
{
    ASSERT_EQ(probe("unlocked", "write senha"), "done");
    // Once the keyring holds the secret, a session without it may not start a file vault.
    // Otherwise "outra" would be stored there and the two places would disagree.
    for (const char* keyring : {"locked", "none"}) {
        EXPECT_EQ(probe(keyring, "read"), "failed") << keyring;
        EXPECT_EQ(probe(keyring, "write outra"), "refused") << keyring;
    }
    EXPECT_EQ(probe("unlocked", "read"), "senha");
}

TEST_F(DesktopVault, AKeyringThatRefusesTheFirstWriteIsPassedOverAndAFailedFirstWriteChoosesNothing)
{
    fs::create_directories(data);
    // A plain file under this name keeps the folder from being created, so with the locked keyring
    // neither place can take the secret.
    files::write_atomically(data / "vault", "a file where the file vault's folder goes");
    EXPECT_EQ(probe("locked", "write senha"), "refused");
    fs::remove(data / "vault");

    // The earlier refusal must not have settled on the keyring: now that the folder can be
    // created, the same write goes to files.
    EXPECT_EQ(probe("locked", "write senha"), "done");
    EXPECT_EQ(probe("unlocked", "read"), "senha") << "the files, once chosen, stay chosen";
    EXPECT_EQ(probe("unlocked", "write outra"), "done");
    EXPECT_EQ(probe("locked", "read"), "outra");
}

TEST_F(DesktopVault, AKeyringInstalledLaterDoesNotHideTheFiles)
{
    ASSERT_EQ(probe("none", "write senha"), "done");
    EXPECT_EQ(probe("unlocked", "read"), "senha");
}

TEST_F(DesktopVault, ALostKeyIsAFailureRatherThanAnAbsence)
{
    ASSERT_EQ(probe("none", "write senha"), "done");
    // The stored secret is still there but can no longer be opened. Telling it as absent would
    // look as if nothing had ever been saved.
    fs::remove(data / "vault" / "key");
    EXPECT_EQ(probe("none", "read"), "failed");
}

} // namespace
} // namespace vesko::test
