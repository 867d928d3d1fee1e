#pragma once

/// The checks of what the user typed into the profile and login forms. Each gives the cleaned value or throws
/// a Refusal.

#include "vesko_play/services/profiles/profile_record.h"
#include "vesko_play/support/error.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesko {

/// A request that is turned down; the interface shows the message.
class Refusal : public Error {
public:
    using Error::Error;
};

inline constexpr const char* PROFILE_UNAVAILABLE = "Perfil indisponível.";
inline constexpr const char* VAULT_REFUSED = "Não foi possível salvar o perfil no cofre.";

void validate_profile_id(std::string_view profile_id);
std::string validate_profile_name(std::string_view profile_name);

ProviderAccess validate_xtream_access(std::string_view server, std::string_view username,
                                      std::string_view password);
ProviderAccess validate_m3u_access(std::string_view origin);

/// The list fields of the edit form. They may stay blank, giving nothing, while the slot has no list.
std::optional<ProviderAccess> validate_edited_access(const ProviderAccess& typed, bool slot_has_list);

} // namespace vesko
