#pragma once

/// What one profile slot holds: name, provider access, picture, parental PIN and list date.

#include "vesko_play/support/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesko {

inline constexpr std::string_view XTREAM_ACCESS = "xtream";
inline constexpr std::string_view M3U_ACCESS = "m3u";
/// The list comes from the account server at each opening and is never stored.
inline constexpr std::string_view ACCOUNT_ACCESS = "account";

/// How to reach a provider's list.
struct ProviderAccess {
    std::string type;
    std::string server;
    std::string username;
    std::string password;
    std::string origin; ///< A playlist's address or file.

    static ProviderAccess xtream(std::string server, std::string username, std::string password);
    static ProviderAccess m3u(std::string origin);
    static ProviderAccess account();
    /// Takes the five access keys of `record` and nothing else.
    static ProviderAccess from_json(const Json& record);
    /// Only the keys that the type uses.
    Json to_json() const;

    bool is_xtream() const { return type == XTREAM_ACCESS; }
    bool is_m3u() const { return type == M3U_ACCESS; }
    bool is_account() const { return type == ACCOUNT_ACCESS; }
    bool operator==(const ProviderAccess&) const = default;
};

/// A slot's stored record. Every key is optional, and keys that this version does not know are kept.
struct ProfileRecord {
    Json fields = Json::object();

    bool empty() const { return fields.empty(); }
    /// Whether the slot has a list, as opposed to only a name, a picture or a PIN.
    bool configured() const;
    std::string name(std::string_view fallback = {}) const;
    ProviderAccess access() const { return ProviderAccess::from_json(fields); }
    std::string avatar_path() const;
    std::string mascot_id() const;
    /// Unix time of the last download of the list; 0 for never.
    std::int64_t last_list_update_at() const;
    /// Tells an account profile's library from those of the profiles that held the slot before it. Empty for
    /// one made by earlier versions, whose library is keyed without it.
    std::string library_id() const;
};

/// Single blanks between the words, cut to 32 characters; empty when nothing is left.
std::string tidy_profile_name(std::string_view name);

} // namespace vesko
