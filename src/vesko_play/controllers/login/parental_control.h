#pragma once

/// What the open profile's parental PIN guards: the adult titles, and the PIN itself.

#include <QObject>

#include <string_view>

namespace vesko {

class ActiveProfile;
class ProfileStores;

/// Each operation answers false, changing nothing, without an open profile or for a wrong PIN.
class ParentalControl : public QObject {
    Q_OBJECT

public:
    ParentalControl(ProfileStores& stores, ActiveProfile& active);

    bool unlock(std::string_view pin);
    /// The current PIN of a profile that has none of its own is the default one.
    bool change_pin(std::string_view current_pin, std::string_view new_pin, std::string_view confirmation);
    bool remove_pin(std::string_view current_pin);

Q_SIGNALS:
    void pin_changed();

private:
    bool verify_adult_pin(std::string_view pin) const;
    void announce_new_pin();

    ProfileStores& stores_;
    ActiveProfile& active_;
};

} // namespace vesko
