#pragma once
/// Secrets of any length in a vault whose entries are short.
///
/// The entry under the account's own name, its head, holds the secret itself or, if that is too long, says
/// which of two banks holds its pieces and how many they are. A write fills the bank that is not in use and
/// only then replaces the head, so wherever it is interrupted, the secret is the old one or the new one.

#include "vesko_play/platform/credential_vault.h"

#include <cstddef>
#include <string_view>

namespace vesko::platform {

/// Operations on the same entries must not overlap; that is the caller's to ensure.
class SplitVault {
public:
    /// `entries` takes secrets of up to `entry_limit` bytes, and must outlive this.
    SplitVault(CredentialVault& entries, std::size_t entry_limit);

    VaultEntry read(std::string_view account);
    bool write(std::string_view account, std::string_view secret);
    bool remove(std::string_view account);

private:
    bool write_pieces(std::string_view account, char bank, std::string_view secret);
    void clear_bank(std::string_view account, char bank);

    CredentialVault& entries_;
    std::size_t entry_limit_;
};

} // namespace vesko::platform
