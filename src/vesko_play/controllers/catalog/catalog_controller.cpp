/*
 * Connects the interface to the catalogue session: slots turn Qt arguments into standard types and
 * pass them to the part of the session that does the work. Results travel the other way through
 * the ChangeNotifier built here, which maps each Change to a signal that QML listens to. A new
 * catalogue arrives in two steps, first prepared and then published. The controller keeps no
 * catalogue state of its own; everything lies in the session that it owns.
 */
#include "vesko_play/controllers/catalog/catalog_controller.h"

#include "vesko_play/controllers/catalog/catalog_session.h"
#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vesko {
namespace {

using Signal = void (CatalogController::*)();

// notifier_of uses the entry it finds without testing for the end, so each Change that is
// announced needs a line here, and the array size must follow.
constexpr std::array<std::pair<Change, Signal>, 12> CHANGE_SIGNALS{{
    {Change::Catalog, &CatalogController::catalogoAlterado},
    {Change::Featured, &CatalogController::destaquesAlterados},
    {Change::Categories, &CatalogController::categoriasAlteradas},
    {Change::Favorites, &CatalogController::favoritosAlterados},
    {Change::ContinueWatching, &CatalogController::continuarAssistindoAlterado},
    {Change::Recommendations, &CatalogController::recomendacoesAlteradas},
    {Change::RecentlyAdded, &CatalogController::recentesAlterados},
    {Change::TopTen, &CatalogController::top10Alterado},
    {Change::OpenSeries, &CatalogController::detalhesDaSerieAlterados},
    {Change::Search, &CatalogController::buscaAlterada},
    {Change::Pages, &CatalogController::paginasAlteradas},
    {Change::PageLoading, &CatalogController::carregamentoDePaginasAlterado},
}};

/// What the user reads once a reset has ended.
struct ResetNotice {
    ResetOutcome outcome;
    // True only when everything went. With FavoritesOnly it is false although the favourites are
    // gone, and the message tells the difference.
    bool erased;
    const char* message;
};

// Looked up without a test for the end, so each ResetOutcome needs its entry.
constexpr std::array<ResetNotice, 4> RESET_NOTICES{{
    {ResetOutcome::Everything, true, "Favoritos e histórico apagados."},
    {ResetOutcome::FavoritesOnly, false,
     "Os favoritos foram apagados, mas não foi possível apagar o histórico. Tente novamente."},
    {ResetOutcome::NothingErased, false,
     "Não foi possível apagar os favoritos e o histórico. Nada foi apagado."},
    {ResetOutcome::NothingOpen, false, "Nenhuma lista aberta: nada foi apagado."},
}};

// The callbacks hold the bare controller pointer and must not be called after its destruction.
// Building them only binds the pointer, which is why this may run while the controller is still
// being constructed.
ChangeNotifier notifier_of(CatalogController* controller)
{
    return {.changed =
                [controller](Change change) {
                    // The projection searches the pairs by their Change; what comes back is a
                    // pointer to a member function, called on the controller below.
                    const Signal signal =
                        std::ranges::find(CHANGE_SIGNALS, change, &std::pair<Change, Signal>::first)->second;
                    // Directly connected slots run inside this call, so the code that announces
                    // may be re-entered before it returns.
                    Q_EMIT(controller->*signal)();
                },
            .card_enriched = std::bind_front(&CatalogController::metadadosDoConteudoAlterados, controller),
            .not_stored = std::bind_front(&CatalogController::bibliotecaNaoSalva, controller)};
}

// Knows only the two sections that have a grid; "inicio" and any other name give nothing, and
// callers then do nothing.
std::optional<ItemKind> kind_of_section(const QString& section)
{
    if (section == "filmes") {
        return ItemKind::Movie;
    }
    return section == "series" ? std::optional(ItemKind::Series) : std::nullopt;
}

PageQuery series_query(int page, int page_size, const QString& category, const QString& status,
                       const QString& ordering)
{
    // The inner braces fill the filter by position, so category, status and ordering must stay in
    // the order of its fields.
    return {page, page_size, {category.toStdString(), status.toStdString(), ordering.toStdString()}};
}

/// The film grid has no status filter.
PageQuery movie_query(int page, int page_size, const QString& category, const QString& ordering)
{
    // Naming the fields leaves the status at its default; by position, the ordering would land in
    // the status.
    return {page, page_size, {.category = category.toStdString(), .ordering = ordering.toStdString()}};
}

} // namespace

