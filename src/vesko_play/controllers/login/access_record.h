#pragma once

/// The description of one provider load, and the names that derive from it.

#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/services/profiles/profile_record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vesko {

enum class Refresh {
    None,       ///< An opening, which may start from the snapshot.
    Manual,     ///< The user asked for the list again.
    Background, ///< The list is renewed behind an open profile.
};

struct AccessRecord {
    ProviderAccess provider{};
    std::string profile_id{}; ///< Empty for a quick login, which belongs to no slot.
    std::string profile_name{};
    /// Whether the access and its snapshot may be stored.
    bool remember = true;
    /// False for a typed password that differs from the stored one: only the provider can vouch for it.
    bool known_password = true;
    Refresh refresh = Refresh::None;
    std::int64_t last_list_update_at = 0;
    /// The account that carries the profile. Its list arrives with the session check that starts each load.
    std::optional<Account> account{};
    /// The account profile's own part of the key of its library (see ProfileRecord::library_id).
    std::string library_id{};

    void set_account_list(const LoginResponse& session);
};

/// The key of a load's snapshot and library. Slots, accounts and list versions that share a provider list
/// each get their own; the password has no part in it.
std::string profile_fingerprint(const AccessRecord& access);

/// What may be shown of the address: its host and port. Empty for a file or a malformed address.
std::string safe_server(const ProviderAccess& provider);

} // namespace vesko
