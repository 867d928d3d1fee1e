/*
 * Checks a PIN against the open profile's before it unlocks the adult titles or alters the PIN
 * itself. Unlocking touches just the shared `ActiveProfile`; a change or removal is first written
 * through the profile stores, and then locks the titles again.
 */
#include "vesko_play/controllers/login/parental_control.h"

#include "vesko_play/controllers/login/active_profile.h"
#include "vesko_play/controllers/login/profile_stores.h"

namespace vesko {

ParentalControl::ParentalControl(ProfileStores& stores, ActiveProfile& active)
    : stores_(stores), active_(active)
{}

bool ParentalControl::unlock(std::string_view pin)
{
    if (!verify_adult_pin(pin)) {
        return false;
    }
    active_.set_adult_content_unlocked(true);
    return true;
}

bool ParentalControl::change_pin(std::string_view current_pin, std::string_view new_pin,
                                 std::string_view confirmation)
{
    // The write stands last in the condition, so a mistyped confirmation or a wrong current PIN
    // never reaches the store.
    if (new_pin != confirmation || !verify_adult_pin(current_pin)
        || !stores_.access().set_adult_pin(active_.id(), new_pin)) {
        return false;
    }
    announce_new_pin();
    return true;
}

bool ParentalControl::remove_pin(std::string_view current_pin)
{
    if (!verify_adult_pin(current_pin) || !stores_.access().remove_adult_pin(active_.id())) {
        return false;
    }
    announce_new_pin();
    return true;
}

bool ParentalControl::verify_adult_pin(std::string_view pin) const
{
    return stores_.access().verify_adult_pin(active_.id(), pin);
}

void ParentalControl::announce_new_pin()
{
    // Locking comes before both signals, so that a slot they call directly already finds the
    // titles locked.
    active_.set_adult_content_unlocked(false);
    Q_EMIT pin_changed();
    stores_.announce();
}

} // namespace vesko