// The QObject base is ready by now, so the session can take this object as the owner of its jobs.
// session_ itself is not set until the session's constructor returns, so that constructor must not
// call slots of the controller.
CatalogController::CatalogController(const CatalogDependencies& dependencies, QObject* parent)
    : QObject(parent), session_(std::make_unique<CatalogSession>(this, dependencies, notifier_of(this)))
{}

// Defined here because unique_ptr needs the complete CatalogSession to delete it.
CatalogController::~CatalogController() = default;

// Builds the catalogue without putting it on show; aplicar_catalogo_preparado does that. Reads of
// the history are passed through read_after_queued_writes, so progress that was saved but is still
// waiting in the queue is counted too.
PreparedCatalog CatalogController::preparar_catalogo(CatalogBundle bundle, std::string_view fingerprint,
                                                     bool defer_search_index) const
{
    return prepare_catalog(
        std::move(bundle), fingerprint, defer_search_index, session_->dependencies,
        [this](const std::function<void()>& read) { session_->progress.read_after_queued_writes(read); },
        session_->listed.of(text::trim(fingerprint)));
}

void CatalogController::aplicar_catalogo_preparado(PreparedCatalog prepared, bool preservar_navegacao)
{
    session_->publish(std::move(prepared), preservar_navegacao);
}

void CatalogController::aplicar_catalogo(CatalogBundle bundle, std::string_view fingerprint)
{
    // Prepares and publishes in one go on the calling thread, with the default choices for the
    // search index and the navigation.
    aplicar_catalogo_preparado(preparar_catalogo(std::move(bundle), fingerprint));
}

void CatalogController::configure_sync(const std::optional<Account>& account, std::string_view profile_id,
                                       std::string_view profile_name, SyncTransport transport)
{
    // Without an account, or with one that names no source fingerprint, a running sync is stopped
    // and none is started.
    if (!account || account->sync_source_fingerprint.empty()) {
        session_->sync.stop();
        return;
    }
    // The state's fingerprint is read at this moment, so the call belongs after the catalogue it
    // concerns has been published.
    session_->sync.start({.slot = {account->id, std::string(profile_id)},
                          .name = std::string(profile_name),
                          .origin = {account->sync_source_fingerprint, session_->state.fingerprint()},
                          .request = std::move(transport)});
}

const Catalog& CatalogController::catalog() const
{
    return session_->state.catalog();
}

void CatalogController::avancar_destaque(const QString& section)
{
    // The home section has no kind of its own and steps the featured film; an unknown section
    // leaves everything as it is.
    if (const auto kind = section == "inicio" ? ItemKind::Movie : kind_of_section(section)) {
        session_->featured.advance(*kind);
    }
}

void CatalogController::carregar_mais_adicionados_recentemente()
{
    // Signals only when the row really grew, so asking again at its end does not make QML read the
    // list anew.
    if (session_->home.recent.show_more()) {
        Q_EMIT recentesAlterados();
    }
}

QVariantList CatalogController::relacionados_ao_titulo(const QVariantMap& item, const QString& tipo) const
{
    return related_cards(session_->context, item, tipo.toStdString());
}

// Looks the title up in the catalogue now on show, so an id kept from an earlier one still
// resolves if the title is there. Otherwise the map is empty.
QVariantMap CatalogController::resolver_conteudo_atual(const QString& content_id,
                                                       const QString& content_type) const
{
    const auto position =
        session_->state.find(text::trim(content_type.toStdString()), text::trim(content_id.toStdString()));
    // Drawing by position makes a temporary card, so nothing is kept and each call converts the
    // record again.
    return position ? session_->presenter.draw(*position) : QVariantMap();
}

