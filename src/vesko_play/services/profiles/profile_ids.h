#pragma once

/// The six profile slots and the built-in mascots, by identifier.

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace vesko {

inline constexpr std::array<std::string_view, 6> PROFILE_IDS{"profile-1", "profile-2", "profile-3",
                                                             "profile-4", "profile-5", "profile-6"};
inline constexpr std::array<std::string_view, 6> PROFILE_DEFAULT_NAMES{"Perfil 1", "Perfil 2", "Perfil 3",
                                                                       "Perfil 4", "Perfil 5", "Perfil 6"};
inline constexpr std::array<std::string_view, 6> MASCOT_IDS{"ember", "orbit", "nina",
                                                            "nova",  "glow",  "pulse"};

/// The position in PROFILE_IDS, which is also how the account server numbers a slot.
constexpr std::optional<std::size_t> profile_slot(std::string_view profile_id)
{
    const auto* const found = std::ranges::find(PROFILE_IDS, profile_id);
    if (found == PROFILE_IDS.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - PROFILE_IDS.begin());
}

constexpr bool is_profile_id(std::string_view profile_id)
{
    return profile_slot(profile_id).has_value();
}

constexpr bool is_mascot_id(std::string_view mascot_id)
{
    return std::ranges::find(MASCOT_IDS, mascot_id) != MASCOT_IDS.end();
}

} // namespace vesko
