/*
 * Puts a newly prepared catalogue under the controller's parts in one go, and runs the steps that
 * concern several of them. publish and clear both pass through install, which opens the source in
 * the shared state before it refills the parts that read it; the caller then announces the result.
 * Later work goes through follow_up, which ties a step to the generation it was queued in, so it
 * does not run on the next catalogue.
 */
#include "vesko_play/controllers/catalog/catalog_session.h"

#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/support/app_logging.h"

#include <QTimer>

#include <utility>

namespace vesko {

CatalogSession::CatalogSession(QObject* owner, const CatalogDependencies& collaborators,
                               ChangeNotifier notifier)
    : dependencies(collaborators), context{owner, dependencies, state, presenter, std::move(notifier)}
{}

void CatalogSession::publish(PreparedCatalog prepared, bool keep_navigation)
{
    // Read before the move, after which prepared can no longer be relied on.
    const bool search_index_deferred = prepared.search_index_deferred;
    install(std::move(prepared), keep_navigation);
    const std::chrono::milliseconds delay = dependencies.follow_up_delay;
    follow_up([this] { featured.request_artwork(ItemKind::Movie); }, delay);
    follow_up([this] { featured.request_synopsis(); }, delay);
    if (search_index_deferred) {
        follow_up([this] { indexes.schedule_rebuild(); }, delay);
    }
    announce_everything();
    // install stopped the prefetch. The featured position is read after the announcements, since a
    // slot called during them may have moved it.
    prefetch.schedule(home.featured.position(ItemKind::Movie), grids);
}

void CatalogSession::clear()
{
    sync.stop();
    dependencies.catalog_service.clear_session();
    install({}, false);
    progress.close_list();
    set_adult_unlocked(false);
    announce_everything();
}

void CatalogSession::set_adult_unlocked(bool unlocked)
{
    // Taken before the setters overwrite the old value: only the change from unlocked to locked
    // closes an adult series, not a second lock.
    const bool locking = !unlocked && grids.movies.adult_unlocked();
    grids.movies.set_adult_unlocked(unlocked);
    grids.series.set_adult_unlocked(unlocked);
    if (locking) {
        series_details.close_if_adult();
    }
}

void CatalogSession::install(PreparedCatalog prepared, bool keep_navigation)
{
    // Compared before open replaces the fingerprint. Two empty ones do not count as one source.
    const bool same_source = !state.fingerprint().empty() && state.fingerprint() == prepared.fingerprint;
    // The old source stays alive in former because the rows and carry_over below still read its
    // catalogue.
    OpenSource former = state.open(
        {std::move(prepared.catalog), std::move(prepared.identities), std::move(prepared.fingerprint)});
    history.open(std::move(prepared.progress_records), same_source, prepared.renamed.withheld_progress,
                 prepared.renamed.progress);
    progress.follow_renamed_titles(prepared.renamed, prepared.title_index, std::move(prepared.former_keys),
                                   std::move(prepared.evidence));
    context.jobs.dispose(listed.keep(state.fingerprint(), std::move(prepared.title_index)));
    indexes.open(std::move(prepared.indexes));
    progress.drop_held_announcements();
    prefetch.stop();
    series_details.reset();
    install_rows(prepared, same_source ? &former.catalog : nullptr);

    if (keep_navigation && same_source) {
        grids.movies.carry_over(prepared.movies, former.catalog);
        grids.series.carry_over(prepared.series, former.catalog);
        search.carry_over(former.catalog);
    } else {
        grids.movies.open(prepared.movies);
        grids.series.open(prepared.series);
        search.reset();
    }
    context.jobs.dispose(std::move(former));
}

void CatalogSession::install_rows(PreparedCatalog& prepared, const Catalog* former)
{
    home.featured.show(ItemKind::Movie, prepared.movies.featured);
    home.featured.show(ItemKind::Series, prepared.series.featured);
    home.recent.open(std::move(prepared.recent_additions));
    home.top_ten.open(prepared.vesko_trending);
    home.top_ten_movies.open(prepared.movies.trending);
    home.top_ten_series.open(prepared.series.trending);

    personal.continue_watching.rebuild();
    // Never the favourites of an earlier read: a write since has them read again.
    const FavoriteStore& favorites = dependencies.favorite_store;
    // Renames and withheld entries go in before show, which filters by the withheld ones.
    personal.favorites.set_renames(prepared.renamed.favorites, favorites.revision());
    personal.favorites.withhold(prepared.renamed.withheld_favorites, true);
    // Prepared at revision 7 with the store now at 8, the list is loaded again and the renames are
    // applied to it.
    personal.favorites.show(
        prepared.favorites_revision == favorites.revision()
            ? std::move(prepared.favorites)
            : FavoriteStore::renamed(favorites.load_source(state.fingerprint()), prepared.renamed.favorites));
    personal.open_recommendations(std::move(prepared.recommendations), former);
}

void CatalogSession::announce_everything() const
{
    // Lists each value of Change by hand, so a new signal has to be added here too.
    for (const Change change :
         {Change::Catalog, Change::Featured, Change::Categories, Change::Favorites, Change::ContinueWatching,
          Change::Recommendations, Change::RecentlyAdded, Change::TopTen, Change::OpenSeries, Change::Search,
          Change::Pages, Change::PageLoading}) {
        context.announce(change);
    }
}

void CatalogSession::follow_featured_step(ItemKind kind)
{
    follow_up([this, kind] { featured.request_artwork_in_place_of_adult(kind); }, {});
}

void CatalogSession::follow_up(std::function<void()> step, std::chrono::milliseconds delay)
{
    // Copies the generation now and compares it when the timer fires: a step queued in generation
    // 3 is dropped once clear has opened 4. With context.owner as receiver, Qt also drops the call
    // when that object is destroyed.
    QTimer::singleShot(delay, context.owner, [this, generation = state.generation(), step = std::move(step)] {
        if (generation == state.generation()) {
            run_guarded(step);
        }
    });
}

} // namespace vesko
