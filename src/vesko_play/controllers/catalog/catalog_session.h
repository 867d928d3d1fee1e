#pragma once

/// The parts of the catalogue controller, wired together, and the steps that concern all of them.

#include "vesko_play/controllers/catalog/card_presenter.h"
#include "vesko_play/controllers/catalog/card_updater.h"
#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/catalog_grid.h"
#include "vesko_play/controllers/catalog/catalog_state.h"
#include "vesko_play/controllers/catalog/featured_rotation.h"
#include "vesko_play/controllers/catalog/home_rows.h"
#include "vesko_play/controllers/catalog/library_editor.h"
#include "vesko_play/controllers/catalog/listed_identities.h"
#include "vesko_play/controllers/catalog/local_activity.h"
#include "vesko_play/controllers/catalog/metadata_enricher.h"
#include "vesko_play/controllers/catalog/metadata_prefetch.h"
#include "vesko_play/controllers/catalog/movie_details_loader.h"
#include "vesko_play/controllers/catalog/personal_rows.h"
#include "vesko_play/controllers/catalog/prepared_catalog.h"
#include "vesko_play/controllers/catalog/progress_recorder.h"
#include "vesko_play/controllers/catalog/search_results.h"
#include "vesko_play/controllers/catalog/secondary_indexes.h"
#include "vesko_play/controllers/catalog/series_details_loader.h"
#include "vesko_play/controllers/catalog/sync_scheduler.h"
#include "vesko_play/controllers/catalog/watch_history.h"

#include <chrono>
#include <functional>

namespace vesko {

/// Each part knows only parts above it.
class CatalogSession {
public:
    CatalogSession(QObject* owner, const CatalogDependencies& collaborators, ChangeNotifier notifier);
    CatalogSession(const CatalogSession&) = delete;
    CatalogSession& operator=(const CatalogSession&) = delete;

    void publish(PreparedCatalog prepared, bool keep_navigation);
    void clear();
    void set_adult_unlocked(bool unlocked);

    const CatalogDependencies dependencies;
    CatalogState state;
    /// Read by the preparation of the next list.
    ListedIdentities listed;
    WatchHistory history;
    CardPresenter presenter{state, history};
    const CatalogContext context;

    SecondaryIndexes indexes{context};
    CatalogGrids grids{context};
    SearchResults search{context, indexes};
    HomeRows home;
    PersonalRows personal{context, history};

    CardUpdater cards{context, state, indexes,  grids,
                      search,  home,  personal, [this](ItemKind kind) { follow_featured_step(kind); }};
    MovieDetailsLoader movie_details{context, cards};
    SeriesDetailsLoader series_details{context, cards, grids.series, home.featured,
                                       [this](Position series) { progress.follow_renamed_episodes(series); }};
    MetadataEnricher enricher{context, cards};
    FeaturedRotation featured{context, home.featured, grids, movie_details, series_details};

    LocalActivity activity;
    ProgressRecorder progress{context, history, personal, activity, search, series_details.focused()};
    LibraryEditor library{context, history, personal, activity, progress};
    SyncScheduler sync{context, history, personal, cards, activity, progress};
    MetadataPrefetch prefetch{context, enricher, movie_details, series_details, progress};

private:
    /// Starts a new generation with every part on the new catalogue. The interface does not run meanwhile.
    void install(PreparedCatalog prepared, bool keep_navigation);
    /// `former` is the catalogue that the new one replaced, when both are of one source.
    void install_rows(PreparedCatalog& prepared, const Catalog* former);
    void announce_everything() const;
    /// Asks about a title featured in the place of one found adult, once the answer that found that one has
    /// been taken in.
    void follow_featured_step(ItemKind kind);
    /// Runs `step` after `delay`, unless another catalogue has come by then.
    void follow_up(std::function<void()> step, std::chrono::milliseconds delay);
};

} // namespace vesko
