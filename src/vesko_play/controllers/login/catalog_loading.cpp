#include "vesko_play/controllers/login/catalog_loading.h"

#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/controllers/login/input_checks.h"
#include "vesko_play/controllers/login/server_profiles.h"
#include "vesko_play/services/errors.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"
#include "vesko_play/services/sync/profile_sync.h"
#include "vesko_play/support/clock.h"

#include <algorithm>
#include <utility>

namespace vesko {
namespace {

/// A check that cannot be made never keeps the user out of the profile.
bool deleted_elsewhere(const LoginDependencies& dependencies, const Account& account,
                       const std::string& profile_id)
{
    if (account.sync_source_fingerprint.empty()) {
        return false;
    }
    try {
        const auto remote = SyncDatabase(dependencies.sync_database).remote_for_local(account.id, profile_id);
        return remote
               && std::ranges::count(
                      fetch_server_profiles(dependencies.account_service.sync_transport()).deleted_ids,
                      *remote)
                      > 0;
    } catch (const std::exception&) {
        return false;
    }
}

/// A profile set up here gets its own profile on the server before its library opens, so that one the server
/// gives to somebody else is told before anything is pulled or pushed. Being offline leaves it to the sync.
void make_server_profile(const LoginDependencies& dependencies, const Account& account,
                         const AccessRecord& access)
{
    if (account.sync_source_fingerprint.empty()) {
        return;
    }
    try {
        const SyncDatabase links(dependencies.sync_database);
        if (!links.remote_for_local(account.id, access.profile_id)) {
            ProfileSync(links, {account.id, access.profile_id}, dependencies.account_service.sync_transport())
                .create_server_profile(access.profile_name);
        }
    } catch (const SlotHeldError&) {
        throw;
    } catch (const std::exception&) {
        return;
    }
}

LoginResponse confirm_account_profile(const LoginDependencies& dependencies, const Account& account,
                                      const std::string& profile_id)
{
    LoginResponse session = dependencies.account_service.session();
    if (session.account.id != account.id) {
        throw AccountSessionExpired("A conta mudou. Entre novamente.");
    }
    if (deleted_elsewhere(dependencies, account, profile_id)) {
        throw ProfileUnavailableError();
    }
    return session;
}

/// Brings `connector` to the source without the network. An access that can form no session is left to the
/// download, which says what is wrong with it.
std::optional<CatalogBundle> load_daily_snapshot(const LoginDependencies& dependencies,
                                                 const AccessRecord& access, CatalogService& connector)
{
    if (!access.remember || !access.known_password || access.refresh != Refresh::None) {
        return std::nullopt;
    }
    if (const ProviderAccess& provider = access.provider; provider.is_xtream()) {
        try {
            connector.restore_xtream_session(provider.server, provider.username, provider.password);
        } catch (const CatalogConnectionError&) {
            return std::nullopt;
        }
    }
    // Decorated as read, on the cores that would otherwise wait for the text to be inflated.
    return dependencies.playback_cache.load_fresh(profile_fingerprint(access), MAX_STARTUP_CACHE_AGE_SECONDS,
                                                  ReadRecords::Decorated);
}

CatalogBundle download(const ProviderAccess& provider, CatalogService& connector)
{
    return provider.is_xtream() ? connector.load_xtream(provider.server, provider.username, provider.password)
                                : connector.load_m3u(provider.origin);
}

bool is_stale(const AccessRecord& access, const Clock& clock)
{
    return access.last_list_update_at <= 0
           || clock.unix_time() - static_cast<double>(access.last_list_update_at) > MAX_CACHE_AGE_SECONDS;
}

} // namespace

ProfileUnavailableError::ProfileUnavailableError() : Error(PROFILE_UNAVAILABLE) {}

LoadOutcome load_catalog(const LoginDependencies& dependencies, AccessRecord access)
{
    LoadOutcome outcome;
    if (access.account) {
        outcome.account_result = confirm_account_profile(dependencies, *access.account, access.profile_id);
        make_server_profile(dependencies, *access.account, access);
        access.set_account_list(*outcome.account_result);
    }

    const auto connector = dependencies.catalog_service.detached();
    connector->clear_session();
    std::optional<CatalogBundle> snapshot = load_daily_snapshot(dependencies, access, *connector);
    outcome.loaded_from_snapshot = snapshot.has_value();
    outcome.refresh_in_background = snapshot && is_stale(access, dependencies.clock);

    // Someone who waits for a first screen gets it sooner without the search index.
    const bool fast_entry = access.refresh == Refresh::None;
    outcome.prepared = dependencies.catalog_controller.preparar_catalogo(
        snapshot ? std::move(*snapshot) : download(access.provider, *connector), profile_fingerprint(access),
        fast_entry);
    outcome.session = connector->session();
    outcome.access = std::move(access);
    return outcome;
}

} // namespace vesko
