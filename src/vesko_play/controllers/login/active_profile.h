#pragma once

/// The profile that is open: its summary, its server, and whether its adult titles are unlocked.

#include "vesko_play/controllers/login/login_dependencies.h"

#include <QObject>
#include <QVariant>

#include <string>

namespace vesko {

class ProfileStores;

class ActiveProfile : public QObject {
    Q_OBJECT

public:
    ActiveProfile(const LoginDependencies& dependencies, ProfileStores& stores);

    /// Empty while no profile is open.
    std::string id() const { return id_; }
    const QVariantMap& summary() const { return summary_; }
    const std::string& connected_server() const { return connected_server_; }
    bool adult_content_unlocked() const { return adult_content_unlocked_; }

    void set_adult_content_unlocked(bool unlocked);

    /// A catalogue was published. That of a quick login has no `profile_id`: it belongs to no slot, so the
    /// slot opened before is closed, and with it its PIN.
    void open(const std::string& profile_id, std::string server);
    /// Reads the slot again, and tells of a difference.
    void refresh();

    /// Locks, and drops the profile and its catalogue. `announce` must follow.
    void reset();
    void announce();
    void close_if_open(const std::string& profile_id);

Q_SIGNALS:
    void changed();
    void adult_settings_changed();

private:
    QVariantMap read_summary() const;

    const LoginDependencies& dependencies_;
    ProfileStores& stores_;
    std::string id_;
    QVariantMap summary_;
    std::string connected_server_;
    bool adult_content_unlocked_ = false;
};

} // namespace vesko
