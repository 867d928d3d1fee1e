#include "vesko_play/services/profiles/adult_pin.h"

#include "vesko_play/support/crypto.h"
#include "vesko_play/support/environment.h"

#include <algorithm>

namespace vesko {
namespace {

constexpr const char* SALT_KEY = ADULT_PIN_KEYS[0];
constexpr const char* HASH_KEY = ADULT_PIN_KEYS[1];
constexpr const char* ITERATIONS_KEY = ADULT_PIN_KEYS[2];
constexpr std::size_t SALT_SIZE = 16;
/// The check runs while the interface waits, so a damaged count must not freeze it.
constexpr int MAX_ITERATIONS = 10 * ADULT_PIN_ITERATIONS;

bool matches_stored_hash(const Json& fields, std::string_view pin)
{
    const auto salt = crypto::base64_decode(text_form(field(fields, SALT_KEY)));
    const auto hash = crypto::base64_decode(text_form(field(fields, HASH_KEY)));
    const Json& count = field(fields, ITERATIONS_KEY);
    const std::int64_t iterations = is_empty(count) ? ADULT_PIN_ITERATIONS : to_integer(count).value_or(0);
    if (!salt || !hash || iterations < 1 || iterations > MAX_ITERATIONS) {
        return false;
    }
    return crypto::constant_time_equal(crypto::pbkdf2_sha256(pin, *salt, static_cast<int>(iterations)),
                                       *hash);
}

} // namespace

std::string default_adult_pin()
{
    const std::string setting = environment_variable("VESKO_DEFAULT_ADULT_PIN").value_or("");
    return valid_adult_pin(setting) ? setting : "0000";
}

bool valid_adult_pin(std::string_view pin)
{
    return pin.size() == 4
           && std::ranges::all_of(pin, [](char digit) { return digit >= '0' && digit <= '9'; });
}

bool has_adult_pin_fields(const ProfileRecord& profile)
{
    return !is_empty(field(profile.fields, SALT_KEY)) && !is_empty(field(profile.fields, HASH_KEY));
}

void set_adult_pin_fields(ProfileRecord& profile, std::string_view pin)
{
    const std::string salt = crypto::random_bytes(SALT_SIZE);
    profile.fields[SALT_KEY] = crypto::base64_encode(salt);
    profile.fields[HASH_KEY] = crypto::base64_encode(crypto::pbkdf2_sha256(pin, salt, ADULT_PIN_ITERATIONS));
    profile.fields[ITERATIONS_KEY] = ADULT_PIN_ITERATIONS;
}

void remove_adult_pin_fields(ProfileRecord& profile)
{
    for (const char* key : ADULT_PIN_KEYS) {
        profile.fields.erase(key);
    }
}

bool adult_pin_opens(const ProfileRecord& profile, std::string_view pin, std::string_view default_pin)
{
    if (!valid_adult_pin(pin)) {
        return false;
    }
    if (has_adult_pin_fields(profile)) {
        return matches_stored_hash(profile.fields, pin);
    }
    const bool half_stored = !first_present(profile.fields, {SALT_KEY, HASH_KEY}).is_null();
    return profile.configured() && !half_stored && crypto::constant_time_equal(pin, default_pin);
}

} // namespace vesko
