#include "vesko_play/platform/credential_vault.h"

#include "vesko_play/platform/linux/file_vault.h"
#include "vesko_play/platform/linux/secret_service_vault.h"
#include "vesko_play/support/files.h"

#include <mutex>
#include <system_error>

namespace vesko::platform {
namespace {

constexpr std::string_view KEYRING_CHOICE = "secret-service\n";
constexpr std::string_view FILE_CHOICE = "file\n";

/// The desktop's keyring or, where there is none or it refuses the very first write, the file vault.
/// The choice is recorded once a first write has succeeded, and kept: were it made anew at each start, a
/// keyring installed later or missing for a day would make every profile seem to vanish. Until then
/// nothing is chosen, so a keyring that never worked binds nobody.
class DesktopVault final : public CredentialVault {
public:
    explicit DesktopVault(const std::filesystem::path& data_folder)
        : choice_file_(data_folder / "vault-kind"), file_vault_(data_folder / "vault")
    {}

    VaultEntry read(std::string_view account) override
    {
        const std::scoped_lock lock(mutex_);
        CredentialVault* const vault = chosen_vault();
        return vault != nullptr ? vault->read(account) : VaultEntry{VaultStatus::Failed};
    }

    bool write(std::string_view account, std::string_view secret) override
    {
        const std::scoped_lock lock(mutex_);
        try {
            if (const auto recorded = files::read_if_present(choice_file_)) {
                CredentialVault* const vault = vault_of(*recorded);
                return vault != nullptr && vault->write(account, secret);
            }
            return write_first(account, secret);
        } catch (const std::system_error&) {
            return false;
        }
    }

    bool remove(std::string_view account) override
    {
        const std::scoped_lock lock(mutex_);
        CredentialVault* const vault = chosen_vault();
        return vault != nullptr && vault->remove(account);
    }

private:
    /// Null when the record of the choice cannot be read.
    CredentialVault* chosen_vault()
    {
        try {
            if (const auto recorded = files::read_if_present(choice_file_)) {
                return vault_of(*recorded);
            }
            return vault_of(SecretServiceVault::is_offered() ? KEYRING_CHOICE : FILE_CHOICE);
        } catch (const std::system_error&) {
            return nullptr;
        }
    }

    CredentialVault* vault_of(std::string_view choice)
    {
        if (choice == KEYRING_CHOICE) {
            return &keyring_;
        }
        return choice == FILE_CHOICE ? &file_vault_ : nullptr;
    }

    /// Tries the keyring, then the files, and records the first that takes the secret. Another process
    /// may have recorded its own choice meanwhile, which then holds for this secret too.
    bool write_first(std::string_view account, std::string_view secret)
    {
        for (const std::string_view choice : {KEYRING_CHOICE, FILE_CHOICE}) {
            CredentialVault* const vault = vault_of(choice);
            if ((choice == FILE_CHOICE || SecretServiceVault::is_offered())
                && vault->write(account, secret)) {
                const std::string recorded = files::read_or_create(choice_file_, choice);
                CredentialVault* const chosen = vault_of(recorded);
                return chosen == vault || (chosen != nullptr && chosen->write(account, secret));
            }
        }
        return false;
    }

    std::mutex mutex_; // One call at a time, so that a locked keyring prompts once.
    std::filesystem::path choice_file_;
    SecretServiceVault keyring_;
    FileVault file_vault_;
};

} // namespace

std::unique_ptr<CredentialVault> open_credential_vault(const std::filesystem::path& data_folder)
{
    return std::make_unique<DesktopVault>(data_folder);
}

} // namespace vesko::platform
