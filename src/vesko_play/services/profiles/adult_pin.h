#pragma once

/// The parental PIN inside a profile record, which keeps a salt and a hash and never the PIN.

#include "vesko_play/services/profiles/profile_record.h"

#include <array>
#include <string>
#include <string_view>

namespace vesko {

inline constexpr int ADULT_PIN_ITERATIONS = 240'000;
inline constexpr std::array<const char*, 3> ADULT_PIN_KEYS{"adultPinSalt", "adultPinHash",
                                                           "adultPinIterations"};

/// The PIN of a profile that has none of its own: VESKO_DEFAULT_ADULT_PIN, or "0000" when that is no PIN.
std::string default_adult_pin();

/// Exactly four ASCII digits.
bool valid_adult_pin(std::string_view pin);

bool has_adult_pin_fields(const ProfileRecord& profile);
void set_adult_pin_fields(ProfileRecord& profile, std::string_view pin);
void remove_adult_pin_fields(ProfileRecord& profile);

/// A configured profile without a PIN is opened by `default_pin`; one with damaged PIN fields by nothing.
bool adult_pin_opens(const ProfileRecord& profile, std::string_view pin, std::string_view default_pin);

} // namespace vesko
