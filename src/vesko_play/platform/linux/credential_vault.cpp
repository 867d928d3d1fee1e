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

/// The desktop's keyring or, where there is none, the file vault. The choice is recorded at the
/// first write and kept: were it made anew at each start, a keyring installed later or missing for
/// a day would make every profile seem to vanish.
class DesktopVault final : public CredentialVault {
public:
    explicit DesktopVault(const std::filesystem::path& data_folder)
        : choice_file_(data_folder / "vault-kind"), file_vault_(data_folder / "vault")
    {}

    VaultEntry read(std::string_view account) override
    {
        const std::scoped_lock lock(mutex_);
        CredentialVault* const vault = chosen_vault(false);
        return vault != nullptr ? vault->read(account) : VaultEntry{VaultStatus::Failed};
    }

    bool write(std::string_view account, std::string_view secret) override
    {
        const std::scoped_lock lock(mutex_);
        CredentialVault* const vault = chosen_vault(true);
        return vault != nullptr && vault->write(account, secret);
    }

    bool remove(std::string_view account) override
    {
        const std::scoped_lock lock(mutex_);
        CredentialVault* const vault = chosen_vault(false);
        return vault != nullptr && vault->remove(account);
    }

private:
    /// Null when the record of the choice cannot be read or written.
    CredentialVault* chosen_vault(bool record_choice)
    {
        try {
            const std::string choice = read_choice(record_choice);
            if (choice == KEYRING_CHOICE) {
                return &keyring_;
            }
            return choice == FILE_CHOICE ? &file_vault_ : nullptr;
        } catch (const std::system_error&) {
            return nullptr;
        }
    }

    std::string read_choice(bool record_choice) const
    {
        if (const auto recorded = files::read_if_present(choice_file_)) {
            return *recorded;
        }
        const std::string_view best = SecretServiceVault::is_offered() ? KEYRING_CHOICE : FILE_CHOICE;
        return record_choice ? files::read_or_create(choice_file_, best) : std::string(best);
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
