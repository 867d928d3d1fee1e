#pragma once

/// Keeps the local slots and the account's profiles on its server in step, in both directions.

#include "vesko_play/controllers/login/login_dependencies.h"

#include <QObject>
#include <QTimer>

namespace vesko {

class AccountSession;
class ActiveProfile;
class PictureSync;
class ProfileStores;
struct ServerProfileList;

/// A run fails silently, and the next one tries again. Each that completes starts the picture sync.
class ProfileDiscovery : public QObject {
    Q_OBJECT

public:
    /// Runs by itself whenever the server confirms the session.
    ProfileDiscovery(const LoginDependencies& dependencies, ProfileStores& stores, ActiveProfile& active,
                     const AccountSession& session, PictureSync& pictures);

    /// Any number of requests during a run cause one more after it.
    void discover_account_profiles();
    /// Runs now, and again at intervals until the server has accepted every queued deletion.
    void send_deletions();

    /// Whether the account's profiles were read from its server since the account was signed in here. Until
    /// then the slots here are only what this computer last knew of them. An account that keeps no library on
    /// the server has none to read.
    bool listed() const;
    /// A first reading is under way.
    bool reading() const { return running_ && !listed(); }
    /// What the server listed may have changed since: the slots here wait for its next listing, and the
    /// empty ones are not offered until then.
    void forget_listing();
    /// Reads the account's profiles afresh, forgetting the last listing.
    void list_again();

Q_SIGNALS:
    void reading_changed();

private:
    void apply(ServerProfileList server);
    void retry_deletions();

    const LoginDependencies& dependencies_;
    ProfileStores& stores_;
    ActiveProfile& active_;
    const AccountSession& session_;
    PictureSync& pictures_;
    bool running_ = false;
    bool pending_ = false;
    bool listed_ = false;
    /// Counts the listings forgotten: a reading started before the last one lists nothing.
    int listing_ = 0;
    QTimer retry_timer_;
};

} // namespace vesko
