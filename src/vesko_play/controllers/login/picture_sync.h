#pragma once

/// Sends the account profiles' new pictures to the server, and installs those that other computers sent.

#include "vesko_play/controllers/login/login_dependencies.h"

#include <QObject>

#include <span>

namespace vesko {

class AccountSession;
struct AvatarChange;
class ProfileAvatarSync;
class ProfileStores;
struct ServerProfile;

/// A slot that fails is skipped silently, and tried again by the next run.
class PictureSync : public QObject {
    Q_OBJECT

public:
    PictureSync(const LoginDependencies& dependencies, ProfileStores& stores, const AccountSession& session);

    /// Covers the slots that are linked to one of `profiles`.
    void sync_account_avatars(std::span<const ServerProfile> profiles);

Q_SIGNALS:
    /// A request came during the run that has now ended; its profile list may be out of date.
    void another_run_wanted();

private:
    void apply(const ProfileAvatarSync& avatars, std::span<const AvatarChange> changes);
    /// False when the slot was emptied, or given another picture, while the change was being fetched.
    bool install(const ProfileAvatarSync& avatars, const AvatarChange& change);
    void finish_run();

    const LoginDependencies& dependencies_;
    ProfileStores& stores_;
    const AccountSession& session_;
    bool running_ = false;
    bool pending_ = false;
};

} // namespace vesko
