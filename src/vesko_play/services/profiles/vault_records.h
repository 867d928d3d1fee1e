#pragma once

/// JSON objects as entries of the credential vault.

#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/support/value.h"

#include <optional>
#include <string_view>

namespace vesko {

/// The object in an entry; nothing when the entry holds anything else, or nothing.
std::optional<Json> record_in(const platform::VaultEntry& entry);

/// For readers to whom a failing vault is as good as an absent entry.
std::optional<Json> read_account(platform::CredentialVault& vault, std::string_view account);
/// False when the vault refuses.
bool write_account(platform::CredentialVault& vault, std::string_view account, const Json& payload);
/// An absent entry and a failing vault are both ignored.
void delete_account(platform::CredentialVault& vault, std::string_view account);

} // namespace vesko
