#pragma once
/// The vault of a desktop without a keyring: one encrypted file an entry, under a random key kept
/// beside them. It is only as strong as the folder's permissions.

#include "vesko_play/platform/credential_vault.h"

#include <filesystem>
#include <string_view>

namespace vesko::platform {

class FileVault final : public CredentialVault {
public:
    explicit FileVault(std::filesystem::path folder);

    VaultEntry read(std::string_view account) override;
    bool write(std::string_view account, std::string_view secret) override;
    bool remove(std::string_view account) override;

private:
    std::filesystem::path entry_file(std::string_view account) const;

    std::filesystem::path folder_;
};

} // namespace vesko::platform
