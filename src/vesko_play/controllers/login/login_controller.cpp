#include "vesko_play/controllers/login/login_controller.h"

#include "vesko_play/controllers/login/account_session.h"
#include "vesko_play/controllers/login/active_profile.h"
#include "vesko_play/controllers/login/input_checks.h"
#include "vesko_play/controllers/login/mascots.h"
#include "vesko_play/controllers/login/parental_control.h"
#include "vesko_play/controllers/login/picture_sync.h"
#include "vesko_play/controllers/login/playback_health.h"
#include "vesko_play/controllers/login/profile_discovery.h"
#include "vesko_play/controllers/login/profile_opener.h"
#include "vesko_play/controllers/login/profile_pictures.h"
#include "vesko_play/controllers/login/profile_slots.h"
#include "vesko_play/controllers/login/profile_stores.h"
#include "vesko_play/controllers/login/provider_runner.h"
#include "vesko_play/controllers/login/snapshot_saver.h"
#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/support/app_logging.h"

#include <utility>

namespace vesko {

/// Each part knows only those above it.
struct LoginController::Parts {
    explicit Parts(LoginDependencies given) : dependencies(std::move(given)) {}

    LoginDependencies dependencies;
    ProfileStores stores{dependencies};
    ActiveProfile active{dependencies, stores};
    ParentalControl parental{stores, active};
    SnapshotSaver snapshots{dependencies};
    AccountSession session{dependencies, stores, active};
    PlaybackHealth health{dependencies, session};
    PictureSync picture_sync{dependencies, stores, session};
    ProfileDiscovery discovery{dependencies, stores, active, session, picture_sync};
    ProviderRunner runner{dependencies, stores, active, session, snapshots};
    ProfileOpener opener{dependencies, stores, active, session, runner};
    ProfileSlots profiles{dependencies, stores, active, session, snapshots, discovery};
    ProfilePictures pictures{dependencies, stores, session, discovery};
};

LoginController::LoginController(LoginDependencies dependencies, QObject* parent)
    : QObject(parent), parts_(std::make_unique<Parts>(std::move(dependencies)))
{
    Parts& parts = *parts_;
    connect(&parts.stores, &ProfileStores::changed, this, &LoginController::perfisAlterados);
    connect(&parts.active, &ActiveProfile::changed, this, &LoginController::perfilAtivoAlterado);
    connect(&parts.active, &ActiveProfile::adult_settings_changed, this,
            &LoginController::configuracaoAdultaAlterada);
    connect(&parts.parental, &ParentalControl::pin_changed, this,
            &LoginController::configuracaoAdultaAlterada);
    connect(&parts.session, &AccountSession::changed, this, &LoginController::contaAlterada);
    connect(&parts.discovery, &ProfileDiscovery::reading_changed, this, &LoginController::contaAlterada);
    connect(&parts.session, &AccountSession::sign_in_finished, this, &LoginController::loginContaConcluido);
    connect(&parts.session, &AccountSession::expired, this, &LoginController::sessaoContaEncerrada);
    connect(&parts.runner, &ProviderRunner::loading_changed, this, &LoginController::carregandoAlterado);
    connect(&parts.runner, &ProviderRunner::progress_changed, this, &LoginController::progressoAlterado);
    connect(&parts.runner, &ProviderRunner::finished, this, [this](bool ok, const QString& message) {
        // The account's server was not reached: what it holds is not known any better than its profiles.
        if (!ok && message == to_qstring(ACCOUNT_SERVICE_UNREACHABLE) && signed_in()) {
            parts_->discovery.forget_listing();
        }
    });
    connect(&parts.runner, &ProviderRunner::finished, this, &LoginController::validacaoConcluida);

    connect(&parts.stores, &ProfileStores::changed, &parts.active, &ActiveProfile::refresh);
    connect(&parts.runner, &ProviderRunner::server_profiles_changed, &parts.discovery,
            &ProfileDiscovery::discover_account_profiles);
    connect(&parts.session, &AccountSession::check_due, this, [this] {
        if (!loading()) {
            parts_->session.verify();
        }
    });
}

LoginController::~LoginController() = default;

/// Runs the body of a slot. A refusal is shown, any other error is logged, and both give an empty result.
template <typename Action>
auto LoginController::guarded(Action action)
{
    try {
        return action();
    } catch (const Refusal& refusal) {
        Q_EMIT validacaoConcluida(false, to_qstring(refusal.what()));
    } catch (...) {
        report_exception(std::current_exception());
    }
    return decltype(action())();
}

bool LoginController::signed_in() const
{
    return parts_->session.signed_in();
}

bool LoginController::account_busy() const
{
    return parts_->session.busy() || parts_->discovery.reading();
}

bool LoginController::account_profiles_pending() const
{
    return signed_in() && !parts_->discovery.listed();
}

bool LoginController::has_saved_session() const
{
    return parts_->dependencies.account_service.has_saved_session();
}

QString LoginController::account_email() const
{
    return to_qstring(parts_->session.account().email);
}

bool LoginController::loading() const
{
    return parts_->runner.loading();
}

QString LoginController::progress() const
{
    return parts_->runner.progress();
}

QVariantMap LoginController::active_profile() const
{
    return parts_->active.summary();
}

QString LoginController::connected_server() const
{
    return to_qstring(parts_->active.connected_server());
}

QVariantList LoginController::mascots() const
{
    return available_mascots(parts_->dependencies.mascot_directory);
}

bool LoginController::adult_pin_configured() const
{
    return !parts_->active.id().empty();
}

bool LoginController::adult_content_unlocked() const
{
    return parts_->active.adult_content_unlocked();
}

void LoginController::entrar_conta(const QString& email, const QString& password, bool remember)
{
    if (!loading()) {
        guarded([&] { parts_->session.sign_in(email.toStdString(), password.toStdString(), remember); });
    }
}

bool LoginController::restaurar_conta()
{
    return guarded([&] {
        ProfileDiscovery& discovery = parts_->discovery;
        if (account_profiles_pending() && !parts_->session.busy()) {
            if (!discovery.reading()) {
                discovery.discover_account_profiles();
            }
            return true;
        }
        return parts_->session.restore();
    });
}

void LoginController::atualizar_perfis_conta()
{
    guarded([&] {
        if (signed_in() && !parts_->session.busy()) {
            parts_->discovery.list_again();
        }
    });
}

void LoginController::registrar_status_reproducao(const QString& state)
{
    guarded([&] { parts_->health.report(state.toStdString()); });
}

void LoginController::sair_conta()
{
    guarded([&] { parts_->session.sign_out(); });
}

bool LoginController::salvar_perfil_conta(const QString& profile_id, const QString& name)
{
    return signed_in() && !loading() && guarded([&] {
               parts_->profiles.save_account_profile(profile_id.toStdString(), name.toStdString());
               return true;
           });
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): a slot
bool LoginController::configurar_pin_adulto(const QString& /*pin*/, const QString& /*confirmation*/)
{
    return false;
}

bool LoginController::alterar_pin_adulto(const QString& current_pin, const QString& new_pin,
                                         const QString& confirmation)
{
    return guarded([&] {
        return parts_->parental.change_pin(current_pin.toStdString(), new_pin.toStdString(),
                                           confirmation.toStdString());
    });
}

bool LoginController::remover_pin_adulto(const QString& current_pin)
{
    return guarded([&] { return parts_->parental.remove_pin(current_pin.toStdString()); });
}

bool LoginController::desbloquear_conteudo_adulto(const QString& pin)
{
    return guarded([&] { return parts_->parental.unlock(pin.toStdString()); });
}

void LoginController::bloquear_conteudo_adulto()
{
    guarded([&] { parts_->active.set_adult_content_unlocked(false); });
}

QVariantMap LoginController::carregar_acesso_salvo()
{
    return guarded([&] { return parts_->profiles.quick_access(); });
}

QVariantList LoginController::carregar_perfis()
{
    return guarded([&] { return parts_->profiles.list(); });
}

QVariantMap LoginController::carregar_perfil(const QString& profile_id)
{
    return guarded([&] { return parts_->profiles.profile(profile_id.toStdString()); });
}

bool LoginController::remover_perfil(const QString& profile_id)
{
    return !loading() && guarded([&] { return parts_->profiles.remove(profile_id.toStdString()); });
}

QString LoginController::salvar_foto_perfil(const QString& profile_id, const QString& source_url)
{
    return guarded([&] { return parts_->pictures.save_photo(profile_id.toStdString(), source_url); });
}

QString LoginController::salvar_mascote_perfil(const QString& profile_id, const QString& mascot_id)
{
    return guarded(
        [&] { return parts_->pictures.save_mascot(profile_id.toStdString(), mascot_id.toStdString()); });
}

void LoginController::atualizar_lista_ativa()
{
    guarded([&] { parts_->opener.refresh_active_profile(); });
}

void LoginController::conectar_perfil(const QString& profile_id)
{
    guarded([&] { parts_->opener.open_profile(profile_id.toStdString()); });
}

void LoginController::validar_xtream(const QString& servidor, const QString& usuario, const QString& senha,
                                     bool lembrar_acesso)
{
    guarded([&] {
        parts_->opener.open_xtream(ProfileOpener::for_quick_login(lembrar_acesso), servidor.toStdString(),
                                   usuario.toStdString(), senha.toStdString());
    });
}

void LoginController::validar_xtream_perfil(const QString& profile_id, const QString& profile_name,
                                            const QString& servidor, const QString& usuario,
                                            const QString& senha)
{
    guarded([&] {
        parts_->opener.open_xtream(
            ProfileOpener::for_slot(profile_id.toStdString(), profile_name.toStdString()),
            servidor.toStdString(), usuario.toStdString(), senha.toStdString());
    });
}

void LoginController::validar_m3u(const QString& origem, bool lembrar_acesso)
{
    guarded([&] {
        parts_->opener.open_m3u(ProfileOpener::for_quick_login(lembrar_acesso), origem.toStdString());
    });
}

bool LoginController::salvar_edicao_perfil(const QString& profile_id, const QString& profile_name,
                                           const QString& access_type, const QString& server,
                                           const QString& username, const QString& password,
                                           const QString& origin)
{
    const ProviderAccess typed{.type = access_type.toStdString(),
                               .server = server.toStdString(),
                               .username = username.toStdString(),
                               .password = password.toStdString(),
                               .origin = origin.toStdString()};
    return !loading() && guarded([&] {
        parts_->profiles.save_edit(profile_id.toStdString(), profile_name.toStdString(), typed);
        return true;
    });
}

void LoginController::validar_m3u_perfil(const QString& profile_id, const QString& profile_name,
                                         const QString& origem)
{
    guarded([&] {
        parts_->opener.open_m3u(ProfileOpener::for_slot(profile_id.toStdString(), profile_name.toStdString()),
                                origem.toStdString());
    });
}

} // namespace vesko
