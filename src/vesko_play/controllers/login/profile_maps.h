#pragma once

/// Profiles as the maps that QML reads. None of them holds PIN material.

#include "vesko_play/services/profiles/access_store.h"

#include <QVariant>

#include <string_view>

namespace vesko {

inline constexpr std::string_view UNNAMED_PROFILE = "Perfil";

/// The stored fields, provider access included.
QVariantMap stored_fields(ProfileRecord profile);

/// The stored fields with "adultPinConfigured" and "avatarUrl", for the edit form.
QVariantMap decorate_profile(const ProfileRecord& profile);
/// One entry of the profile screen. A slot without a list shows no picture.
QVariantMap decorate_profile(const ProfileSummary& summary);

/// What the header shows of the open profile. The picture's address changes whenever its file is rewritten.
QVariantMap active_profile_summary(std::string_view profile_id, const ProfileRecord& profile);

} // namespace vesko
