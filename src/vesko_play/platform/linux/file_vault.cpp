/*
 * Keeps each secret in a file of its own, encrypted under one key that all entries of the folder
 * share. Writing creates the folder and the key at need, while reading and removing work with what
 * is there. Exceptions end here: callers see a failed status or false.
 */
#include "vesko_play/platform/linux/file_vault.h"

#include "vesko_play/support/crypto.h"
#include "vesko_play/support/files.h"

#include <exception>
#include <system_error>
#include <utility>

namespace vesko::platform {
namespace {

constexpr const char* KEY_FILE = "key";

} // namespace

FileVault::FileVault(std::filesystem::path folder) : folder_(std::move(folder)) {}

VaultEntry FileVault::read(std::string_view account)
{
    try {
        const auto sealed = files::read_if_present(entry_file(account));
        if (!sealed) {
            return {VaultStatus::Absent};
        }
        // The account goes into the decryption just as it went into the encryption in `write`; the
        // two must match.
        auto secret = crypto::decrypt(files::read(folder_ / KEY_FILE), *sealed, account);
        return secret ? VaultEntry{VaultStatus::Found, std::move(*secret)} : VaultEntry{VaultStatus::Failed};
    } catch (const std::exception&) {
        return {VaultStatus::Failed};
    }
}

bool FileVault::write(std::string_view account, std::string_view secret)
{
    try {
        files::create_private_folder(folder_);
        // A key that exists has to be reused, since replacing it would leave the earlier entries
        // unreadable. The fresh random bytes are for the first write.
        const std::string key =
            files::read_or_create(folder_ / KEY_FILE, crypto::random_bytes(crypto::KEY_SIZE));
        files::write_atomically(entry_file(account), crypto::encrypt(key, secret, account));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FileVault::remove(std::string_view account)
{
    std::error_code error;
    // Removing a file that does not exist sets no error, so an absent entry counts as removed.
    std::filesystem::remove(entry_file(account), error);
    return !error;
}

std::filesystem::path FileVault::entry_file(std::string_view account) const
{
    // Hashing gives a name of fixed length without separators, whatever characters the account
    // holds.
    return folder_ / (crypto::sha256_hex(account) + ".entry");
}

} // namespace vesko::platform
