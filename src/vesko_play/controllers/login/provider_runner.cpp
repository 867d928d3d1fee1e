#include "vesko_play/controllers/login/provider_runner.h"

#include "vesko_play/controllers/background_worker.h"
#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/controllers/catalog/job_queue.h"
#include "vesko_play/controllers/login/account_session.h"
#include "vesko_play/controllers/login/active_profile.h"
#include "vesko_play/controllers/login/catalog_loading.h"
#include "vesko_play/controllers/login/input_checks.h"
#include "vesko_play/controllers/login/profile_stores.h"
#include "vesko_play/controllers/login/snapshot_saver.h"
#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/sync/profile_sync.h"
#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/bulk_allocation.h"
#include "vesko_play/support/clock.h"

#include <fmt/format.h>

#include <utility>

namespace vesko {
namespace {

constexpr const char* GENERIC_FAILURE =
    "Não foi possível carregar esta fonte. Verifique os dados e tente novamente.";

std::string_view success_prefix(const LoadOutcome& outcome)
{
    if (outcome.access.refresh == Refresh::Background) {
        return "Lista atualizada em segundo plano";
    }
    if (outcome.access.refresh == Refresh::Manual) {
        return "Lista atualizada";
    }
    return outcome.loaded_from_snapshot ? "Catálogo local carregado" : "Conectado";
}

std::string success_message(const LoadOutcome& outcome)
{
    const Catalog& catalog = outcome.prepared.catalog;
    return fmt::format("{}: {} filmes, {} séries e {} canais.", success_prefix(outcome),
                       catalog.movies.size(), catalog.series.size(), catalog.channels.size());
}

} // namespace

ProviderRunner::ProviderRunner(const LoginDependencies& dependencies, ProfileStores& stores,
                               ActiveProfile& active, AccountSession& session, SnapshotSaver& snapshots)
    : dependencies_(dependencies), stores_(stores), active_(active), session_(session), snapshots_(snapshots)
{
    connect(&session, &AccountSession::switched, this, &ProviderRunner::finish_operation);
}

void ProviderRunner::start_operation(const AccessRecord& access, const QString& progress)
{
    if (!access.remember) {
        stores_.access().clear();
    }
    const std::uint64_t generation = session_.generation();
    const auto failed = [this, generation, refresh = access.refresh](const std::exception_ptr& error) {
        if (generation == session_.generation()) {
            on_failure(error, refresh);
        }
    };
    const auto succeeded = [this, generation, failed](LoadOutcome outcome) {
        try {
            if (generation == session_.generation()) {
                on_success(outcome);
            }
        } catch (...) {
            report_exception(std::current_exception());
            failed(std::current_exception());
        }
        // One that was not published still holds its whole catalogue.
        JobQueue(dependencies_.thread_pool, this).dispose(std::move(outcome));
    };
    BackgroundWorker::start(
        dependencies_.thread_pool, this, "",
        [dependencies = dependencies_, access] {
            const BulkAllocation bulk;
            return load_catalog(dependencies, access);
        },
        succeeded, failed);
    set_loading(true, progress);
}

void ProviderRunner::on_success(LoadOutcome& outcome)
{
    const AccessRecord& access = outcome.access;
    if (access.account && !stores_.access().load_profile(access.profile_id).configured()) {
        on_failure(std::make_exception_ptr(ProfileUnavailableError()), access.refresh); // Removed meanwhile.
        return;
    }
    const std::string message = success_message(outcome);
    // The interface may answer any signal by signing out, which ends the load at that point.
    const auto overtaken = [this, generation = session_.generation()] {
        return generation != session_.generation();
    };
    prepare_publication(outcome);
    if (overtaken()) {
        return;
    }
    dependencies_.catalog_service.install_session(std::move(outcome.session));
    // The interface may clear the catalogue from any signal of the publication, so the snapshot is made from
    // the outcome's copy, which is freed with the outcome, off this thread.
    PreparedCatalog published = std::move(outcome.prepared);
    outcome.prepared.catalog = published.catalog;
    dependencies_.catalog_controller.aplicar_catalogo_preparado(std::move(published),
                                                                access.refresh == Refresh::Background);
    if (overtaken()) {
        return;
    }

    const bool remembered = remember_access_if_requested(access);
    if (remembered && !outcome.loaded_from_snapshot) {
        record_download(access, outcome.prepared.catalog);
    }
    configure_library_sync(access);
    active_.open(access.profile_id, safe_server(access.provider));
    if (overtaken()) {
        return;
    }
    Q_EMIT opened(access, remembered && outcome.refresh_in_background);
    finish_operation();
    if (!access.profile_id.empty()) {
        stores_.announce();
    }
    if (!overtaken()) {
        Q_EMIT finished(remembered, to_qstring(remembered ? message : VAULT_REFUSED));
    }
}

void ProviderRunner::on_failure(const std::exception_ptr& error, Refresh refresh)
{
    if (const auto reason = message_of<AccountSessionExpired>(error)) {
        session_.expire(*reason);
        Q_EMIT finished(false, to_qstring(*reason));
        return;
    }
    finish_operation();
    auto reason = message_of<ProfileUnavailableError>(error);
    if (!reason) {
        reason = message_of<SlotHeldError>(error);
    }
    if (reason) {
        Q_EMIT server_profiles_changed();
        Q_EMIT finished(false, to_qstring(*reason));
    } else if (refresh != Refresh::Background) {
        Q_EMIT finished(false, to_qstring(message_of<CatalogError>(error).value_or(GENERIC_FAILURE)));
    }
}

void ProviderRunner::prepare_publication(const LoadOutcome& outcome)
{
    if (outcome.account_result) {
        session_.adopt_loaded_list(*outcome.account_result);
    }
    // What the user unlocked stays so while the list on show is renewed behind it; any other load locks.
    const AccessRecord& access = outcome.access;
    if (access.refresh != Refresh::Background || access.profile_id != active_.id()) {
        active_.set_adult_content_unlocked(false);
    }
}

bool ProviderRunner::remember_access_if_requested(const AccessRecord& access)
{
    if (access.account || !access.remember) {
        return true;
    }
    AccessStore& store = stores_.access();
    const ProviderAccess& provider = access.provider;
    if (access.profile_id.empty()) {
        return provider.is_xtream() ? store.save_xtream(provider.server, provider.username, provider.password)
                                    : store.save_m3u(provider.origin);
    }
    // A vault that takes no writes must not keep the user out of a profile that it already holds.
    if (const ProfileRecord stored = store.load_profile(access.profile_id);
        stored.access() == provider && stored.name() == access.profile_name) {
        return true;
    }
    return provider.is_xtream()
               ? store.save_xtream_profile(access.profile_id, access.profile_name, provider.server,
                                           provider.username, provider.password)
               : store.save_m3u_profile(access.profile_id, access.profile_name, provider.origin);
}

void ProviderRunner::record_download(const AccessRecord& access, const Catalog& loaded)
{
    if (!access.profile_id.empty()) {
        stores_.access().save_profile_list_update(access.profile_id, dependencies_.clock.unix_seconds());
    }
    if (access.remember) {
        snapshots_.save_later(access, loaded);
    }
}

void ProviderRunner::configure_library_sync(const AccessRecord& access)
{
    dependencies_.catalog_controller.configure_sync(
        access.account, access.profile_id, access.profile_name,
        access.account ? dependencies_.account_service.sync_transport() : SyncTransport());
}

void ProviderRunner::set_loading(bool loading, const QString& progress)
{
    // Both are stored first: the interface may start the next load from the first signal.
    const bool loading_differs = std::exchange(loading_, loading) != loading;
    const bool progress_differs = std::exchange(progress_, progress) != progress;
    if (loading_differs) {
        Q_EMIT loading_changed();
    }
    if (progress_differs) {
        Q_EMIT progress_changed();
    }
}

} // namespace vesko
