#pragma once

/// Turns a typed access, a saved profile or a refresh into a provider load.

#include "vesko_play/controllers/login/access_record.h"
#include "vesko_play/controllers/login/login_dependencies.h"

#include <QObject>
#include <QTimer>

#include <string>
#include <string_view>

namespace vesko {

class AccountSession;
class ActiveProfile;
class ProfileStores;
class ProviderRunner;

/// While a load runs, every request is ignored. What cannot be opened is a Refusal.
class ProfileOpener : public QObject {
    Q_OBJECT

public:
    ProfileOpener(const LoginDependencies& dependencies, ProfileStores& stores, const ActiveProfile& active,
                  const AccountSession& session, ProviderRunner& runner);

    /// Where a typed access is kept once it has loaded: in a slot, or as the quick access.
    static AccessRecord for_slot(const std::string& profile_id, std::string_view profile_name);
    static AccessRecord for_quick_login(bool remember);

    void open_xtream(AccessRecord access, std::string_view server, std::string_view username,
                     std::string_view password);
    void open_m3u(AccessRecord access, std::string_view origin);
    void open_profile(const std::string& profile_id);
    void refresh_active_profile();

private:
    AccessRecord saved_access(const std::string& profile_id, Refresh refresh) const;
    void connect_account_profile(const std::string& profile_id, Refresh refresh);
    void plan_background_refresh(const AccessRecord& access, bool stale);
    void refresh_profile_in_background();
    void reload_account_list();

    ProfileStores& stores_;
    const ActiveProfile& active_;
    const AccountSession& session_;
    ProviderRunner& runner_;
    AccessRecord stale_access_; ///< What the timer will refresh.
    QTimer refresh_timer_;
};

} // namespace vesko
