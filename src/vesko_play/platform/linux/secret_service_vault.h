#pragma once
/// The vault of a desktop with a keyring, reached through the freedesktop Secret Service.

#include "vesko_play/platform/credential_vault.h"

#include <string_view>

namespace vesko::platform {

class SecretServiceVault final : public CredentialVault {
public:
    /// Whether the session has a Secret Service, running or ready to be started. It may still be
    /// locked or broken.
    static bool is_offered();

    VaultEntry read(std::string_view account) override;
    bool write(std::string_view account, std::string_view secret) override;
    bool remove(std::string_view account) override;
};

} // namespace vesko::platform
