#include "vesko_play/controllers/login/profile_opener.h"

#include "vesko_play/controllers/login/account_session.h"
#include "vesko_play/controllers/login/active_profile.h"
#include "vesko_play/controllers/login/input_checks.h"
#include "vesko_play/controllers/login/profile_maps.h"
#include "vesko_play/controllers/login/profile_stores.h"
#include "vesko_play/controllers/login/provider_runner.h"

namespace vesko {

ProfileOpener::ProfileOpener(const LoginDependencies& dependencies, ProfileStores& stores,
                             const ActiveProfile& active, const AccountSession& session,
                             ProviderRunner& runner)
    : stores_(stores), active_(active), session_(session), runner_(runner)
{
    refresh_timer_.setSingleShot(true);
    refresh_timer_.setInterval(dependencies.delays.background_refresh);
    connect(&refresh_timer_, &QTimer::timeout, this, &ProfileOpener::refresh_profile_in_background);
    connect(&runner, &ProviderRunner::opened, this, &ProfileOpener::plan_background_refresh);
    connect(&session, &AccountSession::switched, &refresh_timer_, &QTimer::stop);
    connect(&session, &AccountSession::list_outdated, this, &ProfileOpener::reload_account_list);
}

AccessRecord ProfileOpener::for_slot(const std::string& profile_id, std::string_view profile_name)
{
    validate_profile_id(profile_id);
    return {.profile_id = profile_id, .profile_name = validate_profile_name(profile_name)};
}

AccessRecord ProfileOpener::for_quick_login(bool remember)
{
    return {.remember = remember};
}

void ProfileOpener::open_xtream(AccessRecord access, std::string_view server, std::string_view username,
                                std::string_view password)
{
    if (runner_.loading()) {
        return;
    }
    access.provider = validate_xtream_access(server, username, password);
    AccessStore& store = stores_.access();
    const ProfileRecord stored =
        access.profile_id.empty() ? store.load() : store.load_profile(access.profile_id);
    access.known_password = stored.access() == access.provider;
    runner_.start_operation(access, "Conectando ao servidor e organizando o catálogo...");
}

void ProfileOpener::open_m3u(AccessRecord access, std::string_view origin)
{
    if (runner_.loading()) {
        return;
    }
    access.provider = validate_m3u_access(origin);
    runner_.start_operation(access, "Lendo a lista e separando filmes, séries e canais...");
}

void ProfileOpener::open_profile(const std::string& profile_id)
{
    if (runner_.loading()) {
        return;
    }
    if (session_.signed_in()) {
        connect_account_profile(profile_id, Refresh::None);
        return;
    }
    const AccessRecord access = saved_access(profile_id, Refresh::None);
    if (access.provider.type.empty()) {
        throw Refusal("Configure uma lista neste perfil.");
    }
    if (!access.provider.is_xtream() && !access.provider.is_m3u()) {
        throw Refusal("A lista deste perfil é inválida.");
    }
    runner_.start_operation(access, "Abrindo seu perfil e preparando o catálogo...");
}

void ProfileOpener::refresh_active_profile()
{
    if (runner_.loading()) {
        return;
    }
    if (session_.signed_in()) {
        connect_account_profile(active_.id(), Refresh::Manual);
        return;
    }
    const AccessRecord access = saved_access(active_.id(), Refresh::Manual);
    if (access.provider.type.empty()) {
        throw Refusal("Nenhum perfil ativo para atualizar.");
    }
    runner_.start_operation(access, "Atualizando a lista e preparando o catálogo...");
}

AccessRecord ProfileOpener::saved_access(const std::string& profile_id, Refresh refresh) const
{
    const ProfileRecord profile = stores_.access().load_profile(profile_id);
    return {.provider = profile.access(),
            .profile_id = profile_id,
            .profile_name = profile.name(UNNAMED_PROFILE),
            .refresh = refresh,
            .last_list_update_at = profile.last_list_update_at(),
            .library_id = profile.library_id()};
}

void ProfileOpener::connect_account_profile(const std::string& profile_id, Refresh refresh)
{
    AccessRecord access = saved_access(profile_id, refresh);
    if (access.provider.is_account()) {
        access.account = session_.account();
        runner_.start_operation(access, "Abrindo seu perfil...");
    } else if (refresh != Refresh::Background) {
        throw Refusal(PROFILE_UNAVAILABLE);
    }
}

void ProfileOpener::plan_background_refresh(const AccessRecord& access, bool stale)
{
    refresh_timer_.stop();
    if (stale) {
        stale_access_ = access;
        stale_access_.refresh = Refresh::Background;
        refresh_timer_.start();
    }
}

void ProfileOpener::refresh_profile_in_background()
{
    const std::string profile_id = active_.id();
    if (runner_.loading() || profile_id != stale_access_.profile_id) {
        return;
    }
    if (stale_access_.account) {
        connect_account_profile(profile_id, Refresh::Background);
        return;
    }
    // The slot is read again, or the refresh would write its former access over an edit made meanwhile.
    const AccessRecord access =
        profile_id.empty() ? stale_access_ : saved_access(profile_id, Refresh::Background);
    if (access.provider == stale_access_.provider) {
        runner_.start_operation(access, "Atualizando sua lista em segundo plano...");
    }
}

void ProfileOpener::reload_account_list()
{
    if (!runner_.loading()) {
        connect_account_profile(active_.id(), Refresh::Background);
    }
}

} // namespace vesko
