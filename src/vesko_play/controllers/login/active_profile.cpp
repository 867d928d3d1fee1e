#include "vesko_play/controllers/login/active_profile.h"

#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/controllers/login/profile_maps.h"
#include "vesko_play/controllers/login/profile_stores.h"

#include <utility>

namespace vesko {

ActiveProfile::ActiveProfile(const LoginDependencies& dependencies, ProfileStores& stores)
    : dependencies_(dependencies), stores_(stores)
{}

void ActiveProfile::set_adult_content_unlocked(bool unlocked)
{
    dependencies_.catalog_controller.definir_conteudo_adulto_desbloqueado(unlocked);
    if (std::exchange(adult_content_unlocked_, unlocked) != unlocked) {
        Q_EMIT adult_settings_changed();
    }
}

void ActiveProfile::open(const std::string& profile_id, std::string server)
{
    const bool server_changed = server != connected_server_;
    const bool closed_one = profile_id.empty() && !id_.empty();
    const bool pin_changed = id_.empty() != profile_id.empty();
    connected_server_ = std::move(server);
    id_ = profile_id;
    summary_ = read_summary();
    if (!profile_id.empty() || server_changed || closed_one) {
        Q_EMIT changed();
    }
    if (pin_changed) {
        Q_EMIT adult_settings_changed();
    }
}

void ActiveProfile::refresh()
{
    if (QVariantMap current = read_summary(); current != summary_) {
        summary_ = std::move(current);
        Q_EMIT changed();
    }
}

void ActiveProfile::reset()
{
    id_.clear();
    summary_.clear();
    connected_server_.clear();
    set_adult_content_unlocked(false);
    dependencies_.catalog_controller.limpar();
}

void ActiveProfile::announce()
{
    Q_EMIT changed();
    Q_EMIT adult_settings_changed();
}

void ActiveProfile::close_if_open(const std::string& profile_id)
{
    if (profile_id == id_) {
        reset();
        announce();
    }
}

QVariantMap ActiveProfile::read_summary() const
{
    return id_.empty() ? QVariantMap() : active_profile_summary(id_, stores_.access().load_profile(id_));
}

} // namespace vesko