void CatalogController::definir_conteudo_adulto_desbloqueado(bool unlocked)
{
    session_->set_adult_unlocked(unlocked);
}

void CatalogController::carregar_pagina_de_filmes(int page, int page_size, const QString& category,
                                                  const QString& ordering)
{
    // Replace starts the grid over with the requested page, whereas Append in the slot below adds
    // to the cards already there.
    session_->grids.movies.request(movie_query(page, page_size, category, ordering), PagePlacement::Replace);
}

void CatalogController::carregar_mais_filmes(int page, int page_size, const QString& category,
                                             const QString& ordering)
{
    session_->grids.movies.request(movie_query(page, page_size, category, ordering), PagePlacement::Append);
}

void CatalogController::carregar_pagina_de_series(int page, int page_size, const QString& category,
                                                  const QString& status, const QString& ordering)
{
    session_->grids.series.request(series_query(page, page_size, category, status, ordering),
                                   PagePlacement::Replace);
}

void CatalogController::carregar_mais_series(int page, int page_size, const QString& category,
                                             const QString& status, const QString& ordering)
{
    session_->grids.series.request(series_query(page, page_size, category, status, ordering),
                                   PagePlacement::Append);
}

void CatalogController::carregar_mais_da_secao(const QString& section)
{
    if (const auto kind = kind_of_section(section)) {
        // Takes no page or filters from the interface, unlike the slots above: the grid itself
        // knows what comes next.
        session_->grids.of(*kind).load_more();
    }
}

void CatalogController::finish_queued_writes() const
{
    session_->progress.finish_queued_writes();
}

void CatalogController::set_playback_active(bool active)
{
    session_->progress.set_playback_active(active);
    // Asks the progress part and not the argument, so an outcome held back during playback appears
    // only when that part also regards playback as over.
    if (!session_->progress.playback_active()) {
        session_->sync.show_held_outcome();
    }
}

void CatalogController::salvar_progresso(const QVariantMap& snapshot)
{
    session_->progress.save(read_progress_report(snapshot));
}

void CatalogController::remover_do_historico(const QString& progress_key)
{
    session_->progress.remove(progress_key.toStdString());
}

void CatalogController::salvar_favoritos(const QVariantList& items)
{
    // The conversion of the cards stands inside the guard together with the saving, so a failure
    // in either is handled alike.
    run_guarded([&] { session_->library.save_favorites(favorites_from_cards(items)); });
}

void CatalogController::resetar_dados_locais()
{
    // The outcome arrives through this callback, so callers learn the result from the signal and
    // not from the return of the slot.
    session_->library.reset_local_data([this](ResetOutcome outcome) {
        const ResetNotice& notice = *std::ranges::find(RESET_NOTICES, outcome, &ResetNotice::outcome);
        Q_EMIT resetDeDadosConcluido(notice.erased, QString::fromUtf8(notice.message));
    });
}

void CatalogController::buscar(const QString& query)
{
    session_->search.search(query.toStdString());
}

void CatalogController::carregar_detalhes_da_serie(const QString& provider_id)
{
    session_->series_details.open(provider_id.toStdString());
}

void CatalogController::carregar_detalhes_do_filme(const QString& provider_id, const QString& content_id,
                                                   bool procurar_backdrop)
{
    using Goal = MovieDetailsLoader::Goal;
    // The flag chooses what the lookup is for: a backdrop when true, otherwise the description.
    session_->movie_details.load(provider_id.toStdString(), content_id.toStdString(),
                                 procurar_backdrop ? Goal::Backdrop : Goal::Description);
}

void CatalogController::enriquecer_conteudo(const QString& content_id, const QString& title,
                                            const QString& display_type)
{
    session_->enricher.enrich(content_id.toStdString(), title.toStdString(), display_type.toStdString());
}

void CatalogController::limpar()
{
    session_->clear();
}

} // namespace vesko
