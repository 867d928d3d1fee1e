#pragma once
/// The current user's store of secrets.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vesko::platform {

/// The service name under which the system files every entry of the application.
inline constexpr std::string_view KEYRING_SERVICE = "Vesko Play";

enum class VaultStatus : std::uint8_t {
    Found,
    Absent,
    Failed, ///< Locked or out of reach: the entry may well exist, so it must not be replaced.
};

struct VaultEntry {
    VaultStatus status = VaultStatus::Absent;
    std::string secret{};
};

/// Text secrets by account name. Usable from any thread; calls block and never throw.
class CredentialVault {
public:
    CredentialVault() = default;
    CredentialVault(const CredentialVault&) = delete;
    CredentialVault& operator=(const CredentialVault&) = delete;
    virtual ~CredentialVault() = default;

    virtual VaultEntry read(std::string_view account) = 0;
    /// Creates or replaces the entry; false when the vault refuses.
    virtual bool write(std::string_view account, std::string_view secret) = 0;
    /// True when the entry is gone afterwards, also if it never existed.
    virtual bool remove(std::string_view account) = 0;
};

/// The system's vault. Nothing is touched before the first operation.
std::unique_ptr<CredentialVault> open_credential_vault(const std::filesystem::path& data_folder);

} // namespace vesko::platform
